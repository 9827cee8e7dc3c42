/*
 * Takes the class name from the top of the stack, has the automation support create the object and
 * stores its interface pointer in the variable. Each helper sets the context's error on its own
 * failures, and CreateAutomationInto raises it in one place at the end.
 */
#include "vm/Source/AutomationVariables.h"

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/Source/AutomationObjects.h"
#include "vm/Source/AutomationVariant.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr const char16_t* kNameLine = u"Instruction AutomCreate";
constexpr const char16_t* kCreateLine = u"__AlloueAutomation";

// The top slot as text; false with 2201 when it is none.
bool bClassName(CExecContext* p, std::u16string* pOut) noexcept {
  CRefString text;
  if (p->nStackDepth() == 0 || p->m_pStackTop[-1].nToRefString(&text, 0) != 0) {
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

}  // namespace

int CreateAutomationInto(CExecContext* p, CVariable* pVariable) noexcept {
  void* pStorage = pVariable ? pVariable->pGetData() : nullptr;
  std::u16string name;
  IAutomationObject* pObject = nullptr;
  // Storage is checked before anything is created, so no object is made that would have nowhere to
  // go.
  if (!pStorage)
    SetVmError(&p->m_clError, kErrInvalidInstruction);
  else if (bClassName(p, &name))
    pObject = pCreate(p, name);
  // The name was copied into a string of its own, so its slot can go now, before the raise and on
  // success alike.
  if (p->nStackDepth()) p->Pop();
  if (!pObject) return p->RaiseError(&p->m_clError);
  void* pInterface = pObject;
  std::memcpy(pStorage, &pInterface, sizeof pInterface);
  return 1;
}
