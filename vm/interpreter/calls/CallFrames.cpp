// Entering and leaving a procedure call in the caller's context: the call
// save of the caller's state, the callee's code instance made current with
// its arguments bound, and the slots a call opens on the stack.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <new>

#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/slots/HeldValueObject.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "common/errors/ModuleMessages.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// Declaration flags of a parameter passed by reference.
constexpr uint8_t kDeclaredByReference = 0x3;

// The argument slot of a parameter passed by reference that designates a
// caller's variable (null when it holds something else).
CStackEntry* pReferenceArgument(const SCodeVariable& local, uint32_t n, CStackEntry* pCountSlot) noexcept {
  if (!(local.nDeclarationFlags & kDeclaredByReference) || local.nParameter >= n) return nullptr;
  CStackEntry* pArgument = pCountSlot + (int32_t(local.nParameter) - int32_t(n));
  return pDesignatedVariable(*pArgument) ? pArgument : nullptr;
}

// Whether a call's locals may be the caller's variables or hold a list
// given to an untyped parameter, which the reference road binds.
bool bBindsFromCallerSlots(const CCodeModule& module) noexcept {
  return module.bHasByReference() || module.bHasUntypedParameter();
}

// The argument slot of an untyped parameter given a list (several values
// written as one argument), or null: its local holds a copy of the list.
CStackEntry* pListArgument(const SCodeVariable& local, uint32_t n, CStackEntry* pCountSlot) noexcept {
  if (local.nTypeCode != kTypeCountedObject || local.nParameter >= n) return nullptr;
  CStackEntry* pArgument = pCountSlot + (int32_t(local.nParameter) - int32_t(n));
  return pArgument->nKind() == kTypeValueArray ? pArgument : nullptr;
}

// The value the copy bound for a parameter passed by reference is bound
// from: the caller's variable's value, or Null where that copy only stands
// in for the variable (answer 0 of the reference check) and the
// parameter's type takes no such value (an associative array parameter, an
// untyped one given a list).
void StandInValue(CExecContext* p, const SCodeVariable& local, int nBinding, IVariable& caller,
                  CStackEntry* pValue) noexcept {
  pValue->SetEmpty();
  const bool bStandsIn = nBinding == 0;
  if (bStandsIn && (local.type.nCode() & 0xfeff) == kVtArray) return pValue->SetNullInt32();
  caller.bGetPropriete(pValue, p, &p->m_clError, 0);
  if (bStandsIn && local.nTypeCode == kTypeCountedObject && pValue->nKind() == kTypeValueArray) {
    pValue->Clear(p);
    pValue->SetNullInt32();
  }
}

// A binding refused by the code (an argument count the procedure does not
// take) is reported on the instance host's error object, which a child
// context shares with the context that made it: the refusal belongs to the
// context that runs the call.
void TakeHostError(CExecContext* p, const CCodeInstance& instance) noexcept {
  CXError* pHostError = instance.pHost() ? instance.pHost()->pError() : nullptr;
  if (!pHostError || pHostError == &p->m_clError || !pHostError->bIsError() || p->m_clError.bIsError()) return;
  p->m_clError.CopyFrom(*pHostError);
  pHostError->Reset();
}

