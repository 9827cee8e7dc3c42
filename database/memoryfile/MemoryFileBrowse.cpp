// Walks over a memory file: in a key item's order through its memory
// index, within the browse's range, and over the active records in record
// order; seeks, relative positions and restored positions.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

// The key image of a value given in stored form and its significant
// bytes; the rest of the image padded with 0xFF when asked.
std::pair<std::vector<uint8_t>, uint32_t> SearchImage(const CItemDescription& item, const uint8_t* value,
                                                      int32_t length, bool padHigh) {
  // The buffer is built 8 bytes longer than the key, then cut to the key's size, or to one byte
  // for a key of size 0, so callers get an image that is never empty. The significant count is
  // capped to that size, so it can be used to slice the image.
  std::vector<uint8_t> key(item.nGetKeySize() + 8, 0);
  const uint32_t significant =
      nBuildKeyFromValue(item, key.data(), value, length, item.nKeyWord(), padHigh ? kKeyPadRest : 0);
  key.resize(std::max<uint32_t>(item.nGetKeySize(), 1));
  return {std::move(key), std::min<uint32_t>(significant, uint32_t(key.size()))};
}

// The order of a key's first bytes against a bound over the bound's length.
int nComparePrefix(const std::vector<uint8_t>& key, const std::vector<uint8_t>& bound) {
  const size_t length = std::min(key.size(), bound.size());
  const int order = std::memcmp(key.data(), bound.data(), length);
  // A key that goes on past the bound counts as equal: 41 42 43 against the bound 41 42 gives 0. A
  // key that ends inside the bound sorts below it.
  return order != 0 ? order : (key.size() < bound.size() ? -1 : 0);
}

}  // namespace

void CMemoryFile::FilterEx(const CItemDescription& item, SKeyBrowse& browse, const uint8_t* lower,
                           int32_t lowerLength, const uint8_t* upper, int32_t upperLength) {
  CFileLock lock(*this);
  const auto image = [&](const uint8_t* value, int32_t length) {
    // A null value yields an empty bound, which the range tests read as open on that side. Other
    // values are cut to their significant bytes, so that a partial bound is compared as a prefix
    // and not with its zero padding.
    if (!value) return std::vector<uint8_t>();
    auto [key, significant] = SearchImage(item, value, length, false);
    key.resize(significant);
    return key;
  };
  std::vector<uint8_t> low = image(lower, lowerLength), high = image(upper, upperLength);
  // The bounds come in value order, but the range is kept in the order of the key images. A
  // descending key therefore swaps them, so that Lower() is the bound a walk from the first entry
  // meets first.
  if (item.nKeyWord() & kKeyDescending) std::swap(low, high);
  browse.SetRange(std::move(low), std::move(high));
  browse.filtered = true;
}

bool CMemoryFile::bKeyWithin(uint32_t, const std::vector<uint8_t>& entry, const std::vector<uint8_t>& lower,
                             const std::vector<uint8_t>& upper) const {
  // Both bounds are inclusive and match by prefix: with the upper bound 41 42, the entry 41 42 FF
  // is still inside and 41 43 is outside.
  return (lower.empty() || nComparePrefix(entry, lower) >= 0) && (upper.empty() || nComparePrefix(entry, upper) <= 0);
}

int CMemoryFile::nCompareKeyWithBytes(const CItemDescription& item, const CRecordBuffer& record, const uint8_t* bytes,
                                      uint32_t length) {
  CFileLock lock(*this);
  std::vector<uint8_t> image(std::max<uint32_t>(item.nGetKeySize(), 1), 0);
  BuildCompositeKeyFromRecord(item, image.data(), record);
  return nComparePrefix(image, std::vector<uint8_t>(bytes, bytes + length));
}

// Works only from the key copied into the cursor, so the index is not consulted. An empty searched
// value matches whatever the entry holds, and an unfiltered browse is always in range.
void CMemoryFile::CheckRecordItems(uint32_t, const SKeyBrowse& browse, bool* value, bool* range) {
  CFileLock lock(*this);
  const std::vector<uint8_t>& entry = browse.Cursor().key;
  const std::vector<uint8_t>& searched = browse.Searched();
  *value = entry.size() >= searched.size() && std::equal(searched.begin(), searched.end(), entry.begin());
  *range = !browse.filtered || bKeyWithin(0, entry, browse.Lower(), browse.Upper());
}

