#include "vm/native/automation/AutomationCalls.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/native/calls/ComObjects.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The parameter of 1166 when the automation support is missing.
constexpr int32_t kNoAutomationSupport = 1024;

std::atomic<IAutomationGate*> gpGate{nullptr};

// The call record of an automation call: the component writes its error
// through it, so it always names one (the context's when none is given).
SAutomationCallError CallRecord(CExecContext* p, CXError* pError) noexcept {
  return {uint32_t(sizeof(SAutomationCallError)), p->pCallbackInterface(p), pError ? pError : &p->m_clError,
          p->m_pAutomationGate};
}
SAutomationCallError CallRecord(CExecContext* p) noexcept { return CallRecord(p, &p->m_clError); }

// Takes n slots off the top without clearing them (their values belong to
// someone else), never below the stack's base.
void Lower(CExecContext* p, int32_t n) noexcept {
  if (n > 0) p->m_pStackTop -= std::min<uint32_t>(uint32_t(n), p->nStackDepth());
}
// Pops n slots, clearing the owning ones.
void PopCleared(CExecContext* p, int32_t n) noexcept {
  if (n > 0) p->PopN(std::min<uint32_t>(uint32_t(n), p->nStackDepth()));
}

// Whether the component's call answered success; a failure's component
// number becomes the machine's.
bool bCalled(CXError* pError, int32_t nAnswer) noexcept {
  if (nAnswer) return true;
  MapAutomationError(pError);
  return false;
}
bool bCalled(CExecContext* p, int32_t nAnswer) noexcept { return bCalled(&p->m_clError, nAnswer); }

}  // namespace

IAutomationObject* pGetAutomationObject(CExecContext* pContext, CStackEntry* pSlot) noexcept {
  if (!pSlot) return nullptr;
  const uint16_t nCode = pSlot->nKind();
  if (nCode == kAutomationObjectSlot)
    return static_cast<IAutomationObject*>(static_cast<IValueInterface*>(pSlot->pPointer()));
  void* pInterface = nullptr;
  if (nCode == kSlotValueObject) {
    auto* pLanguageObject = static_cast<IVariable*>(pSlot->pPointer());
    pInterface = pLanguageObject ? pLanguageObject->pGetAutomationProxy() : nullptr;
  } else if (nCode == kVtAutomation || nCode == kVtAutomationVariant) {
    pInterface = pAutomationObjectOfHandle(pSlot->pPointer());
  }
  if (!pInterface) return nullptr;
  // What the slot held (a language object, a handle) is given back and the
  // slot holds the interface it gave (with that reference) instead, as any
  // automation value.
  auto* pObject = static_cast<IAutomationObject*>(static_cast<IValueInterface*>(pInterface));
  PutAutomationObject(pContext, *pSlot, pObject);
  return pObject;
}

IAutomationObject* pAutomationObjectOfHandle(void* pHandle) noexcept {
  IAutomationHandles* pHandles = pAutomationHandles();
  void* pInterface = pHandles ? pHandles->pObjectOfHandle(pHandle) : nullptr;
  return static_cast<IAutomationObject*>(static_cast<IValueInterface*>(pInterface));
}

IAutomationGate* pMachineAutomationGate() noexcept { return gpGate.load(); }

void SetMachineAutomationGate(IAutomationGate* pGate) noexcept {
  gpGate.store(pGate);
  InstallAutomationSupport(pGate);
}

bool bEnsureAutomationGate(CExecContext* pContext, CXError* pError) noexcept {
  if (pContext->m_pAutomationGate) return true;
  IAutomationGate* pGate = gpGate.load();
  if (!pGate) {
    CComponentManager* pManager = CComponentManager::pCurrent();
    if (pError) pError->Reset();
    // Class 111 of the automation component is its gate.
    pGate = pManager ? static_cast<IAutomationGate*>(pManager->pclCreateObject(
                           kAutomationGateClass, kAutomationComponent, kAutomationGateName, pError))
                     : nullptr;
    if (!pGate) {
      if (pError && !pError->bIsError()) bBindAutomation(pContext, pError);
      return false;
    }
    SetMachineAutomationGate(pGate);
  }
  pContext->m_pAutomationGate = pGate;
  return true;
}

bool bAutomationCallByNumber(CExecContext* p, IAutomationObject* pObject, int32_t nMember, int32_t nArgs) noexcept {
  if (!bEnsureAutomationGate(p, &p->m_clError)) return false;
  SAutomationCallError record = CallRecord(p);
  const bool bDone = bCalled(p, pObject->nCallByNumber(nMember, p->m_pStackTop, nArgs, &record));
  if (nArgs + 2 > 0) {
    // The object and the count are taken off as they are; the object's
    // reference is given back below.
    Lower(p, std::min(nArgs + 2, 2));
    PopCleared(p, nArgs);
    ReleaseAutomationObject(pObject);
  }
  return bDone;
}

bool bAutomationAccessByNumber(CExecContext* p, IAutomationObject* pObject, int32_t nMember, int32_t nArgs,
                               int32_t nResultFlag) noexcept {
  if (!bEnsureAutomationGate(p, &p->m_clError)) return false;
  SAutomationCallError record = CallRecord(p);
  const bool bDone = bCalled(p, pObject->nPropertyByNumber(nMember, p->m_pStackTop, nArgs, nResultFlag, &record));
  PopCleared(p, nArgs);
  ReleaseAutomationObject(pObject);
  return bDone;
}