// Binds the arguments: a parameter passed by reference whose argument is a
// variable reference is bound from the variable's value, then is the
// caller's variable itself while the call runs (a class instance it holds
// given to a parameter with the association attribute is associated with
// the context's call owner until the frame is released).
bool bBindWithReferences(CExecContext* p, CCodeInstance* pInstance, uint32_t n, uint32_t nFlags,
                         bool bMethod) noexcept {
  CStackEntry* pCountSlot = p->m_pStackTop - 1;
  if (!bBindsFromCallerSlots(*pInstance->pModule()))
    return pInstance->bBindArguments(n & 0xff, nFlags, bMethod, pCountSlot);
  const std::vector<SCodeVariable>& locals = pInstance->pModule()->Locals();
  std::vector<std::pair<CStackEntry*, CStackEntry>> references;
  // The argument refused by its parameter's type, when one is.
  const SCodeVariable* pRefused = nullptr;
  try {
    for (const SCodeVariable& local : locals) {
      // The local that holds a list is bound later; what stands in for it
      // is bound as if given Null.
      if (CStackEntry* pList = pListArgument(local, n, pCountSlot)) {
        references.emplace_back(pList, *pList);
        pList->SetNullInt32();
        continue;
      }
      CStackEntry* pArgument = pReferenceArgument(local, n, pCountSlot);
      if (!pArgument) continue;
      // A caller's variable bound as it is may hold an instance the call
      // associates with its owner.
      const int nBinding = CVariableFrame::nReferenceBinding(local, *pArgument, p, &p->m_clError);
      if (nBinding == 1 ||
          (nBinding == 0 && !pInstance->bAssociateReference(local, *pArgument, &p->m_callOwner, &p->m_clError))) {
        pRefused = &local;
        break;
      }
      CStackEntry value{};
      StandInValue(p, local, nBinding, *static_cast<IVariable*>(pArgument->pPointer()), &value);
      references.emplace_back(pArgument, *pArgument);
      *pArgument = value;
    }
  } catch (...) {
    SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(CStackEntry)));
    return false;
  }
  const bool bBound = !pRefused && pInstance->bBindArguments(n & 0xff, nFlags, bMethod, pCountSlot);
  for (auto& [pArgument, reference] : references) {
    if (pArgument->m_nOwns) pArgument->Clear(p);
    *pArgument = reference;
  }
  if (pRefused) p->m_clError.PrependResourceError(VmModuleInfo(), kMsgArgumentBinding, pRefused->nParameter + 1u);
  return bBound;
}

// The local of a parameter passed by reference whose argument is a variable
// object of another kind than the plain variable: an element reference (code
// 138) whose storage holds the object. It reads as the object's value;
// assigning and stepping it reach the object through the object's own
// operations, and no typed form takes it for a local of its code. Holding
// no object (a null reference assigned to it) or bound to a property, it
// reads as any element reference does.
class CObjectLocal final : public CFullVariable {
 public:
  using CFullVariable::CFullVariable;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override {
    IVariable* pObject = m_nProperty == -1 ? LoadStorage<IVariable*>(m_pStorage) : nullptr;
    return pObject ? pObject->bGetPropriete(pOut, pContext, pError, nOptions)
                   : CFullVariable::bGetPropriete(pOut, pContext, pError, nOptions);
  }
  void DeleteThis(bool) noexcept override { delete this; }
};

// Makes local i a CObjectLocal on the object, in storage the code owns.
// False when no memory is left.
bool bAdoptObjectLocal(CRunningCode& code, uint32_t i, IVariable* pObject) noexcept {
  const CValueType type(kSlotVariableRef, 0);
  void* pStorage = std::calloc(1, type.nStorageSize());
  CVariable* pLocal = pStorage ? new (std::nothrow) CObjectLocal(kVarDefined, type, pStorage, nullptr) : nullptr;
  if (pLocal && pLocal->bInitVariable(0, nullptr, nullptr) != 0) {
    pObject->AddRef();
    StoreStorage(pStorage, pObject);
    if (code.bAdoptLocal(i, pLocal, pStorage)) return true;
  }
  if (pLocal) {
    pLocal->FreeVariableStorage();
    pLocal->Release();
  }
  std::free(pStorage);
  return false;
}

// Makes local i a holder of a copy of the list given to its untyped
// parameter. False with the error in the context when no memory is left.
bool bAdoptListLocal(CExecContext* p, CRunningCode& code, CCodeInstance& instance, uint32_t i,
                     const CStackEntry& list) noexcept {
  if (CVariable* pStandIn = code.pLocal(i)) MarkStandIn(*pStandIn);
  CHeldValueObject* pHeld = CHeldValueObject::pNew(list);
  const bool bAdopted = pHeld && bAdoptObjectLocal(code, i, pHeld);
  if (pHeld) pHeld->Release();
  if (!bAdopted) {
    SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(CVariable)));
    return false;
  }
  instance.StandFor(i, code.pLocal(i));
  return true;
}

