// The search state of a data file's source: the flag that the context's
// searches set and its moves to the first or last entry clear, and the
// value last searched on each key, which the next and previous moves
// compare their entries with while the flag is set.
#include "database/datasource/FileDataSource.h"

#include "database/datasource/FileDataSourceErrors.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"

const CItemDescription& CFileDataSource::KeyItem(const char16_t* keyName) const {
  CLocalFile& file = LocalFile();
  CFileLock lock(file);
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  return file.pKeys()->Item(uint32_t(key));
}

bool CFileDataSource::bSetSearchActive(uint32_t readType, bool active) noexcept {
  const bool previous = m_searchActive;
  if (readType == kWalkFirst || readType == kWalkLast) m_searchActive = active;
  return previous;
}

void CFileDataSource::CancelSearch(const char16_t* keyName) {
  CFileLock lock(LocalFile());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  m_keys[size_t(key)].searched.clear();
}

bool CFileDataSource::bMatchesSearch(int32_t key) const {
  bool value = false, range = false;
  LocalFile().CheckRecordItems(uint32_t(key), m_keys[size_t(key)], &value, &range);
  return value;
}
