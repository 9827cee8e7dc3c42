#pragma once
// CValueListCache: the value lists a field's data binding has read, kept
// for the field's lifetime. A value list is the whole of a data source
// read once and sorted on a stored item, then on a displayed item; rows
// that show the displayed value of a stored key search it instead of
// querying the source for every row. Lists are never read again, so later
// changes of the source are not seen through the cache.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/lookup/SortedLookup.h"

class CField;
class CXError;

class CValueList {
 public:
  CValueList(CField* field, const std::u16string& source, const std::u16string& storedItem,
             const std::u16string& displayedItem) noexcept;
  ~CValueList();
  CValueList(const CValueList&) = delete;
  CValueList& operator=(const CValueList&) = delete;

  // The three texts match, case and accents aside; an empty text of the
  // list matches only an empty one.
  bool bMatches(const std::u16string& source, const std::u16string& storedItem,
                const std::u16string& displayedItem) const noexcept;
  bool bLoad(CXError* error) noexcept;

  const std::u16string source, storedItem, displayedItem;
  CSortedLookup lookup;
  int32_t position = -1;  // the next entry a search gives; -1 none
};

class CValueListCache {
 public:
  // Lists are read through the data source of `field` (the application's
  // without one).
  explicit CValueListCache(CField* field) noexcept : field_(field) {}

  // The list of the three texts (read when missing) becomes the open one,
  // placed on the first entry whose stored value equals `searched` (an
  // empty value: on the first entry). False when the list cannot be read.
  bool bOpen(const std::u16string& source, const std::u16string& storedItem, const CTypedValue& searched,
             const std::u16string& displayedItem, CXError* error) noexcept;
  // The next entry of the open list whose stored value equals the searched
  // one, or null.
  const CSortedLookup::Entry* pNext() noexcept;
  // The list of those texts, read when missing; null when it cannot be.
  CValueList* pFindOrLoad(const std::u16string& source, const std::u16string& storedItem,
                          const std::u16string& displayedItem, CXError* error) noexcept;
  size_t nListCount() const noexcept { return lists_.size(); }

 private:
  CField* field_;
  std::vector<std::unique_ptr<CValueList>> lists_;
  CValueList* open_ = nullptr;
};
