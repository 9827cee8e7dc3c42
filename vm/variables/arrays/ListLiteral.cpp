#include "vm/variables/arrays/ListLiteral.h"

#include "common/values/TypeCodes.h"
#include "vm/Source/StackEntry.h"

bool bIsList(const CStackEntry& entry) noexcept {
  const uint16_t nKind = entry.nKind();
  return nKind == kTypeValueArray || nKind == kSlotList;
}

uint32_t nListItemCount(const CStackEntry& entry) noexcept { return bIsList(entry) ? entry.Get<uint32_t>(4) : 0; }

bool bListItems(const CStackEntry& entry, const CStackEntry** ppItems, uint32_t nExpected) noexcept {
  if (!bIsList(entry)) return false;
  if (entry.Get<uint32_t>(4) != nExpected && nExpected != kAnyCount) return false;
  *ppItems = entry.Get<const CStackEntry*>();
  return *ppItems != nullptr || entry.Get<uint32_t>(4) == 0;
}

bool bIndexEntries(const CStackEntry& entry, const CStackEntry** ppIndices, uint32_t* pnCount) noexcept {
  if (entry.nKind() != kSlotList) {
    *ppIndices = &entry;
    *pnCount = 1;
    return true;
  }
  *pnCount = nListItemCount(entry);
  return bListItems(entry, ppIndices, *pnCount);
}
