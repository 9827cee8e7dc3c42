// FOR EACH over a managed collection: the enumerator the collection gives,
// stepped through the process-wide managed bridge.
#include "vm/native/managed/ManagedEnumerator.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/managed/ManagedMemberRef.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr uint16_t kBooleanCode = 1;

// Calls a method without arguments on an object.
bool bCallWithoutArguments(ManagedHandle h, const char16_t* pszMethod, bool bResultWanted,
                           CExecContext* pContext) noexcept {
  IManagedBridge* pBridge = pManagedBridge();
  SManagedMethod method{pszMethod, 0, u"", 0};
  return pBridge && pBridge->bCall(h, method, bResultWanted, pContext);
}

}  // namespace

CManagedEnumerator::CManagedEnumerator(const SIterationDescriptor& descriptor, CManagedMemberRef* pCurrent) noexcept
    : m_nStepWord(descriptor.anWords[0]), m_nOperandWord(descriptor.anWords[5]), m_pCurrent(pCurrent) {}

ManagedHandle CManagedEnumerator::hEnumerator() const noexcept { return m_pCurrent->hObject(); }

bool CManagedEnumerator::bCallEnumerator(const char16_t* pszMethod, bool bResultWanted,
                                         CExecContext* pContext) noexcept {
  return bCallWithoutArguments(hEnumerator(), pszMethod, bResultWanted, pContext);
}

int32_t CManagedEnumerator::nFirst(CExecContext* pContext) noexcept {
  return bCallEnumerator(u"Reset", false, pContext) ? nNext(pContext) : kStepFailed;
}

int32_t CManagedEnumerator::nNext(CExecContext* pContext) noexcept {
  if (!pContext->bPushEmpty(&pContext->m_clError)) return kStepFailed;
  int32_t nStep = kStepFailed;
  if (bCallEnumerator(u"MoveNext", true, pContext)) {
    const CStackEntry& result = pContext->m_pStackTop[-1];
    if (result.nKind() == kBooleanCode) nStep = result.Get<int32_t>() ? kStepElement : kStepOver;
  }
  DropManagedResult(pContext);
  return nStep;
}

bool CManagedEnumerator::bGetValue(CStackEntry* pOut, CExecContext* pContext) noexcept {
  return m_pCurrent->bReadMember(pOut, pContext, &pContext->m_clError);
}

bool CManagedEnumerator::bGetSecondValue(CStackEntry* pOut, CExecContext* pContext) noexcept {
  return bGetValue(pOut, pContext);
}

bool CManagedEnumerator::bGetPosition(int32_t nCount, CStackEntry* pOut, CExecContext*) noexcept {
  pOut->SetInt32(nCount);
  return true;
}

bool CManagedEnumerator::bAssign(const CStackEntry& value, CExecContext* pContext) noexcept {
  return m_pCurrent->bSetPropriete(value, pContext, &pContext->m_clError, 0);
}

void CManagedEnumerator::Delete() noexcept {
  m_pCurrent->Release();
  delete this;
}

IIterator* pCreateManagedEnumerator(const SIterationDescriptor& descriptor, const CStackEntry& collection,
                                    CExecContext* pContext) noexcept {
  if (collection.nKind() != kVtAutomation || !bEnsureManagedBridge(&pContext->m_clError)) return nullptr;
  if (!pContext->bPushEmpty(&pContext->m_clError)) return nullptr;
  const bool bCalled = bCallWithoutArguments(collection.Get<ManagedHandle>(), u"GetEnumerator", true, pContext);
  const ManagedHandle hEnumerator = hTakeManagedResult(pContext);
  if (!hEnumerator) return nullptr;
  if (!bCalled) {
    ReleaseManagedHandle(hEnumerator);
    return nullptr;
  }
  CManagedMemberRef* pCurrent = CManagedMemberRef::pNew(hEnumerator, kManagedProperty, u"Current");
  IIterator* pEnumerator = pCurrent ? new (std::nothrow) CManagedEnumerator(descriptor, pCurrent) : nullptr;
  if (pCurrent && !pEnumerator) pCurrent->Release();
  return pEnumerator;
}

namespace {

// FOR EACH asks for the enumerator of a managed collection.
[[maybe_unused]] const bool gbInstalled = (SetManagedIteratorMaker(&pCreateManagedEnumerator), true);

}  // namespace
