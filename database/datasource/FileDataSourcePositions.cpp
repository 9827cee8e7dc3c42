// Saved positions of a data file's data source, and its copy.
#include "database/datasource/FileDataSource.h"

#include <utility>

#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/ProviderFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"
#include "database/records/SourceMemoItem.h"

// Saves where the source stands and brings it back: the record number, the cursors of one key or
// of all, the filter and, on request, images of the record buffers. pSavePosition gathers this
// under the file lock; RestorePosition first checks that the saved keys fit the present ones, then
// puts back filter or scan place, cursors and record in that order. On a provider file a marked
// position also carries a bookmark, which FreePosition must give back. The last part duplicates a
// whole source, using the clone map to keep shared objects single.
const CKeyCursor* CFileDataSource::pGetKeyCursorAt(uint32_t n) const noexcept {
  return n < m_keys.size() ? &m_keys[n].Cursor() : nullptr;
}

bool CFileDataSource::bIsKeyPositionedAt(uint32_t n) const noexcept {
  return n < m_keys.size() && m_keys[n].bPositioned();
}

// Only the place in each key is dropped; ranges and filter flags stay. Reindex relies on this,
// because a cursor into the old index no longer fits the rebuilt one.
void CFileDataSource::ResetKeyCursors() noexcept {
  for (SKeyState& key : m_keys) {
    key.SetPositioned(false);
    key.Cursor().Invalidate();
  }
}

namespace {

// Images are taken and put back with this same set of parts, memos included.
constexpr uint32_t kWholeRecord = kCloneMemos | kCloneNumbers | kCloneData;

std::shared_ptr<const CRecordBuffer> pRecordImage(const CRecordBuffer* record) {
  if (!record) return nullptr;
  // The clone is reference counted, so the shared pointer's deleter releases it instead of
  // deleting it.
  return std::shared_ptr<CRecordBuffer>(record->pClone(kWholeRecord), [](CRecordBuffer* image) { image->Release(); });
}

}  // namespace

std::unique_ptr<CFilePosition> CFileDataSource::pSavePosition(const char16_t* keyName, uint32_t options) {
  CFileLock lock(File());
  auto position = std::make_unique<CFilePosition>();
  const bool all = !keyName || !*keyName || std::u16string_view(keyName) == u"*";
  // A name that is no item is refused; an item that is no key keeps the
  // record alone.
  position->key = all ? CFilePosition::kAllKeys : nItemKeyRank(keyName);
  for (uint32_t key = 0; key < m_keys.size(); ++key) {
    // For an item that is no key, no rank matches and no key position is added; RestorePosition
    // expects a count of 0 in that case.
    if (!all && int32_t(key) != position->key) continue;
    position->AddKeyPosition({*pGetKeyCursorAt(key), bIsKeyPositionedAt(key)});
  }
  position->recordNumber = wGetCurrentRecordNumber();
  position->out = m_out;
  position->found = m_found;
  position->filter = SavedFilter();
  // Without images, a restore shows what the file holds then, not what the buffers held at the
  // save.
  if (options & kSaveRecordImages) {
    position->savedRecord = pRecordImage(m_pRecordBuffer);
    position->savedReadImage = pRecordImage(m_pReadImage);
  }
  return position;
}

int32_t CFileDataSource::nItemKeyRank(const char16_t* itemName) const {
  const CSourceItem& item = pGetItemByNameOrNumber(itemName);
  const int32_t key = nKeyRank(item.pGetDescription());
  return key < 0 ? CFilePosition::kNoKey : key;
}

std::unique_ptr<CFilePosition> CFileDataSource::pSaveMarkedPosition(const char16_t* keyName, uint32_t options) {
  std::unique_ptr<CFilePosition> position = pSavePosition(keyName, options);
  if (CProviderFile* provider = pProvider()) position->bookmark = provider->nSaveBookmark(keyName);
  return position;
}

void CFileDataSource::FreePosition(CFilePosition& position) {
  if (position.bookmark == -1) return;
  // The number is cleared before the bookmark is freed, so a second call on the same position
  // returns at the test above and cannot free it twice.
  const int32_t bookmark = std::exchange(position.bookmark, -1);
  if (CProviderFile* provider = pProvider()) provider->FreeBookmark(bookmark);
}

