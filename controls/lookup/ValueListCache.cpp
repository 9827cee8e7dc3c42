#include "controls/lookup/ValueListCache.h"

#include <new>

#include "common/text/TextCompare.h"

namespace {

bool bSameText(const std::u16string& mine, const std::u16string& asked) noexcept {
  if (mine.empty()) return asked.empty();
  return nCompareWideFlags(mine.c_str(), -1, asked.c_str(), -1, kCmpIgnoreCase | kCmpIgnoreAccents) == 0;
}

}  // namespace

CValueList::CValueList(CField* field, const std::u16string& source, const std::u16string& storedItem,
                       const std::u16string& displayedItem) noexcept
    : source(source), storedItem(storedItem), displayedItem(displayedItem), lookup(field) {}

CValueList::~CValueList() = default;

bool CValueList::bMatches(const std::u16string& otherSource, const std::u16string& otherStored,
                          const std::u16string& otherDisplayed) const noexcept {
  return bSameText(source, otherSource) && bSameText(storedItem, otherStored) &&
         bSameText(displayedItem, otherDisplayed);
}

bool CValueList::bLoad(CXError* error) noexcept { return lookup.bBuild(source, storedItem, displayedItem, error); }

CValueList* CValueListCache::pFindOrLoad(const std::u16string& source, const std::u16string& storedItem,
                                         const std::u16string& displayedItem, CXError* error) noexcept {
  for (const auto& list : lists_)
    if (list->bMatches(source, storedItem, displayedItem)) return list.get();
  std::unique_ptr<CValueList> list(new (std::nothrow) CValueList(field_, source, storedItem, displayedItem));
  if (!list || !list->bLoad(error)) return nullptr;
  lists_.push_back(std::move(list));
  return lists_.back().get();
}

bool CValueListCache::bOpen(const std::u16string& source, const std::u16string& storedItem, const CTypedValue& searched,
                            const std::u16string& displayedItem, CXError* error) noexcept {
  CValueList* list = pFindOrLoad(source, storedItem, displayedItem, error);
  if (!list) return false;
  list->lookup.SearchValue = searched;
  list->position = list->lookup.bFind() ? list->lookup.nFoundIndex : -1;
  open_ = list;
  return true;
}

const CSortedLookup::Entry* CValueListCache::pNext() noexcept {
  if (!open_ || open_->position < 0) return nullptr;
  if (!open_->lookup.bEntryMatches(open_->position)) {
    open_->position = -1;
    return nullptr;
  }
  return open_->lookup.Entries()[size_t(open_->position++)].get();
}
