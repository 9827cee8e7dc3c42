// Reading a data file by record number and on a key: the walk steps over
// the key's entries in the tree, kept inside the key's bounds, and steps
// on over the records the filter rejects.
#include <algorithm>
#include <optional>

#include "database/component/EngineManager.h"
#include "database/component/EscapeCheck.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/KeyPage.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceItem.h"

namespace {

struct SRecordHolder {
  CRecordBuffer* record = nullptr;
  SRecordHolder() = default;
  SRecordHolder(const SRecordHolder&) = delete;
  SRecordHolder& operator=(const SRecordHolder&) = delete;
  ~SRecordHolder() { Hold(nullptr); }
  // Keeps next (null for none) in place of the record held before.
  void Hold(CRecordBuffer* next) noexcept {
    if (record) record->Release();
    record = next;
  }
};

bool bForward(uint32_t walk) noexcept { return walk == kWalkFirst || walk == kWalkNext; }

// The active record a walk in record order reaches, 0 when there is none.
int64_t nActiveInOrder(CPhysicalFile& file, int64_t record, uint32_t walk) {
  try {
    return file.ReadInOrder(record, walk);
  } catch (const CXException_EOF&) {
    return 0;
  }
}

}  // namespace

bool CFileDataSource::bReadRecord(int64_t recordNumber, uint64_t, uint32_t, bool) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  const int64_t number = llCurrentOr(recordNumber);
  SRecordHolder held;
  SetFound(false);
  try {
    held.record = file.ReadRecord(number, nullptr);
  } catch (const CXException_EOF&) {
    SetOut(true);
    return false;
  }
  // A deleted or crossed-out slot holds no record to read.
  if (held.record->bIsFlag80() || held.record->bIsFlag40()) {
    SetOut(true);
    return false;
  }
  CommitRecord(held.record, true);
  SetFound(true);
  return true;
}

bool CFileDataSource::bReadRecordByNumber(int64_t recordNumber, uint64_t options, uint32_t lockMode, bool commit) {
  bReadRecord(recordNumber, options, lockMode, commit);
  return !bIsOut();
}

bool CFileDataSource::bReadInRecordOrder(uint32_t walk, int64_t count, uint64_t options) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  if (walk > kWalkPrevious) RaiseSourceError(kErrWalkType, 22, LogicalName());
  SetFound(false);
  const bool forward = bForward(walk);
  int64_t record = wGetCurrentRecordNumber();
  uint32_t step = walk;
  if (record < 1 && !(walk == kWalkFirst || walk == kWalkLast)) step = forward ? kWalkFirst : kWalkLast;
  const bool ends = walk == kWalkFirst || walk == kWalkLast;
  // A filtered file passes over the records its filter refuses; the last
  // record that passed stays held, so the one kept is not read twice.
  const bool filtered = m_conditionOn || m_filterKey >= 0;
  SRecordHolder held;
  const auto refused = [&](int64_t number) {
    held.Hold(file.ReadRecord(number, nullptr));
    if (bRecordPassesFilter(*held.record, -1)) return false;
    held.Hold(nullptr);
    return true;
  };
  const CEngineManager* escapeWatch = bChecksEscape() && pGetContext() ? &pGetContext()->Manager() : nullptr;
  for (int64_t steps = ends ? 1 : count; steps > 0; --steps) {
    do {
      record = nActiveInOrder(file, record, step);
      step = forward ? kWalkNext : kWalkPrevious;
      if (escapeWatch) CheckEscape(*escapeWatch);
    } while (record >= 1 && filtered && refused(record));
    if (record < 1) break;
  }
  if (record < 1 || count <= 0)
    held.Hold(nullptr);
  else if (!held.record)
    held.Hold(file.ReadRecord(record, nullptr));
  if (!held.record) {
    SetOut(true);
    return false;
  }
  CommitRecord(held.record, (options & kReadRecordItself) != 0);
  SetFound(true);
  return true;
}

