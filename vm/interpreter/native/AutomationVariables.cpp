#include "vm/interpreter/native/AutomationVariables.h"

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/native/AutomationVariant.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageOperations.h"

namespace {

constexpr const char16_t* kNameLine = u"Instruction AutomCreate";
constexpr const char16_t* kCreateLine = u"__AlloueAutomation";

// The top slot's text (a wide or 8-bit text; a value of another type is not
// converted); false with 2201 when it holds none.
bool bClassName(CExecContext* p, std::u16string* pOut) noexcept {
  CRefString text;
  const uint16_t nKind = p->nStackDepth() ? p->m_pStackTop[-1].nKind() : 0;
  if ((nKind != kTypeString && nKind != kTypeAnsiString) || p->m_pStackTop[-1].nToRefString(&text, 0) != 0) {
    SetVmError(&p->m_clError, kErrAutomationClassNotText);
    p->m_clError.AddText(kNameLine);
    return false;
  }
  const char16_t* psz = text.pszGet();
  *pOut = psz ? psz : u"";
  return true;
}

// The support's new object of the class; null with the error set.
IAutomationObject* pCreate(CExecContext* p, const std::u16string& name) noexcept {
  IAutomationRoutines* pRoutines = pAutomationRoutines();
  if (!pRoutines) {
    bBindAutomation(p, &p->m_clError);
    return nullptr;
  }
  if (!pRoutines->bEnsureGate(p, &p->m_clError)) return nullptr;
  IAutomationObject* pObject = pRoutines->pCreateObject(p, name.c_str());
  if (!pObject) {
    SetVmError(&p->m_clError, kErrAutomationNotCreatedInto, name.c_str());
    p->m_clError.AddText(kCreateLine);
  }
  return pObject;
}

// The handle the automation objects' service gives the new object (the
// object itself without a service); null with 1063 when none is made.
void* pHandleOf(CExecContext* p, IAutomationObject* pObject) noexcept {
  void* pInterface = static_cast<IValueInterface*>(pObject);
  IAutomationHandles* pHandles = pAutomationHandles();
  void* pHandle = pHandles ? pHandles->pHandleOfObject(pInterface) : pInterface;
  if (!pHandle) SetVmError(&p->m_clError, kErrNoMemory);
  return pHandle;
}

// Preparation mode 2: what the variable holds is given back and its storage
// set up anew.
constexpr uint32_t kPrepareAgain = 2;

}  // namespace

bool bKeepsObjectHandles(const CVariable& variable) noexcept {
  const uint16_t nCode = variable.m_type.nCode() & kTypeCompareMask;
  return nCode == kVtAutomation || nCode == kVtAutomationVariant;
}

bool bStoreObjectHandle(CExecContext* p, CVariable& variable, void* pHandle) noexcept {
  // A view prepares no storage of its own: the handle replaces what the
  // storage it shares holds.
  if (variable.m_nFlags & kVarNotOwned) return bReplaceObjectHandle(p, variable, pHandle);
  void* pStorage = variable.bInitVariable(kPrepareAgain, nullptr, &p->m_clError) ? variable.pGetData() : nullptr;
  if (!pStorage) {
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrInvalidInstruction);
    return false;
  }
  std::memcpy(pStorage, &pHandle, sizeof pHandle);
  return true;
}

bool bReplaceObjectHandle(CExecContext* p, CVariable& variable, void* pHandle) noexcept {
  void* pStorage = variable.pGetData();
  if (!pStorage) {
    SetVmError(&p->m_clError, kErrInvalidInstruction);
    return false;
  }
  FreeStorageRun(pStorage, variable.m_type, 1, p);
  std::memcpy(pStorage, &pHandle, sizeof pHandle);
  return true;
}

int CreateAutomationInto(CExecContext* p, CVariable* pVariable) noexcept {
  std::u16string name;
  IAutomationObject* pObject = nullptr;
  if (!pVariable || !bKeepsObjectHandles(*pVariable))
    SetVmError(&p->m_clError, kErrInvalidInstruction);
  else if (bClassName(p, &name))
    pObject = pCreate(p, name);
  if (p->nStackDepth()) p->Pop();
  void* pHandle = pObject ? pHandleOf(p, pObject) : nullptr;
  if (!pHandle) return p->RaiseError(&p->m_clError);
  if (bStoreObjectHandle(p, *pVariable, pHandle)) return 1;
  if (IAutomationHandles* pHandles = pAutomationHandles())
    pHandles->ReleaseHandle(pHandle);
  else
    pObject->Release();
  return p->RaiseError(&p->m_clError);
}
