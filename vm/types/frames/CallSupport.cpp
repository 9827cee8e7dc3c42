// Name sets, pending debugger objects and language-call helpers.
#include "vm/types/frames/CallSupport.h"

#include <algorithm>
#include <new>

bool CNameSet::bInsert(std::u16string_view name) noexcept {
  try {
    // Finds the first name not less than the new one, which is either the duplicate or the place
    // that keeps the order bContains searches by.
    auto it = std::lower_bound(m_names.begin(), m_names.end(), name);
    if (it != m_names.end() && *it == name) return false;
    if (m_names.size() == m_names.capacity()) {
      // reserve invalidates iterators, so the place is kept as an index and turned back into an
      // iterator afterwards.
      const auto nAt = it - m_names.begin();
      m_names.reserve(m_names.capacity() + kGrowth);
      it = m_names.begin() + nAt;
    }
    m_names.emplace(it, name);
    return true;
  } catch (...) {
    return false;
  }
}

bool CNameSet::bContains(std::u16string_view name) const noexcept {
  return std::binary_search(m_names.begin(), m_names.end(), name);
}

bool CreateNameSet(std::unique_ptr<CNameSet>* pSlot) noexcept {
  // Made before the slot is touched, so a failure leaves the old set in place.
  auto* pSet = new (std::nothrow) CNameSet;
  if (!pSet) return false;
  pSlot->reset(pSet);
  return true;
}

void SDebugObjectPair::Release() noexcept {
  if (pFirst) pFirst->Release();
  if (pSecond) pSecond->Release();
  // Cleared pointers make a second Release harmless and let bEmpty answer true.
  pFirst = pSecond = nullptr;
}

bool TakePendingDebugObjects(CExecContext* pContext, uint32_t nFirst, uint32_t nSecond, uint32_t nVmOptions,
                             IDebugObjectLink* pLink, SDebugObjectPair* pPending,
                             SDebugObjectPair* pContextPair) noexcept {
  if (!(nVmOptions & kVmOptionDebugObjects) || !pLink || pLink->bAccepts(nFirst, nSecond)) return true;
  // A pair left from an earlier fetch is used first, without asking the link.
  if (pPending->bEmpty() && !pLink->bFetchPending(pPending)) return false;
  if (pPending->pFirst && pPending->pFirst->nState() < 3) pPending->pFirst->AttachContext(pContext);
  // The context's old references go before they are overwritten. The new ones move with the
  // pointers, so the pending pair is emptied without a Release.
  pContextPair->Release();
  *pContextPair = *pPending;
  *pPending = SDebugObjectPair();
  return true;
}

int32_t nCurrentCallKind(ILanguageCall* pCall) noexcept { return pCall ? pCall->nCallKind() : -1; }

void PrepareCallArgument(SCallArgumentNode* pNode, CExecContext* pContext) noexcept {
  pNode->text = CRefString();
  pNode->pContext = pContext;
  pNode->nState = 2;
  pNode->value.SetEmpty();
  pNode->pNext = nullptr;
}

uint64_t nReadCodeWord64(const uint8_t** ppCursor) noexcept {
  uint64_t nWord = 0;
  // Starts at the last byte, the most significant: 01 02 followed by zeros gives 0x0201. Reading
  // by bytes needs no aligned cursor.
  for (int i = 7; i >= 0; --i) nWord = (nWord << 8) | (*ppCursor)[i];
  *ppCursor += 8;
  return nWord;
}