bool CFileDataSource::bBetween(int32_t key, const std::vector<uint8_t>& entry, const std::vector<uint8_t>& lower,
                               const std::vector<uint8_t>& upper) const {
  return File().bKeyWithin(uint32_t(key), entry, lower, upper);
}

bool CFileDataSource::bStepEntry(int32_t key, uint32_t walk) {
  CPhysicalFile& file = File();
  SKeyState& state = m_keys[size_t(key)];
  try {
    // First and last start at a bound the range sets.
    if (walk == kWalkFirst && state.filtered && !state.Lower().empty())
      file.ReadFirstInRange(uint32_t(key), state);
    else if (walk == kWalkLast && state.filtered && !state.Upper().empty())
      file.ReadLastInRange(uint32_t(key), state);
    else
      file.ReadInOrder(uint32_t(key), state, walk);
    return true;
  } catch (const CXException_EOF&) {
    return false;
  }
}

bool CFileDataSource::bInScanRanges(int32_t key, const std::vector<uint8_t>& entry, size_t end) const {
  for (size_t index = 0; index < end; ++index) {
    const SKeyRange& range = *m_pFilterScan->pGetRange(index);
    if (bBetween(key, entry, range.lower, range.upper)) return true;
  }
  return false;
}

bool CFileDataSource::bWalksFilterScan(int32_t key) const {
  return m_pFilterScan && m_scanActive && key == m_filterKey && m_keys[size_t(key)].filtered;
}

bool CFileDataSource::ReadKeyStep(int32_t key, uint32_t walk) {
  const bool ranged = bWalksFilterScan(key);
  if (ranged && (walk == kWalkFirst || walk == kWalkLast) && !bPositionFilterScan(walk, nullptr)) return false;
  if (bStepEntry(key, walk)) return true;
  if (!ranged || walk == kWalkCurrent) return false;
  // The walk goes on into the next range in its direction.
  const bool forward = bForward(walk);
  while (bPositionFilterScan(forward ? kWalkNext : kWalkPrevious, nullptr))
    if (bStepEntry(key, forward ? kWalkFirst : kWalkLast)) return true;
  return false;
}

bool CFileDataSource::bRecordPassesFilter(const CRecordBuffer& record, int32_t walkKey) const {
  if (m_conditionOn && m_condition && !m_condition(record)) return false;
  // The bounds of a filter on another key than the one walked.
  if (m_filterKey < 0 || m_filterKey == walkKey || !m_keys[size_t(m_filterKey)].filtered) return true;
  CPhysicalFile& file = File();
  const CItemDescription& item = *file.pKeyItem(uint32_t(m_filterKey));
  const auto within = [&](const std::vector<uint8_t>& lower, const std::vector<uint8_t>& upper) {
    const auto order = [&](const std::vector<uint8_t>& bound) {
      return file.nCompareKeyWithBytes(item, record, bound.data(), uint32_t(bound.size()));
    };
    return (lower.empty() || order(lower) >= 0) && (upper.empty() || order(upper) <= 0);
  };
  if (!bWalksFilterScan(m_filterKey)) {
    const SKeyState& state = m_keys[size_t(m_filterKey)];
    return within(state.Lower(), state.Upper());
  }
  // Any range of the scan keeps the record, not only the one its own
  // walk stands in.
  for (size_t index = 0; index < m_pFilterScan->nGetRangeCount(); ++index) {
    const SKeyRange& range = *m_pFilterScan->pGetRange(index);
    if (within(range.lower, range.upper)) return true;
  }
  return false;
}

void CFileDataSource::LetInterfaceRun() noexcept {
  if (CDatabaseContext* context = pGetContext()) context->Manager().PumpMessages();
}