// The position must already be a valid one, as llEntry is called on it unchecked here; callers
// test it against nCount() first.
bool CMemoryFile::bWithinRange(const CMemoryIndex& index, const SKeyBrowse& browse, size_t position) const {
  return !browse.filtered || bKeyWithin(0, index.KeyOf(index.llEntry(position)), browse.Lower(), browse.Upper());
}

int64_t CMemoryFile::llStepIntoRange(const CMemoryIndex& index, const SKeyBrowse& browse, int64_t position,
                                     bool forward) const {
  // Only the bound on the side the walk comes from is tested; the far one is left to llPlaceAt.
  // With keys 3, 5, 8, 9 and the range 5 to 8, a forward seek that lands on 3 moves on to 5, while
  // one that lands on 9 stays there and ends as end of file. A position of -1 is passed through
  // unchanged.
  const std::vector<uint8_t>& bound = forward ? browse.Lower() : browse.Upper();
  if (!browse.filtered || bound.empty()) return position;
  const auto before = [&](int64_t at) {
    const int order = nComparePrefix(index.KeyOf(index.llEntry(size_t(at))), bound);
    return forward ? order < 0 : order > 0;
  };
  while (position >= 0 && size_t(position) < index.nCount() && before(position)) position += forward ? 1 : -1;
  return position;
}

int64_t CMemoryFile::llPlaceAt(CMemoryIndex& index, SKeyBrowse& browse, int64_t position) {
  // The test comes before the cursor is touched, so a failed placement leaves the browse on its
  // former entry.
  if (position < 0 || size_t(position) >= index.nCount() || !bWithinRange(index, browse, size_t(position)))
    throw CXException_EOF();
  return llPutCursor(index, browse, size_t(position));
}

int64_t CMemoryFile::llPutCursor(const CMemoryIndex& index, SKeyBrowse& browse, size_t position) const {
  CKeyCursor& cursor = browse.Cursor();
  cursor.recordNumber = index.llEntry(position);
  cursor.pagePosition = int64_t(position);
  // The key is kept along with the position, so that a later step can find its place even when the
  // record has left the index. No range test is made here: llPlaceAt makes it first, and
  // SetPosition goes without.
  cursor.key = index.KeyOf(cursor.recordNumber);
  cursor.positioned = true;
  return cursor.recordNumber;
}

bool CMemoryFile::bIndexStep(CMemoryIndex& index, SKeyBrowse& browse, uint32_t direction) {
  const CKeyCursor& cursor = browse.Cursor();
  int64_t position = -1;
  if (direction == kStepFirst || direction == kStepLast) {
    const bool last = direction == kStepLast;
    const std::vector<uint8_t>& bound = last ? browse.Upper() : browse.Lower();
    if (!browse.filtered || bound.empty()) {
      // For an empty index, last gives -1 and first gives 0; both fail the test against nCount()
      // below.
      position = last ? int64_t(index.nCount()) - 1 : 0;
    } else {
      // The bound's significant bytes, the rest of the image reached
      // with zeros (first) or 0xFF (last).
      std::vector<uint8_t> image(index.KeyOf(0).size(), last ? 0xFF : 0x00);
      // With a four-byte key, the upper bound 41 42 becomes 41 42 FF FF, so the seek reaches the
      // last entry that starts with 41 42 and not just an entry equal to the bare bound.
      std::copy_n(bound.begin(), std::min(bound.size(), image.size()), image.begin());
      position = index.llSeek(image, last);
    }
  } else {
    if (!cursor.positioned) return false;
    int64_t at = cursor.pagePosition;
    // The stored position is only a hint, since entries added or removed since then shift the
    // others. It holds if the same record still stands there; otherwise the record is looked up
    // again by number.
    if (at < 0 || size_t(at) >= index.nCount() || index.llEntry(size_t(at)) != cursor.recordNumber)
      at = index.llFind(cursor.recordNumber);
    // When the record is gone, at is -1 and a current step fails. Next and previous go by the key:
    // with cursor key 5 and entries 3 and 8 left, next takes the last entry not above 5 (position
    // 0) plus one, giving 8, and previous takes the first not below 5 (position 1) minus one,
    // giving 3.
    if (direction == kStepCurrent) position = at;
    else if (at >= 0) position = direction == kStepNext ? at + 1 : at - 1;
    // The record left the index: the step starts from its key.
    else if (direction == kStepNext) position = index.llSeek(cursor.key, true) + 1;
    else if (const int64_t above = index.llSeek(cursor.key, false); above >= 0) position = above - 1;
    else position = int64_t(index.nCount()) - 1;
  }
  // This makes the same test as llPlaceAt, so that running off the end is answered with false and
  // not with an exception.
  if (position < 0 || size_t(position) >= index.nCount() || !bWithinRange(index, browse, size_t(position)))
    return false;
  llPlaceAt(index, browse, position);
  return true;
}