// Makes the caller's variables the locals of the parameters they are
// passed by reference to (their names find them too), unless the
// parameter's type takes a copy of their value; the copies bound for them
// only stand in. A variable object of another kind than the plain
// variable is designated by a local of its own, and so is a list given to
// an untyped parameter. False with the error in the context when no memory
// is left for one.
bool bBindReferenceParameters(CExecContext* p, CRunningCode& code, CCodeInstance& instance, uint32_t n,
                              CStackEntry* pCountSlot) noexcept {
  const std::vector<SCodeVariable>& locals = instance.pModule()->Locals();
  for (uint32_t i = 0; i < locals.size() && i < code.nLocalCount(); ++i) {
    if (CStackEntry* pList = pListArgument(locals[i], n, pCountSlot)) {
      if (!bAdoptListLocal(p, code, instance, i, *pList)) return false;
      continue;
    }
    CStackEntry* pArgument = pReferenceArgument(locals[i], n, pCountSlot);
    // A variable the parameter's type takes a copy of keeps the copy.
    if (!pArgument || CVariableFrame::nReferenceBinding(locals[i], *pArgument, p, nullptr) == 2) continue;
    if (CVariable* pCopy = code.pLocal(i)) MarkStandIn(*pCopy);
    auto* pObject = static_cast<IVariable*>(pArgument->pPointer());
    if (auto* pVariable = dynamic_cast<CVariable*>(pObject)) {
      code.SetLocal(i, pVariable);
    } else if (!bAdoptObjectLocal(code, i, pObject)) {
      SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(CVariable)));
      return false;
    }
    instance.StandFor(i, code.pLocal(i));
  }
  return true;
}

}  // namespace

void CExecContext::RestoreCallState() noexcept {
  SCallSave* pSave = m_pCallSave;
  if (!pSave) return;
  m_pCodeInstance = pSave->pCode;
  m_pArgBase = pSave->pArgBase;
  m_pForeignInstance = pSave->pForeignInstance;
  m_CallCompare[0] = pSave->anCallCompare[0];
  m_CallCompare[1] = pSave->anCallCompare[1];
  m_nCodeVersion = pSave->nCodeVersion;
  m_pOpcodeTable = pSave->pOpcodeTable;
  m_pCurrentElement = pSave->pCurrentElement;
  m_pOwnerElement = pSave->pOwnerElement;
  // Most calls leave no current object: nothing to release then.
  if (m_CurrentObject.pObject) ReleaseObjectHolder(m_CurrentObject, this);
  m_CurrentObject = TakeObjectHolder(pSave->currentObject);
  m_pCallSave = pSave->pPrevious;
}

