// The filter entries of a data file's data source that take the values
// the language holds and the condition texts, and the counts between two
// such values.
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FilterCondition.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"

int32_t CFileDataSource::nFilterBetweenValues(const char16_t* keyName, const CTypedValue& lower,
                                              const CTypedValue& upper, const std::u16string& condition) {
  CFileLock lock(LocalFile());
  const CItemDescription& key = KeyItem(keyName);
  if (bIsBlankCondition(condition)) {
    RemoveFilter(true);
    return pFilterRange(key.Name().c_str(), &lower, &upper);
  }
  const std::vector<uint8_t> low = KeyValueOf(key, lower), high = KeyValueOf(key, upper);
  return pszFilter(key.Name().c_str(), low.data(), -1, high.data(), -1, condition);
}

int32_t CFileDataSource::pFilterRange(const char16_t* keyName, const CTypedValue* lower, const CTypedValue* upper) {
  CFileLock lock(LocalFile());
  const CItemDescription& key = KeyItem(keyName);
  const std::vector<uint8_t> low = lower ? KeyValueOf(key, *lower) : std::vector<uint8_t>();
  const std::vector<uint8_t> high = upper ? KeyValueOf(key, *upper) : std::vector<uint8_t>();
  FilterRangeBytes(nResolveKey(key.Name().c_str()), lower ? low.data() : nullptr, -1, upper ? high.data() : nullptr,
                   -1);
  return 1;
}

int32_t CFileDataSource::nSetFilterByValues(const char16_t* keyName, const CTypedValue& lower,
                                            const CTypedValue* upper, const std::u16string& condition) {
  CFileLock lock(LocalFile());
  const std::u16string key = KeyItem(keyName).Name();
  SetCurrentKey(key.c_str(), kBrowseAscending);
  nFilterBetweenValues(key.c_str(), lower, upper ? *upper : lower, condition);
  return 0;
}

int32_t CFileDataSource::nSetFilterByCondition(const std::u16string& condition) {
  CFileLock lock(LocalFile());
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
  CFileLock lock(LocalFile());
  return wGetKeyEntryCountBetween(KeyItem(keyName), lower, upper);
}

int64_t CFileDataSource::wGetKeyEntryCountBetween(const CItemDescription& key, const CTypedValue& lower,
                                                  const CTypedValue& upper) {
  CFileLock lock(LocalFile());
  const std::vector<uint8_t> low = KeyValueOf(key, lower), high = KeyValueOf(key, upper);
  return wGetKeyEntryCountInRangeNoSelect(key.Name().c_str(), low.data(), -1, high.data(), -1);
}
