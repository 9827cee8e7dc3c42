// Record counts and key statistics of a data file through its data source.
#include <optional>

#include "database/datasource/FileDataSource.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"
#include "database/records/SourceItem.h"

int64_t CFileDataSource::wGetRecordCount() {
  return File().wCountRecords();
}

// Gives -1 when the key is unknown or the count fails, so that 0 can mean a key without entries.
// The key becomes the current one; wGetKeyRecordCount gets the same number and leaves m_currentKey
// alone.
int64_t CFileDataSource::wGetKeyEntryCount(const char16_t* keyName) {
  int64_t entries = 0;
  return bGetKeyStatistics(keyName, &entries, nullptr) ? entries : -1;
}

// Makes the key current, then counts. The call below takes the file lock again while this one is
// held, so CFileLock has to nest.
int64_t CFileDataSource::wGetKeyEntryCountInRange(const char16_t* keyName, const uint8_t* lower, int32_t lowerLength,
                                                  const uint8_t* upper, int32_t upperLength) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  if (key < 0) return -1;
  m_currentKey = key;
  return wGetKeyEntryCountInRangeNoSelect(keyName, lower, lowerLength, upper, upperLength);
}

// Counts by stepping through the entries, so the time grows with the size of the range. An unknown
// key gives -1, an empty range 0.
int64_t CFileDataSource::wGetKeyEntryCountInRangeNoSelect(const char16_t* keyName, const uint8_t* lower,
                                                          int32_t lowerLength, const uint8_t* upper,
                                                          int32_t upperLength) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  if (key < 0) return -1;
  // The range is walked on the key's own state, which comes back after,
  // its place and range with it, so that the source's own walk stays where
  // it is.
  const SKeyState saved = m_keys[size_t(key)];
  const CKeyCursor savedCursor = saved.Cursor();
  const bool savedPositioned = saved.bPositioned();
  const std::vector<uint8_t> savedLower = saved.Lower(), savedUpper = saved.Upper();
  const int32_t filterKey = m_filterKey;
  struct SRestore {
    CFileDataSource& source;
    int32_t key;
    const SKeyState& state;
    const CKeyCursor& cursor;
    bool positioned;
    const std::vector<uint8_t>&lower, &upper;
    int32_t filterKey;
    // Runs on every way out, an exception from the walk included. The whole state goes back first,
    // then cursor, positioned flag and range, so that these separately saved values are the ones
    // that stay.
    ~SRestore() {
      SKeyState& own = source.m_keys[size_t(key)];
      own = state;
      own.Cursor() = cursor;
      own.SetPositioned(positioned);
      own.SetRange(lower, upper);
      source.m_filterKey = filterKey;
    }
  } restore{*this, key, saved, savedCursor, savedPositioned, savedLower, savedUpper, filterKey};
  SetBounds(key, lower, lowerLength, upper, upperLength);
  // No resolved key has the number -1, so no key is the filter key during the walk.
  m_filterKey = -1;
  std::optional<CIndexReading> reading;
  if (CLocalFile* local = pLocal()) reading.emplace(local->pKeys()->IndexFile());
  int64_t count = 0;
  // With three entries in the range, the first step and two next steps succeed and the fourth call
  // ends the loop at 3.
  for (bool more = bStepEntry(key, kWalkFirst); more; more = bStepEntry(key, kWalkNext)) ++count;
  return count;
}

bool CFileDataSource::bComputeStatistics(const char16_t* keyName) {
  CPhysicalFile& file = File();
  RequireWriteAccess(14);
  // The null test must come first, since a string view cannot be built from a null pointer. Both
  // forms pass a null key item on instead of one key's.
  if (!keyName || std::u16string_view(keyName) == u"*") {
    file.ComputeStatistics(nullptr, 0);
    return true;
  }
  const int32_t key = nResolveKey(keyName);
  if (key < 0) return false;
  file.ComputeStatistics(file.pKeyItem(uint32_t(key)), 0);
  return true;
}

bool CFileDataSource::bGetKeyStatistics(const char16_t* keyName, int64_t* entries, int64_t* duplicates) {
  const int32_t key = nResolveKey(keyName);
  if (key < 0) return false;
  // The key stays current even if the count that follows fails.
  m_currentKey = key;
  return bGetKeyStatisticsNoSelect(keyName, entries, duplicates);
}

// Either out pointer may be null when the caller wants just the other number.
bool CFileDataSource::bGetKeyStatisticsNoSelect(const char16_t* keyName, int64_t* entries, int64_t* duplicates) {
  CPhysicalFile& file = File();
  const int32_t key = nResolveKey(keyName);
  if (key < 0) return false;
  return file.bCountKeyEntries(*file.pKeyItem(uint32_t(key)), entries, duplicates, nullptr, nullptr, 0, nullptr,
                               0, false, false);
}

int64_t CFileDataSource::wGetKeyRecordCount(const char16_t* keyName) {
  int64_t entries = 0;
  return bGetKeyStatisticsNoSelect(keyName, &entries, nullptr) ? entries : -1;
}

int64_t CFileDataSource::wGetKeyDuplicateCount(const char16_t* keyName) {
  int64_t duplicates = 0;
  return bGetKeyStatisticsNoSelect(keyName, nullptr, &duplicates) ? duplicates : -1;
}

int64_t CFileDataSource::wGetDuplicateCount(const char16_t* keyName) {
  int64_t duplicates = 0;
  return bGetKeyStatistics(keyName, nullptr, &duplicates) ? duplicates : -1;
}

// Every exception ends as false, so false can also mean that the item or the file could not be
// reached.
bool CFileDataSource::bItemHasIndex(const char16_t* itemName) noexcept {
  try {
    CFileLock lock(File());
    const CSourceItem& item = pGetItemByNameOrNumber(itemName ? itemName : u"");
    return File().bHasIndex(*item.pGetDescription());
  } catch (...) {
    return false;
  }
}
