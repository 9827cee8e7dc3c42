// The search state of a data file's source: the flag that the context's
// searches set and its moves to the first or last entry clear, and the
// value last searched on each key, which the next and previous moves
// compare their entries with while the flag is set.
#include "database/datasource/FileDataSource.h"

#include <algorithm>

#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"

const CItemDescription& CFileDataSource::KeyItem(const char16_t* keyName) const {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  return *file.pKeyItem(uint32_t(key));
}

bool CFileDataSource::bSetSearchActive(uint32_t readType, bool active) noexcept {
  const bool previous = m_searchActive;
  if (readType == kWalkFirst || readType == kWalkLast) m_searchActive = active;
  return previous;
}

void CFileDataSource::CancelSearch(const char16_t* keyName) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  m_keys[size_t(key)].searched.clear();
  file.CancelSearch(file.pKeyItem(uint32_t(key))->Name().c_str());
}

bool CFileDataSource::bMatchesSearch(int32_t key) const {
  const SKeyState& state = m_keys[size_t(key)];
  if (CLocalFile* local = pLocal()) {
    bool value = false, range = false;
    local->CheckRecord(uint32_t(key), state, &value, &range);
    return value;
  }
  // The entry starts with the bytes searched.
  const std::vector<uint8_t>& entry = state.cursor.key;
  return entry.size() >= state.searched.size() && std::equal(state.searched.begin(), state.searched.end(), entry.begin());
}