bool bAutomationPropertyByNumber(CExecContext* p, int32_t nMember, bool bKeepResult) noexcept {
  IAutomationObject* pObject = p->nStackDepth() ? pGetAutomationObject(p, p->m_pStackTop - 1) : nullptr;
  if (!pObject) {
    SetVmError(&p->m_clError, kErrNoAutomationById, nMember);
    return false;
  }
  int32_t nArgs = 0;
  if (!p->bGetInt32At(1, &nArgs)) return false;
  Lower(p, 2);
  const bool bDone = bAutomationAccessByNumber(p, pObject, nMember, nArgs, bKeepResult ? 1 : 0);
  if (!bKeepResult) PopCleared(p, 1);
  return bDone;
}

bool bAutomationAccessByName(CExecContext* p, IAutomationObject* pObject, const char16_t* pszName, int32_t nArgs,
                             const int32_t* pnArguments) noexcept {
  if (!bEnsureAutomationGate(p, &p->m_clError)) return false;
  SAutomationCallError record = CallRecord(p);
  const bool bDone = bCalled(p, pObject->nCallByName(pszName, p->m_pStackTop, nArgs, pnArguments, &record));
  PopCleared(p, 1 + nArgs);
  Lower(p, 1);
  ReleaseAutomationObject(pObject);
  return bDone;
}

bool bAutomationAssignByName(CExecContext* p, IAutomationObject* pObject, const char16_t* pszName, int32_t nArgs,
                             const int32_t* pnArguments) noexcept {
  if (!bEnsureAutomationGate(p, &p->m_clError)) return false;
  SAutomationCallError record = CallRecord(p);
  CStackEntry* pObjectSlot = p->m_pStackTop - (std::max(nArgs, 0) + 2);
  const bool bDone = bCalled(p, pObject->nPropertyByName(pszName, pObjectSlot, nArgs, pnArguments, &record));
  PopCleared(p, 1 + nArgs);
  if (!bDone) Lower(p, 1);
  ReleaseAutomationObject(pObject);
  return bDone;
}

bool bAutomationMethodOnArguments(CExecContext* p, IAutomationObject* pObject, const char16_t* pszName,
                                  uint32_t nArgs) noexcept {
  const bool bFits = nArgs <= p->nStackDepth();
  if (!bFits) SetVmError(&p->m_clError, kErrInvalidInstruction);
  if (!bFits || !bEnsureAutomationGate(p, &p->m_clError) || p->nEnsureStackRoom(2) != 0 ||
      !p->InsertSlots(nArgs, 1)) {
    ReleaseAutomationObject(pObject);
    PopCleared(p, int32_t(std::min(nArgs, p->nStackDepth())));
    return false;
  }
  PutAutomationObject(p, p->m_pStackTop[-int32_t(nArgs) - 1], pObject);
  std::vector<int32_t> words(nArgs);
  for (uint32_t i = 0; i < nArgs; ++i) words[i] = nAutomationArgumentWord(p, i);
  if (!p->bPushString(pszName, &p->m_clError)) {
    PopCleared(p, int32_t(nArgs) + 1);
    return false;
  }
  return bAutomationAccessByName(p, pObject, pszName, int32_t(nArgs), words.data());
}

int32_t nAutomationArgumentWord(CExecContext* p, uint32_t nDepth) noexcept {
  int32_t nWord = 0;
  if (!p->bGetInt32At(nDepth, &nWord)) {
    p->m_clError.Reset();
    nWord = 0;
  }
  return nWord;
}

IAutomationObject* pCreateAutomationObjectOfClass(CExecContext* p, const char16_t* pszClassId,
                                                  CXError* pError) noexcept {
  if (!bEnsureAutomationGate(p, pError)) {
    if (pError) pError->Reset();
    SetVmError(pError, kErrNoInterfacePointer, kNoAutomationSupport);
    return nullptr;
  }
  KGuid classId{};
  if (!bReadComIdentifier(pszClassId, &classId, pError)) return nullptr;
  SAutomationCallError record = CallRecord(p, pError);
  IAutomationObject* pObject = nullptr;
  const int32_t nResult = p->m_pAutomationGate->nCreateObjectOfClass(classId, &pObject, &record);
  // A success that hands back no object is a refusal.
  if (nResult >= 0 && pObject) return pObject;
  ReleaseAutomationObject(pObject);
  SetCreationFailed(pError, nResult);
  return nullptr;
}

bool bAutomationObjectValue(CExecContext* p, IAutomationObject* pObject, CStackEntry* pResult,
                            CXError* pError) noexcept {
  if (!bEnsureAutomationGate(p, pError)) return false;
  SAutomationCallError record = CallRecord(p, pError);
  return bCalled(pError, pObject->nPropertyByNumber(kAutomationValueMember, pResult + 1, 0, 1, &record));
}

void MapAutomationError(CXError* pError) noexcept {
  if (!pError) return;
  static constexpr struct {
    uint32_t nComponent;
    uint32_t nMachine;
  } kNumbers[] = {{130001, 2205}, {130002, 2204}, {130003, 2209}, {130004, 2208}};
  for (const auto& entry : kNumbers)
    if (uint32_t(pError->nCode) == entry.nComponent) return pError->SetErrorKeepDetails(VmModuleInfo(), entry.nMachine);
}

// A fault inside the component's release is caught by the processor guard
// the whole run road runs under (one guard per process: none is nested
// here).
void ReleaseAutomationObject(IAutomationObject* pObject) noexcept {
  if (pObject) pObject->Release();
}
