// The filter entries of a data file's data source that take the values
// the language holds and the condition texts, and the counts between two
// such values.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/datasource/FilterCondition.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/records/SourceItem.h"

// Without a condition the values go to pFilterRange as they are; with one they are first turned
// into key bytes for pszFilter. In both cases the typed values are recorded only once the filter
// is set.
int32_t CFileDataSource::nFilterBetweenValues(const char16_t* keyName, const CTypedValue& lower,
                                              const CTypedValue& upper, const std::u16string& condition) {
  CFileLock lock(File());
  const CItemDescription& key = KeyItem(keyName);
  int32_t answer = 0;
  if (bIsBlankCondition(condition)) {
    // FilterRangeBytes sets bounds without dropping an older condition or scan, so they are
    // removed here. The other branch needs no such call, since nFilterBetween does it.
    RemoveFilter(true);
    answer = pFilterRange(key.Name().c_str(), &lower, &upper);
  } else {
    const std::vector<uint8_t> low = KeyValueOf(key, lower), high = KeyValueOf(key, upper);
    answer = pszFilter(key.Name().c_str(), low.data(), -1, high.data(), -1, condition);
  }
  if (answer) RecordFilterBoundValues(key, &lower, &upper, condition, 0);
  return answer;
}

// A null value leaves that end of the range open. It is handed on as a null pointer, which keeps
// it distinct from a value whose key bytes are empty.
int32_t CFileDataSource::pFilterRange(const char16_t* keyName, const CTypedValue* lower, const CTypedValue* upper) {
  CFileLock lock(File());
  const CItemDescription& key = KeyItem(keyName);
  const std::vector<uint8_t> low = lower ? KeyValueOf(key, *lower) : std::vector<uint8_t>();
  const std::vector<uint8_t> high = upper ? KeyValueOf(key, *upper) : std::vector<uint8_t>();
  FilterRangeBytes(nResolveKey(key.Name().c_str()), lower ? low.data() : nullptr, -1, upper ? high.data() : nullptr,
                   -1);
  return 1;
}

const CItemDescription& CFileDataSource::FilterEntryKey(const char16_t* keyName, uint32_t location) const {
  // The name is looked up first so that an item which exists but is no key raises its own error.
  // An empty or unknown name passes on to KeyItem.
  const CSourceItem* item = keyName && *keyName ? pFindItem(keyName) : nullptr;
  if (item && nKeyRank(item->pGetDescription()) < 0)
    RaiseSourceError(kErrFilterOnNoKey, location, item->pGetDescription()->Name(), LogicalName());
  return KeyItem(keyName);
}

int32_t CFileDataSource::nSetFilterByValues(const char16_t* keyName, const CTypedValue& lower,
                                            const CTypedValue* upper, const std::u16string& condition) {
  // The methods called below take the same lock again, so CFileLock has to allow nesting on one
  // thread.
  CFileLock lock(File());
  const std::u16string key = FilterEntryKey(keyName, 21).Name();
  SetCurrentKey(key.c_str(), kBrowseAscending);
  // Without an upper value the lower one serves as both ends: a lower value of 5 alone filters
  // from 5 to 5.
  nFilterBetweenValues(key.c_str(), lower, upper ? *upper : lower, condition);
  return 0;
}

int32_t CFileDataSource::nSetFilterByBounds(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                                            const uint8_t* upper, int32_t upperLength,
                                            const std::u16string& condition) {
  CFileLock lock(File());
  const std::u16string key = FilterEntryKey(keyName, 22).Name();
  SetCurrentKey(key.c_str(), kBrowseAscending);
  return pszFilter(key.c_str(), lower, lowerLength, upper, upperLength, condition);
}

// Answers 1 when the sort items are the leading components of the current key, in the same order.
// A key on CITY then NAME serves a sort on CITY, or on CITY and NAME, but not one on NAME alone.
// The browse mode is written only with the answer 1.
int32_t CFileDataSource::nGetSortOrderOfKey(const std::vector<std::u16string>& sortItems, int32_t* browseMode) const {
  CFileLock lock(File());
  const char16_t* name = pszGetCurrentKeyName();
  if (sortItems.empty() || !name) return 0;
  const CItemDescription& key = KeyItem(name);
  std::vector<const CItemDescription*> components;
  for (const SKeyComponent& component : key.Components())
    if (component.item) components.push_back(component.item);
  // A key without component items is compared as its own single component.
  if (components.empty()) components.push_back(&key);
  if (components.size() < sortItems.size()) return 0;
  for (size_t n = 0; n < sortItems.size(); ++n)
    if (::FoldedName(components[n]->Name()) != ::FoldedName(sortItems[n])) return 0;
  // The entries of a descending key run the other way.
  int32_t mode = m_nBrowseMode;
  if (key.nKeyWord() & kKeyDescending) mode = mode == kBrowseAscending ? kBrowseDescending : kBrowseAscending;
  if (browseMode) *browseMode = mode;
  return 1;
}

int32_t CFileDataSource::nSetFilterByCondition(const std::u16string& condition) {
  CFileLock lock(File());
  // pszFilterCondition has already replaced the filter and gives the name of the key to walk,
  // which is empty when the condition holds no test. Selecting that key again sets the ascending
  // order.
  const std::u16string key = pszFilterCondition(condition.c_str());
  SetCurrentKey(key.c_str(), kBrowseAscending);
  return 0;
}

bool CFileDataSource::bEnableFilterOn(const char16_t* keyName) {
  ActivateFilter(keyName);
  return true;
}

bool CFileDataSource::bDisableFilterOn(const char16_t* keyName) {
  DeactivateFilter(keyName);
  return true;
}

int64_t CFileDataSource::wGetKeyEntryCountByName(const char16_t* keyName, const CTypedValue& lower,
                                                 const CTypedValue& upper) {
  CFileLock lock(File());
  return wGetKeyEntryCountBetween(KeyItem(keyName), lower, upper);
}

int64_t CFileDataSource::wGetKeyEntryCountBetween(const CItemDescription& key, const CTypedValue& lower,
                                                  const CTypedValue& upper) {
  CFileLock lock(File());
  // Both values are converted with the same key, so the count compares bytes built under one key's
  // rules. The two ends are passed with length -1, as in the filters by value.
  const std::vector<uint8_t> low = KeyValueOf(key, lower), high = KeyValueOf(key, upper);
  return wGetKeyEntryCountInRangeNoSelect(key.Name().c_str(), low.data(), -1, high.data(), -1);
}
