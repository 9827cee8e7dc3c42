/*
 * Serves reads and writes of a property by running its getter or setter procedure through the
 * IPropertyCalls object held in one process-wide atomic pointer. A read or write obtains the
 * procedure from a cache or the index, notes the stack depth, runs bCall and then unwinds the
 * stack to that depth, whether or not the call succeeded. SetPropertyCalls has to run first, since
 * bCall fails while the pointer is null. The element and instance variables differ in where the
 * procedures are cached, which object the call receives and where its errors are reported.
 */
#include "vm/variables/procedures/PropertyVariable.h"

#include <atomic>
#include <new>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/procedures/PropertyMember.h"
#include "vm/types/state/CurrentExecContext.h"

namespace {

std::atomic<IPropertyCalls*> gpPropertyCalls{nullptr};

// Pops the context's stack down to a depth.
void UnwindTo(CExecContext* pContext, uint32_t nDepth) noexcept {
  while (pContext->nStackDepth() > nDepth) pContext->Pop();
}

}  // namespace

void SetPropertyCalls(IPropertyCalls* pCalls) noexcept { gpPropertyCalls.store(pCalls); }

void CPropertyVariableBase::GetValueType(CValueType* pOut, CExecContext*) noexcept {
  pOut->Assign(m_pDescriptor->type);
}

// The cache slot comes in by reference, so the derived class decides how widely a found procedure
// is shared. Without an index the result is null unless the slot was already filled.
SProcedureRef* CPropertyVariableBase::pProcedure(SProcedureRef*& pCached, uint32_t nKind) noexcept {
  if (!pCached && m_pIndex) pCached = m_pIndex->pFindProcedure(m_pDescriptor->anIdentifiers, nKind);
  return pCached;
}

bool CPropertyVariableBase::bCall(SProcedureRef* pProcedure, uint32_t nArguments, uint32_t nResults,
                                  CExecContext* pContext, CXError* pError) noexcept {
  IPropertyCalls* pCalls = gpPropertyCalls.load();
  if (!pCalls) return false;
  // An instance property's call reports into the context, whose error the
  // caller then receives.
  CXError* pCallError = m_bInstance ? &pContext->m_clError : pError;
  const bool bOk = pCalls->bCallProperty(pProcedure, pCallObject(), nArguments, nResults,
                                         m_pDescriptor->pszName, pContext, pCallError);
  // The error is copied only when the call failed and the caller's object is not the context's
  // own, which would be a copy onto itself.
  if (!bOk && m_bInstance && pError && pError != &pContext->m_clError) pError->CopyFrom(pContext->m_clError);
  return bOk;
}

bool CPropertyVariableBase::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                          uint32_t) noexcept {
  SProcedureRef* pGet = pGetter();
  if (!pGet || !pContext) return false;
  const uint32_t nDepth = pContext->nStackDepth();
  // A getter that reports success but leaves nothing above nDepth counts as failed. With a depth
  // of 3 on entry, the result is expected in m_pStackBase[3].
  const bool bOk = bCall(pGet, 0, 1, pContext, pError) && pContext->nStackDepth() > nDepth;
  if (bOk) {
    pOut->Move(pContext->m_pStackBase[nDepth]);
    // The value now belongs to pOut, so its old slot is emptied before UnwindTo pops it.
    pContext->m_pStackBase[nDepth].SetEmpty();
  }
  UnwindTo(pContext, nDepth);
  return bOk;
}

bool CPropertyVariableBase::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                          uint32_t) noexcept {
  SProcedureRef* pSet = pSetter();
  if (!pSet || !pContext) return false;
  const uint32_t nDepth = pContext->nStackDepth();
  // Room must be secured before m_pStackTop is written. A non-zero result means failure, with the
  // reason in the context's error.
  if (pContext->nEnsureStackRoom(1) != 0) {
    if (pError && pError != &pContext->m_clError) pError->CopyFrom(pContext->m_clError);
    return false;
  }
  pContext->m_pStackTop->Duplicate(source);
  // The top moves after the copy, so the slot counts as part of the stack once it holds the
  // argument.
  ++pContext->m_pStackTop;
  const bool bOk = bCall(pSet, 1, 0, pContext, pError);
  UnwindTo(pContext, nDepth);  // the argument, when the call left it
  return bOk;
}

IVariable* CPropertyVariableBase::pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext,
                                                         CXError* pError) noexcept {
  CPropertyMemberAccess* pAccess = CPropertyMemberAccess::pResolve(m_pDescriptor->type, pDescriptor, pContext, pError);
  if (!pAccess) return nullptr;
  CPropertyMemberVariable* pMember = CPropertyMemberVariable::pCreate(this, pAccess);
  // This method's own reference to the access object is dropped whether or not the member variable
  // could be created.
  pAccess->Release();
  return pMember;
}

CElementPropertyVariable* CElementPropertyVariable::pCreate(const SPropertyDescriptor& descriptor,
                                                            IPropertyProcedureIndex* pElementIndex) noexcept {
  return new (std::nothrow) CElementPropertyVariable(descriptor, pElementIndex, false);
}

void CElementPropertyVariable::DeleteThis(bool) noexcept { delete this; }

CInstancePropertyVariable::CInstancePropertyVariable(SClassPropertyRecord& record, CInstance* pInstance) noexcept
    : CPropertyVariableBase(record.descriptor, record.pClassIndex, true),
      m_pRecord(&record),
      m_pInstance(pInstance),
      m_nFlags(record.nFlags) {
  // This reference is paired with the release in the destructor and keeps the instance alive as
  // the procedures' object.
  if (m_pInstance) m_pInstance->AddRef();
}

// The instance goes with the thread's current execution context, so that
// its destruction code can run.
CInstancePropertyVariable::~CInstancePropertyVariable() {
  if (m_pInstance) CInstance::Release(m_pInstance, 0, nullptr, pGetCurrentExecContext(nullptr));
}

CInstancePropertyVariable* CInstancePropertyVariable::pCreate(SClassPropertyRecord& record,
                                                              CInstance* pInstance) noexcept {
  return new (std::nothrow) CInstancePropertyVariable(record, pInstance);
}

void CInstancePropertyVariable::DeleteThis(bool) noexcept { delete this; }