int32_t CFileDataSource::nComparePositions(const CFilePosition& first, const CFilePosition& second) {
  if (CProviderFile* provider = pProvider()) {
    // A position without a bookmark cannot be placed by the provider; the answer is 1 whichever
    // side lacks it.
    if (first.bookmark == -1 || second.bookmark == -1) return 1;
    return provider->nCompareBookmarks(first.bookmark, second.bookmark);
  }
  return nCompareSavedRecords(&first, &second);
}

// With the record number at -1 a later restore ends out of the file. The key positions themselves
// remain, so their count still fits.
void CFilePosition::Invalidate() noexcept {
  for (SKeyPosition& key : m_keys) {
    key.cursor.Invalidate();
    key.positioned = false;
  }
  recordNumber = -1;
}

void CFilePosition::Detach() noexcept {
  Invalidate();
  // Also gives up this position's hold on the filter scan; RestoreScanPlace then finds none and
  // does nothing.
  filter.scan.reset();
}

int32_t nCompareSavedRecords(const CFilePosition* first, const CFilePosition* second) noexcept {
  // A missing position counts as record -1, before every numbered record: null against 12 gives
  // -1, null against null gives 0.
  const int64_t a = first ? first->recordNumber : -1;
  const int64_t b = second ? second->recordNumber : -1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::unique_ptr<CFilePosition> CFileDataSource::pSaveCurrentPosition() {
  // Locked before the key name is read, so name and position belong to the same state.
  // pSavePosition locks again, so the lock must allow nesting.
  CFileLock lock(File());
  return pSavePosition(pszGetCurrentKeyName());
}

CFilePosition::SFilter CFileDataSource::SavedFilter() const {
  CFilePosition::SFilter filter;
  filter.filterKey = m_filterKey;
  filter.suspendedKey = m_suspendedKey;
  filter.scan = m_pFilterScan;
  filter.scanActive = m_scanActive;
  filter.scanIndex = m_nScanIndex;
  filter.condition = m_condition;
  filter.conditionOn = m_conditionOn;
  filter.values = pGetFilterBounds();
  // One entry for each key, in the order of m_keys; RestoreFilter matches them by index alone.
  for (const SKeyState& state : m_keys) {
    filter.bounds.push_back({state.Lower(), state.Upper()});
    filter.filtered.push_back(state.filtered);
  }
  return filter;
}

void CFileDataSource::RestoreFilter(const CFilePosition& position) {
  const CFilePosition::SFilter& filter = position.filter;
  // Checked before anything is changed, since the loop below indexes the saved bounds by the
  // present keys.
  if (filter.bounds.size() != m_keys.size()) RaiseSourceError(kErrSourceNotOpen, 43, LogicalName());
  for (size_t key = 0; key < m_keys.size(); ++key) {
    m_keys[key].SetRange(filter.bounds[key].lower, filter.bounds[key].upper);
    m_keys[key].filtered = filter.filtered[key];
  }
  m_filterKey = filter.filterKey;
  m_suspendedKey = filter.suspendedKey;
  m_pFilterScan = filter.scan;
  m_scanActive = filter.scanActive;
  m_nScanIndex = filter.scanIndex;
  m_condition = filter.condition;
  m_conditionOn = filter.conditionOn;
  SetFilterBounds(filter.values);
}

void CFileDataSource::RestoreScanPlace(const CFilePosition::SFilter& filter) {
  // Only the walk through the scan in force when the place was saved.
  if (!filter.scan || filter.scan != m_pFilterScan || !filter.scanActive || !m_scanActive) return;
  const int32_t key = nResolveKey(m_pFilterScan->pszGetKeyName());
  if (key < 0 || size_t(key) >= filter.bounds.size()) return;
  // Just the scan's index and the range of its one key go back; the rest of the filter stays as it
  // is now.
  m_nScanIndex = filter.scanIndex;
  m_keys[size_t(key)].SetRange(filter.bounds[size_t(key)].lower, filter.bounds[size_t(key)].upper);
}

void CFileDataSource::RestorePosition(const CFilePosition* position, uint64_t options) {
  if (!position) return;
  CFileLock lock(File());
  const bool all = position->key == CFilePosition::kAllKeys;
  const bool recordOnly = position->key == CFilePosition::kNoKey;
  const size_t count = position->pGetKeyPositionCount();
  // With 4 keys, a position of all keys needs 4 entries, one of a single key needs a rank from 0
  // to 3 and 1 entry, and a record-only position needs none.
  const bool fits = all          ? count == m_keys.size()
                    : recordOnly ? count == 0
                                 : size_t(position->key) < m_keys.size() && count == 1;
  if (!fits) RaiseSourceError(kErrSourceNotOpen, 40, LogicalName());
  if (options & kRestoreFilter) RestoreFilter(*position);
  else RestoreScanPlace(position->filter);
  for (size_t n = 0; n < count; ++n) {
    // When all keys were saved, entry n belongs to key n; otherwise the single entry 0 belongs to
    // the saved key.
    SKeyState& state = m_keys[all ? n : size_t(position->key)];
    const CFilePosition::SKeyPosition& saved = *position->pGetKeyPosition(n);
    state.Cursor() = saved.cursor;
    state.SetPositioned(saved.positioned);
  }
  // A position of all keys or of the record alone does not change the current key.
  if (!all && !recordOnly) m_currentKey = position->key;
  int64_t record = -1;
  if (position->recordNumber != -1 && !position->out) {
    try {
      // An end-of-file exception leaves record at -1 and so leads to the out state below; other
      // exceptions pass to the caller.
      record = RestoredRecord(*position, options);
    } catch (const CXException_EOF&) {
    }
  }
  if (record == -1 || !bReadRecord(record, 0, 0, true)) {
    SetOut(true);
    SetFound(false);
    return;
  }
  // The look-up may land on another record than the saved one: saved on 12 but restored on 13,
  // found becomes false.
  SetFound(position->found && record == position->recordNumber);
  // Copied after the read, which fills the same buffer; this way values changed but not yet
  // written at the save come back too.
  if (position->savedRecord) m_pRecordBuffer->CopyFrom(*position->savedRecord, kWholeRecord);
  if (position->savedReadImage) m_pReadImage->CopyFrom(*position->savedReadImage, kWholeRecord);
}

int64_t CFileDataSource::RestoredRecord(const CFilePosition& position, uint64_t options) {
  // A negative key stands for all keys or none, so there is no single key state to bring up to
  // date.
  SKeyState* state = position.key < 0 ? nullptr : &m_keys[size_t(position.key)];
  CProviderFile* provider = pProvider();
  if (!provider || position.bookmark == -1) return File().RestorePosition(position.key, state, position.recordNumber);
  // The provider goes back to its bookmark.
  const CItemDescription* key = position.key < 0 ? nullptr : File().pKeyItem(uint32_t(position.key));
  const int64_t record = provider->llRestoreBookmark(key ? key->Name().c_str() : u"", position.bookmark,
                                                     uint32_t(options & ~kRestoreFilter));
  if (state) {
    // The provider moved by itself, so the key's cursor is set by hand to the record it reached.
    state->Cursor().recordNumber = record;
    state->Cursor().positioned = true;
  }
  return record;
}

void CFileDataSource::GoToPosition(const CFilePosition* position, uint64_t options) {
  RestorePosition(position, options | kRestoreFilter);
}

std::unique_ptr<CFilePosition> CFileDataSource::pSaveKeyPosition(const char16_t* keyName) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  // The key's own name is passed on, because a null or empty keyName would make pSavePosition save
  // all keys.
  return pSavePosition(File().pKeyItem(uint32_t(key))->Name().c_str());
}

