#include "vm/native/procedurerefs/ProcedureObjects.h"

#include <string>

#include "common/errors/CXError.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/native/members/ObjectSlots.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

// The name as the procedure search reads the kind: ":Name" a method of the
// current object, "::Name" a class-level procedure. A name that already
// says so is left as it is.
bool bNameOfKind(const char16_t* pszName, int32_t nKind, std::u16string* pOut) noexcept {
  try {
    *pOut = pszName ? pszName : u"";
    if (pOut->find(u':') != std::u16string::npos) return true;
    if (nKind == kProcedureRefMethod) pOut->insert(0, u":");
    if (nKind == kProcedureRefClassLevel) pOut->insert(0, u"::");
    return true;
  } catch (...) {
    return false;
  }
}

// The procedure value the slot holds or, for a language object, its value
// holds (one reference for the caller); null for other slots.
CProcedureList* pTakeProcedureValue(CExecContext* p, const CStackEntry& slot) noexcept {
  CProcedureList* pList = pProcedureListOf(slot);
  CStackEntry value{};
  IVariable* pObject = pList ? nullptr : pObjectOfSlot(slot);
  if (pObject && pObject->bGetPropriete(&value, p, &p->m_clError, 0)) pList = pProcedureListOf(value);
  if (pList) pList->AddRef();
  value.Clear(p);
  return pList;
}

// The call's frame under the top slot: its count, then the arguments.
bool bFrameUnderTop(CExecContext* p, CStackEntry** ppFirst, uint32_t* pn) noexcept {
  int32_t n = 0;
  if (p->nStackDepth() < 3 || !p->bGetInt32At(1, &n) || n < 0 || uint32_t(n) + 3 > p->nStackDepth()) return false;
  *pn = uint32_t(n);
  *ppFirst = p->m_pStackTop - 2 - n;
  return true;
}

}  // namespace

bool CreateProcedureReference(CExecContext* pContext, const char16_t* pszName, int32_t nKind, uint32_t nSlotOffset,
                              bool bKeep, CXError* pError) noexcept {
  CXError* pErrorTo = pError ? pError : &pContext->m_clError;
  IProcedureCalls* pCalls = pProcedureCalls();
  std::u16string name;
  if (nSlotOffset >= pContext->nStackDepth() || !pCalls) {
    SetVmError(pErrorTo, kErrNoProcedureReference);
    return false;
  }
  if (!bNameOfKind(pszName, nKind, &name)) {
    SetVmError(pErrorTo, kErrNoMemory);
    return false;
  }
  SProcedureRef* pProcedure = pCalls->pResolveByName(name.c_str(), pContext, pErrorTo);
  if (!pProcedure) return false;
  CStackEntry& slot = pContext->m_pStackTop[-1 - int32_t(nSlotOffset)];
  CProcedureList* pHeld = bKeep ? pProcedureListOf(slot) : nullptr;
  CProcedureList* pList = pHeld ? CProcedureList::pCreateCopy(*pHeld) : CProcedureList::pCreate();
  const bool bDone = pList && pList->bAddProcedure(pProcedure);
  if (bDone) {
    slot.Clear(pContext);
    SetProcedureValue(&slot, pList);
  } else {
    SetVmError(pErrorTo, kErrNoMemory);
  }
  if (pList) pList->Release();
  return bDone;
}

bool CallProcedureObject(CExecContext* pContext, uint32_t nFlags) noexcept {
  CStackEntry* pFirst = nullptr;
  uint32_t n = 0;
  CProcedureList* pList = pContext->nStackDepth() > 0 ? pTakeProcedureValue(pContext, pContext->m_pStackTop[-1]) : nullptr;
  if (!pList || !bFrameUnderTop(pContext, &pFirst, &n)) {
    if (pList) pList->Release();
    SetVmError(&pContext->m_clError, kErrNoProcedureReference);
    return false;
  }
  CStackEntry* pResult = pFirst - 1;
  const bool bWantsResult = (nFlags & kProcedureCallKeepsResult) != 0;
  SProcedureCall call;
  call.pArguments = pFirst;
  call.nArguments = n;
  call.pResult = pResult;
  call.nFlags = nFlags;
  call.pContext = pContext;
  bool bDone = pList->nCallAll(call) == 0;
  pList->Release();
  pContext->PopN(n + 2);
  if (bDone && bWantsResult && pResult->nCode() == 0) {
    SetVmError(&pContext->m_clError, kErrFunctionGaveNoValue);
    bDone = false;
  }
  if (!bWantsResult) pContext->Pop();
  return bDone;
}