bool CExecContext::bEnterCall(const SObjectHolder* pSelf, CCodeInstance* pInstance, uint32_t n, uint32_t nFlags,
                              SProcedureRun& run) noexcept {
  // A parked record resumed for the call (pResumeParked) keeps its frame;
  // one parked for another call gives its own back.
  const bool bResumed = run.bParked && run.pInstance == pInstance;
  const bool bInRun = m_pCodeInstance != nullptr;
  if (run.bParked && !bResumed) DropParked(run);
  run.bParked = false;
  SaveCaller(*this, run, pSelf, pInstance);
  CCodeModule* pModule = pInstance->pModule();
  // A resumed record's block was filled from the same module: it stands
  // unless the module's code was replaced since (a reload by the debugger
  // gives the module new bytes and keeps the old ones while it lives).
  if (!bResumed || run.block.pCode != pModule->pByteCode()) {
    try {
      FillBlockFromModule(run.block, *pModule);
      // A run record mostly serves the same procedure again: its name stays.
      const std::u16string& name = pModule->ElementName();
      if (run.block.elementName != name) run.block.elementName = name;
      run.block.returnType = pModule->ReturnType();
      run.block.pReturnTypes = pModule->pReturnTypeWithList();
    } catch (...) {
      SetVmError(&m_clError, kErrNoMemory, uint32_t(sizeof(SCodeBlock)));
      return false;
    }
  }
  // The arguments lie below the count slot on top.
  CStackEntry* pCountSlot = m_pStackTop - 1;
  CRunningCode& code = run.code;
  if (bResumed && pInstance->bRebindNumbers(n, pCountSlot)) {
    code.ReuseWithLocals(&run.block);
  } else {
    if (bResumed) {
      code.ReleaseLocals();
      pInstance->ReleaseFrame();
    }
    if (!bBindWithReferences(this, pInstance, n, nFlags, pSelf != nullptr)) {
      TakeHostError(this, *pInstance);
      return false;
    }
    const CVariableFrame& frame = pInstance->Frame();
    code.Reuse(&run.block, frame.nCount());
    for (uint32_t i = 0; i < frame.nCount(); ++i) code.SetLocal(i, frame.pAt(i));
    if (bBindsFromCallerSlots(*pModule) && !bBindReferenceParameters(this, code, *pInstance, n, pCountSlot))
      return false;
    // The default value block of each optional parameter is skipped when
    // the call passed its argument.
    try {
      code.m_flags = pInstance->OptionalMarkers();
    } catch (...) {
      SetVmError(&m_clError, kErrNoMemory, uint32_t(pInstance->OptionalMarkers().size() * sizeof(uint32_t)));
      return false;
    }
  }
  StartCallee(*this, run, bInRun);
  return true;
}

// Beside its one caller, which it is inlined into (the other parked-call
// steps are in ParkedCalls.cpp).
bool bParkPlainCall(SProcedureRun& run) noexcept {
  run.bParked = run.pInstance && run.pInstance->bParkPlain();
  return run.bParked;
}

void CExecContext::LeaveCall(SProcedureRun& run, bool bPlainFrame) noexcept {
  ForgetHeldCode(&run.code);
  run.code.ClearRun();
  if (run.pInstance && !run.pInstance->deferredCalls.empty()) TakeDeferredCalls(*run.pInstance);
  // A call that ended as it should may leave its frame for the next one.
  const bool bEnded = m_nState == kStateRunning || m_nState == kStateReturn;
  if (!bEnded || !(bPlainFrame ? bParkPlainCall(run) : bParkCall(run))) {
    run.code.ReleaseLocals();
    if (run.pInstance) run.pInstance->Delete();
    run.pInstance = nullptr;
  }
  m_pCodeInstance = nullptr;
  EndReturn();
  m_SelfValue = run.callerSelf;
  m_pSelfCode = run.pCallerSelfCode;
  RestoreCallState();
}

CRunRecords::~CRunRecords() {
  for (SProcedureRun* pRun : m_records) delete pRun;
}

SProcedureRun* CRunRecords::pTakeNew() noexcept {
  try {
    m_records.reserve(m_records.size() + 1);
  } catch (...) {
    return nullptr;
  }
  SProcedureRun* pRun = new (std::nothrow) SProcedureRun;
  if (!pRun) return nullptr;
  m_records.push_back(pRun);
  return m_records[m_nInUse++];
}

bool CExecContext::InsertSlots(uint32_t nCount, uint32_t k) noexcept {
  if (nStackDepth() < nCount || nEnsureStackRoom(k) != 0) return false;
  CStackEntry* pFirst = m_pStackTop - nCount;
  std::memmove(static_cast<void*>(pFirst + k), pFirst, nCount * sizeof(CStackEntry));
  for (uint32_t i = 0; i < k; ++i) pFirst[i].SetEmpty();
  m_pStackTop += k;
  return true;
}