void CFileDataSource::RestoreKeyPosition(std::unique_ptr<CFilePosition> position) {
  if (!position) return;
  CFileLock lock(File());
  // Only a position of exactly one key is accepted; the filter and the current key are not touched
  // here.
  if (position->key < 0 || size_t(position->key) >= m_keys.size() || position->pGetKeyPositionCount() != 1)
    RaiseSourceError(kErrSourceNotOpen, 42, LogicalName());
  SKeyState& state = m_keys[size_t(position->key)];
  const CFilePosition::SKeyPosition& saved = *position->pGetKeyPosition(0);
  state.Cursor() = saved.cursor;
  state.SetPositioned(saved.positioned);
  // The working record is read again, so that its contents are those of
  // the record its number names.
  const int64_t number = position->recordNumber;
  // Already on that record: it is not read again, so changes in the working record survive.
  if (number == wGetCurrentRecordNumber() && !m_out) return;
  if (number == -1 || position->out || !bReadRecord(number, 0, 0, true)) SetOut(true);
}

CFileDataSource* CFileDataSource::pDuplicate(CCloneMap& map) {
  void* known = nullptr;
  // A source reached by two paths is copied once; the second path gets the same copy.
  if (map.bFind(this, &known)) return static_cast<CFileDataSource*>(known);
  CFileLock lock(File());
  // A copy made for another core (a duplicated context) belongs to it.
  void* core = &Core();
  // When the map knows no other core, the variable keeps this source's own.
  map.bFind(&Core(), &core);
  auto* copy = new CFileDataSource(*static_cast<CEngineCore*>(core), LogicalName(), Settings());
  // Taken before the copying, so that releasing it on failure disposes of the half-made copy; on
  // success it stays with the returned source.
  copy->AddReference();
  try {
    copy->CopyFileStateFrom(*this, map);
  } catch (...) {
    copy->ReleaseReference();
    throw;
  }
  return copy;
}