bool CFileDataSource::bReadAccepted(int32_t key, uint32_t walk, uint32_t move, bool filtersOn, bool wantRecord) {
  CPhysicalFile& file = File();
  SKeyState& state = m_keys[size_t(key)];
  for (bool passedOver = false;; passedOver = true) {
    // Between the entries it passes over, a long walk lets the user
    // interface run (at most once a second).
    if (passedOver) LetInterfaceRun();
    if (!ReadKeyStep(key, walk)) return false;
    walk = move;
    // A record inside an earlier range of the scan is read there.
    if (filtersOn && bWalksFilterScan(key) && bInScanRanges(key, state.Cursor().key, m_nScanIndex)) continue;
    SRecordHolder held;
    try {
      held.record = file.ReadRecord(state.Cursor().recordNumber, nullptr);
    } catch (const CXException_EOF&) {
      continue;  // an entry without its record is no record of the walk
    }
    if (filtersOn && !bRecordPassesFilter(*held.record, key)) continue;
    CommitRecord(held.record, wantRecord);
    return true;
  }
}

bool CFileDataSource::ReadOnKeyCore(int32_t key, uint32_t walk, int64_t count, uint64_t options) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  SetFound(false);
  SetOut(true);
  if (key < 0 || uint32_t(key) >= file.nKeyCount()) RaiseSourceError(kErrNotAKeyItem, 20, LogicalName());
  if (walk > kWalkCurrent) RaiseSourceError(kErrWalkType, 21, LogicalName());
  SKeyState& state = m_keys[size_t(key)];
  if (walk >= kWalkNext && !state.bPositioned()) {
    RaiseSourceError(kErrKeyNotPositioned, 2, file.pKeyItem(uint32_t(key))->Name(), LogicalName());
  }
  if (m_nBrowseMode == kBrowseDescending) {
    static constexpr uint32_t swapped[] = {kWalkLast, kWalkFirst, kWalkPrevious, kWalkNext, kWalkCurrent};
    walk = swapped[walk];
  }
  const uint32_t move = walk == kWalkFirst || walk == kWalkNext ? kWalkNext : kWalkPrevious;
  if (walk == kWalkFirst || walk == kWalkLast) state.SetPositioned(true);
  const bool wantRecord = (options & kReadRecordItself) != 0;
  std::optional<CIndexReading> reading;
  if (CLocalFile* local = pLocal()) reading.emplace(local->pKeys()->IndexFile());
  if (count == 0) {
    // Count 0 stays on the key's entry: with the record asked, it is read
    // again.
    if (state.Cursor().recordNumber == -1) return false;
    if (wantRecord && !bReadRecord(state.Cursor().recordNumber, options, 0, true)) return false;
    SetOut(false);
    SetFound(true);
    return true;
  }
  for (int64_t n = 0; n < count; ++n) {
    if (!bReadAccepted(key, n == 0 ? walk : move, move, true, wantRecord)) {
      if (options & kReadClearOnEnd) state.Cursor().Invalidate();
      SetOut(true);
      return false;
    }
  }
  // Along a search, only the entries with the searched value are found.
  const bool searching = m_searchActive && walk >= kWalkNext && !state.Searched().empty();
  SetFound(!searching || bMatchesSearch(key));
  return true;
}

bool CFileDataSource::bReadByKey(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  m_currentKey = key;
  return ReadOnKeyCore(key, walk, count, options | kReadClearOnEnd);
}

bool CFileDataSource::bRead(uint32_t walk, int64_t count, uint64_t options) {
  return bReadByKey(pszGetCurrentKeyName(), walk, count, options);
}

bool CFileDataSource::bReadOnKeyNamed(const char16_t* keyName, uint32_t walk, int64_t count, uint64_t options) {
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  return ReadOnKeyCore(key, walk, count, options);
}

bool CFileDataSource::bReadOnKeyRaw(const CItemDescription& key, uint32_t walk, int64_t count, uint64_t options) {
  CFileLock lock(File());
  const int32_t rank = nKeyRank(&key);
  RequireKey(rank, key.Name().c_str());
  return ReadOnKeyCore(rank, walk, count, options);
}

