// The search state of a data file's source: the flag that the context's
// searches set and its moves to the first or last entry clear, and the
// value last searched on each key, kept by the key item's search state,
// which the next and previous moves compare their entries with while the
// flag is set.
#include "database/datasource/FileDataSource.h"

#include <algorithm>

#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"
#include "database/records/SourceItem.h"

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
  m_keys[size_t(key)].EndSearch();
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
  const std::vector<uint8_t>& entry = state.Cursor().key;
  const std::vector<uint8_t>& searched = state.Searched();
  return entry.size() >= searched.size() && std::equal(searched.begin(), searched.end(), entry.begin());
}

void CFileDataSource::BindKeySearchStates() noexcept {
  CPhysicalFile* file = pGetPhysicalFile();
  for (uint32_t key = 0; key < m_keys.size(); ++key) {
    const CItemDescription* item = file ? file->pKeyItem(key) : nullptr;
    CSourceItem* owner = item ? pGetSourceItem(*item) : nullptr;
    CItemSearchState* state = owner ? owner->pGetSearchState() : nullptr;
    if (state) state->SetKeyNumber(int32_t(key));
    m_keys[key].search = state;
  }
}