void CFileDataSource::CopyFileStateFrom(CFileDataSource& other, CCloneMap& map) {
  // Both sources work on the same physical file. This and the description come first because the
  // buffers used next must exist by then.
  AttachPhysicalFile(other.pGetPhysicalFile(), other.nGetOpenFlags());
  SetDescription(other.pGetDescription());
  // Copied without the memos, which the memo items clone themselves further down.
  m_pRecordBuffer->CopyFrom(*other.m_pRecordBuffer, kCloneNumbers | kCloneData);
  m_pReadImage->CopyFrom(*other.m_pReadImage, kCloneNumbers | kCloneData);
  CopyFullTextIndexesFrom(other, map);
  CopyBaseFrom(other, map);
  m_nOpenMode = other.m_nOpenMode;
  m_bModeFollowsFile = other.m_bModeFollowsFile;
  m_keys = other.m_keys;
  m_currentKey = other.m_currentKey;
  m_nBrowseMode = other.m_nBrowseMode;
  m_filterKey = other.m_filterKey;
  m_suspendedKey = other.m_suspendedKey;
  m_condition = other.m_condition;
  m_conditionOn = other.m_conditionOn;
  m_pFilterScan = other.m_pFilterScan;
  m_scanActive = other.m_scanActive;
  m_nScanIndex = other.m_nScanIndex;
  m_pFilterScan1 = other.m_pFilterScan1;
  m_pFilterScan2 = other.m_pFilterScan2;
  m_pFilterScan3 = other.m_pFilterScan3;
  m_pSavedFilterScan = other.m_pSavedFilterScan;
  m_alternativeSelected = other.m_alternativeSelected;
  // The copy gets a slot of its own, so a change in one source does not show in the other.
  if (other.m_pRecordNumberSlot) m_pRecordNumberSlot = std::make_unique<SRecordNumberSlot>(*other.m_pRecordNumberSlot);
  m_out = other.m_out;
  m_found = other.m_found;
  // Once the copy is in the map, the positions of the items' search states
  // find it there.
  for (size_t i = 0; i < other.m_memoItems.size() && i < m_memoItems.size(); ++i)
    m_memoItems[i]->CloneMemoFrom(*other.m_memoItems[i], map);
  // Items with a memo slot were cloned in the loop above; a negative slot marks the others.
  for (size_t i = 0; i < other.m_items.size() && i < m_items.size(); ++i)
    if (other.m_items[i]->nGetMemoSlot() < 0) m_items[i]->CloneFrom(*other.m_items[i], map);
  // Comes last: the key states were copied whole from the other source and are bound anew once
  // this source's items hold their cloned state.
  BindKeySearchStates();
}