void CFileDataSource::ChangeKey(const char16_t* keyName, uint64_t options) {
  // Without a name, this option asks for the default key, not the current one.
  constexpr uint64_t kToDefaultKey = 0x80000000;
  CPhysicalFile& physical = File();
  CFileLock lock(physical);
  const CSourceItem* fallback = (options & kToDefaultKey) && !(keyName && *keyName) ? pGetDefaultKeyItem() : nullptr;
  const int32_t key = fallback ? nKeyRank(fallback->pGetDescription()) : nResolveKey(keyName);
  RequireKey(key, keyName);
  m_currentKey = key;
  SKeyState& state = m_keys[size_t(key)];
  state.SetPositioned(true);
  const int64_t current = wGetCurrentRecordNumber();
  if (current == -1 || m_out) {
    // A provider keeps the key of its own walks: it hears of the change
    // even with no record current.
    if (pProvider()) physical.RestorePosition(key, &state, current);
    state.Cursor().Invalidate();
    return;
  }
  CLocalFile* file = pLocal();
  if (!file) {
    // A kind without trees finds the record's own entry; a record outside
    // the range leaves the key out.
    try {
      if (physical.RestorePosition(key, &state, current) != current) SetOut(true);
    } catch (const CXException_EOF&) {
      SetOut(true);
    }
    return;
  }
  CLocalFileKeys& keys = *file->pKeys();
  CIndexReading reading(keys.IndexFile());
  const std::vector<uint8_t> value = keys.KeyValue(uint32_t(key), *m_pReadImage);
  int64_t record = -1;
  if (keys.Tree(uint32_t(key)).nSeekEntry(&record, state.Cursor(), value.data(), current) != 1) SetOut(true);
}

bool CFileDataSource::bSkip(const char16_t* keyName, int64_t* count, uint32_t startType) {
  const int64_t wanted = *count;
  *count = 0;
  if (wanted == 0) return true;
  OpenFileLazily(0);
  CFileLock lock(File());
  const int32_t key = nResolveKey(keyName);
  RequireKey(key, keyName);
  m_currentKey = key;
  SKeyState& state = m_keys[size_t(key)];
  // The move starts from the first or last entry when asked, else from the
  // current one (the first on a key never placed).
  const bool fromEnd = startType == kSkipFromFirst || startType == kSkipFromLast;
  const uint32_t start = startType == kSkipFromLast ? kWalkLast : kWalkFirst;
  if ((fromEnd || !state.bPositioned()) && !ReadOnKeyCore(key, start, 1, 0)) return false;
  const uint32_t walk = wanted > 0 ? kWalkNext : kWalkPrevious;
  // Without a condition, a search or bounds on another key, the file
  // passes the entries itself.
  if (!m_conditionOn && !m_searchActive && (m_filterKey < 0 || (m_filterKey == key && !bWalksFilterScan(key))))
    return bSkipEntries(key, walk, wanted > 0 ? wanted : -wanted, count);
  for (int64_t n = 0; n < (wanted > 0 ? wanted : -wanted); ++n) {
    const CKeyCursor before = state.Cursor();
    if (!ReadOnKeyCore(key, walk, 1, kReadRecordItself)) {
      state.Cursor() = before;
      return false;
    }
    ++*count;
  }
  return true;
}

bool CFileDataSource::bSkipEntries(int32_t key, uint32_t walk, int64_t wanted, int64_t* count) {
  CPhysicalFile& file = File();
  SKeyState& state = m_keys[size_t(key)];
  if (m_nBrowseMode == kBrowseDescending) walk = walk == kWalkNext ? kWalkPrevious : kWalkNext;
  SetFound(false);
  bool ended = false;
  try {
    file.SkipRecords(uint32_t(key), state, walk, wanted, count);
  } catch (const CXException_EOF&) {
    ended = true;
  }
  if (*count > 0) {
    SRecordHolder held;
    try {
      held.record = file.ReadRecord(state.Cursor().recordNumber, nullptr);
    } catch (const CXException_EOF&) {
      ended = true;  // an entry without its record ends the walk
    }
    // The record reached becomes the current one, as after any read.
    if (held.record) CommitRecord(held.record, true);
  }
  SetOut(ended);
  SetFound(!ended);
  return !ended;
}

