#include "vm/variables/arrays/ListLiteral.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

bool bIsList(const CStackEntry& entry) noexcept {
  const uint16_t nKind = entry.nKind();
  return nKind == kTypeValueArray || nKind == kSlotList;
}

// Both forms keep their block in the first word and the count in the second.
uint32_t nListItemCount(const CStackEntry& entry) noexcept { return bIsList(entry) ? entry.Get<uint32_t>(4) : 0; }

CListItem::CListItem(const CStackEntry& list, uint32_t nIndex, CExecContext* pContext, CXError* pError) noexcept
    : m_pContext(pContext) {
  if (nIndex >= nListItemCount(list)) return;
  if (list.nKind() == kSlotList) {
    m_pItem = list.Get<const CStackEntry*>();
    if (m_pItem) m_pItem += nIndex;
    return;
  }
  const auto values = list.Get<CValueArray>();
  if (!values.pElements) return;
  const bool bErrorBefore = pError && pError->bIsError();
  if (m_loaded.bFromTypedValue(values.pElements[nIndex], pError))
    m_pItem = &m_loaded;
  else
    m_bOwnError = !bErrorBefore && pError && pError->bIsError();
}

CListItem::~CListItem() {
  if (m_pItem == &m_loaded) m_loaded.Clear(m_pContext);
}

bool bIndexEntries(const CStackEntry& entry, const CStackEntry** ppIndices, uint32_t* pnCount) noexcept {
  if (entry.nKind() != kSlotList) {
    *ppIndices = &entry;
    *pnCount = 1;
    return true;
  }
  *pnCount = nListItemCount(entry);
  *ppIndices = entry.Get<const CStackEntry*>();
  return *ppIndices != nullptr || *pnCount == 0;
}