int64_t CMemoryFile::ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) {
  CFileLock lock(*this);
  // The direction is state of the shared index, and RemoveDuplicates may have left it descending,
  // so each read sets it again. Building a missing index may also wait for the fill, with the lock
  // given up meanwhile.
  CMemoryIndex& index = IndexForRead(KeyItem(key), false);
  if (!bIndexStep(index, browse, direction)) throw CXException_EOF();
  return browse.Cursor().recordNumber;
}

void CMemoryFile::ReadFirstInRange(uint32_t key, SKeyBrowse& browse) { ReadInOrder(key, browse, kStepFirst); }

void CMemoryFile::ReadLastInRange(uint32_t key, SKeyBrowse& browse) { ReadInOrder(key, browse, kStepLast); }

int64_t CMemoryFile::SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                                 int64_t* skipped) {
  CFileLock lock(*this);
  CMemoryIndex& index = IndexForRead(KeyItem(key), false);
  // The counter is raised after each step made, so when end of file is thrown it tells how many
  // succeeded, and the browse stays on the last entry reached. A count of 0 returns the cursor's
  // record without moving.
  if (skipped) *skipped = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (!bIndexStep(index, browse, direction)) throw CXException_EOF();
    if (skipped) ++*skipped;
  }
  return browse.Cursor().recordNumber;
}

void CMemoryFile::ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length, uint32_t options,
                           std::vector<uint8_t>* compared) {
  CFileLock lock(*this);
  const CItemDescription& item = KeyItem(key);
  CMemoryIndex& index = IndexForRead(item, false);
  const bool forward = (options & kSeekForward) != 0;
  // A forward seek pads the image with zeros and looks for the first entry not below it; a
  // backward seek pads with 0xFF and looks for the last entry not above it. A partial value thus
  // lands at the near end of the entries that share its prefix.
  auto [image, significant] = SearchImage(item, value, length, !forward);
  if (compared) compared->assign(image.begin(), image.begin() + significant);
  // The searched value is stored before the placement, so it stays set even if the seek ends in
  // end of file. Landing on an entry does not mean a match; CheckRecordItems compares the two.
  browse.SetSearched(std::vector<uint8_t>(image.begin(), image.begin() + significant), (options & kSeekGeneric) != 0);
  llPlaceAt(index, browse, llStepIntoRange(index, browse, index.llSeek(image, !forward), forward));
}

int64_t CMemoryFile::ReadInOrder(int64_t current, uint32_t direction) {
  CFileLock lock(*this);
  // The last record is known once the fill has ended.
  if (direction == kStepLast) CompleteFill();
  int64_t number = direction == kStepFirst ? 1
                   : direction == kStepLast ? int64_t(m_records.size())
                   : direction == kStepNext ? current + 1
                   : direction == kStepPrevious ? current - 1
                                                : current;
  const int64_t step = (direction == kStepLast || direction == kStepPrevious) ? -1 : 1;
  for (uint32_t turn = 1;; ++turn) {
    // The size is read again at each turn and number is kept across the waits, so the scan goes on
    // at the first record added since. Empty entries and inactive records are passed over.
    for (; number >= 1 && number <= int64_t(m_records.size()); number += step) {
      const CRecordBuffer* record = m_records[size_t(number - 1)];
      if (record && record->bIsActive()) return number;
    }
    // Forward, the records the filler adds still come.
    if (step < 0 || number < 1) throw CXException_EOF();
    if (!m_filling) RaiseEndOfFill();
    WaitForFill(turn);
  }
}