int32_t CFileDataSource::nGetCurrentPosition(const char16_t* keyName, uint32_t precision) {
  CPhysicalFile& physical = File();
  CFileLock lock(physical);
  CLocalFile* file = pLocal();
  const int32_t key = nPlaceKey(keyName);
  if (key < 0) {
    const int64_t record = wGetCurrentRecordNumber();
    if (record < 1) RaiseSourceError(kErrNoCurrentRecord, 6, LogicalName());
    if (!file) return physical.nGetCurrentPosition(-1, SKeyBrowse(), record, precision);
    const int64_t slots = file->llGetLastRecordNumber();
    if (slots < 1) RaiseSourceError(kErrNoCurrentRecord, 6, LogicalName());
    return int32_t((record * 1000 + slots - 1) / slots);
  }
  const SKeyState& state = m_keys[size_t(key)];
  if (!state.bPositioned())
    RaiseSourceError(kErrKeyNotPositioned, 3, physical.pKeyItem(uint32_t(key))->Name(), LogicalName());
  if (!file) return physical.nGetCurrentPosition(key, state, state.Cursor().recordNumber, precision);
  CIndexReading reading(file->pKeys()->IndexFile());
  return file->pKeys()->Tree(uint32_t(key)).nPositionPerMille(state.Cursor(), precision);
}

int64_t CFileDataSource::llPerMilleRecord(int32_t key, uint32_t perMille, uint32_t precision, uint64_t options) {
  CLocalFile* file = pLocal();
  if (!file) {
    // A kind without stored trees places the value itself.
    SKeyBrowse none;
    try {
      return File().SetPosition(key, key >= 0 ? m_keys[size_t(key)] : none,
                                int32_t(std::min<uint32_t>(perMille, 1000)), precision, uint32_t(options));
    } catch (const CXException_EOF&) {
      return -1;
    }
  }
  if (key >= 0) {
    CIndexReading reading(file->pKeys()->IndexFile());
    return file->pKeys()->Tree(uint32_t(key)).llGotoPerMille(m_keys[size_t(key)].Cursor(), perMille, precision);
  }
  // The record at that share of the slots, or the nearest active one;
  // the smallest places lie on the first slot.
  const int64_t slots = file->llGetLastRecordNumber();
  if (slots < 1) return -1;
  const int64_t target = std::max<int64_t>(1, int64_t(perMille) * slots / 1000);
  const int64_t record = nActiveInOrder(*file, target, kWalkCurrent);
  return record < 1 ? nActiveInOrder(*file, target, kWalkPrevious) : record;
}

bool CFileDataSource::bSetPosition(const char16_t* keyName, uint32_t perMille, uint32_t precision,
                                   uint64_t options) {
  CFileLock lock(File());
  SetFound(false);
  const int32_t key = nPlaceKey(keyName);
  const int64_t record = llPerMilleRecord(key, perMille, precision, options);
  if (key >= 0) {
    m_keys[size_t(key)].SetPositioned(record != -1);
    m_currentKey = key;
  }
  if (record < 1 || !bReadRecord(record, options | kReadRecordItself, 0, true)) {
    SetOut(true);
    return false;
  }
  // A kind that places the value itself tells whether the record lies
  // within the key's filter bounds.
  if (!pLocal()) SetFound(File().bCheckRecordItems(uint32_t(key), key >= 0 ? m_keys[size_t(key)] : SKeyBrowse()));
  return true;
}

int32_t CFileDataSource::nPlaceKey(const char16_t* keyName) const {
  if (!keyName || !*keyName) return m_currentKey >= 0 ? m_currentKey : -1;
  const int32_t key = nItemKeyRank(keyName);
  return key >= 0 ? key : -1;
}