int64_t CMemoryFile::RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) {
  CFileLock lock(*this);
  if (key >= 0 && browse) {
    CMemoryIndex& index = IndexForRead(KeyItem(uint32_t(key)), false);
    // The saved entry, else where its key would be, then on to the range.
    const int64_t at = index.llFind(saved);
    // The fallback relies on the browse still holding the key of its last entry. The move is
    // always forward, so a place past the upper bound ends in end of file.
    const int64_t from = at >= 0 ? at : index.llSeek(browse->Cursor().key, false);
    return llPlaceAt(index, *browse, llStepIntoRange(index, *browse, from, true));
  }
  const int64_t count = int64_t(m_records.size());
  const auto active = [&](int64_t number) {
    const CRecordBuffer* record = pRecord(number);
    return record && record->bIsActive();
  };
  // The nearest active record at or after the saved one wins, then the nearest before it: if 5 was
  // saved and 5 and 6 are deleted, 7 is returned, or 4 when nothing active follows.
  for (int64_t number = std::max<int64_t>(saved, 1); number <= count; ++number)
    if (active(number)) return number;
  for (int64_t number = std::min(saved, count); number >= 1; --number)
    if (active(number)) return number;
  throw CXException_EOF();
}

int32_t CMemoryFile::nGetCurrentPosition(int32_t key, const SKeyBrowse& browse, int64_t recordNumber, uint32_t) {
  CFileLock lock(*this);
  if (key < 0) {
    const int64_t count = nGetRecordCount(0x08);
    // An empty file stands at its start.
    if (count == 0) return 0;
    // Rounded up, so the first record never shows as 0: record 1 of 3 gives (1000 + 2) / 3 = 334,
    // and record 3 gives 1000.
    return int32_t((recordNumber * 1000 + count - 1) / count);
  }
  CMemoryIndex& index = IndexForRead(KeyItem(uint32_t(key)), false);
  const uint64_t count = index.nCount();
  if (count == 0) return -1;
  int64_t position = browse.Cursor().pagePosition;
  if (position < 0 || uint64_t(position) >= count || index.llEntry(size_t(position)) != browse.Cursor().recordNumber)
    position = std::max<int64_t>(index.llFind(browse.Cursor().recordNumber), 0);
  // This is (position + 1) × 1000 / count rounded up: with 4 entries, position 0 gives 250 and
  // position 3 gives 1000. An entry no longer in the index is reported as the first.
  return int32_t((uint64_t(position) * 1000 + count + 999) / count);
}

int64_t CMemoryFile::SetPosition(int32_t key, SKeyBrowse& browse, int32_t perMille, uint32_t, uint32_t) {
  CFileLock lock(*this);
  // Values outside 1 to 1000 stand at the nearest end.
  const int64_t value = std::clamp(perMille, 1, 1000);
  if (key >= 0) {
    CMemoryIndex& index = IndexForRead(KeyItem(uint32_t(key)), false);
    const uint64_t count = index.nCount();
    if (count == 0) throw CXException_EOF();
    // The entry at the place, inside the range or not: the record check
    // tells the data source.
    return llPutCursor(index, browse, size_t(uint32_t(count * uint64_t(value - 1) / 1000)));
  }
  const int64_t count = nGetRecordCount(0x08);
  // The count takes in records of every state, so the target may be an inactive one: 500 of 8
  // records gives record 4, and the loops below look for an active record from there on, then
  // before it.
  int64_t target = std::min<int64_t>(count * value / 1000, int64_t(m_records.size()));
  if (target <= 0) throw CXException_EOF();
  for (int64_t number = target; number <= int64_t(m_records.size()); ++number)
    if (pRecord(number) && pRecord(number)->bIsActive()) return number;
  for (int64_t number = target - 1; number >= 1; --number)
    if (pRecord(number) && pRecord(number)->bIsActive()) return number;
  throw CXException_EOF();
}
