// Walking a local file: in the order of a key, kept inside the range of
// its walk, or in the order of the record numbers over the active records;
// moving over a count of entries; seeking a value; coming back to a saved
// position. A walk that finds no record raises CXException_EOF.
#include <algorithm>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

bool bForwardStep(uint32_t direction) noexcept { return direction == kStepFirst || direction == kStepNext; }

}  // namespace

bool CLocalFile::bKeyWithin(uint32_t key, const std::vector<uint8_t>& entry, const std::vector<uint8_t>& lower,
                            const std::vector<uint8_t>& upper) const {
  const CIndexTree& tree = m_keys->Tree(key);
  auto order = [&](const std::vector<uint8_t>& bound) {
    return tree.nCompare(entry.data(), bound.data(), uint32_t(std::min(bound.size(), entry.size())));
  };
  return (lower.empty() || order(lower) >= 0) && (upper.empty() || order(upper) <= 0);
}

bool CLocalFile::RangeRead(uint32_t key, SKeyBrowse& browse, bool last) {
  return RangeReadFrom(key, browse.Cursor(), last ? browse.Upper() : browse.Lower(), last);
}

bool CLocalFile::RangeReadFrom(uint32_t key, CKeyCursor& cursor, const std::vector<uint8_t>& bound, bool last) {
  CFileLock lock(*this);
  CIndexTree& tree = m_keys->Tree(key);
  int64_t record = -1;
  if (bound.empty()) return tree.bReadFirstLast(&record, &cursor, last);
  record = SeekKey(key, cursor, bound.data(), int32_t(bound.size()), false, false, !last, kSearchEqual);
  if (record == -1 && !tree.bReadFirstLast(&record, &cursor, last)) return false;
  // The seek may stop one entry short of or past the bound: settle on the
  // outermost entry inside it.
  const uint32_t inward = last ? 2 : 1, outward = last ? 1 : 2;
  auto outside = [&](const std::vector<uint8_t>& entry) {
    const int order = tree.nCompare(entry.data(), bound.data(), uint32_t(std::min(bound.size(), entry.size())));
    return last ? order > 0 : order < 0;
  };
  while (outside(cursor.key))
    if (tree.nMove(&record, cursor, inward, 1, false, nullptr) != 1 || record == -1) return false;
  for (;;) {
    CKeyCursor probe = cursor;
    if (tree.nMove(&record, probe, outward, 1, false, nullptr) != 1 || record == -1 || outside(probe.key)) break;
    cursor = probe;
  }
  return true;
}

int CLocalFile::nKeyOrderStep(uint32_t key, SKeyBrowse& browse, uint32_t direction) {
  CFileLock lock(*this);
  CIndexTree& tree = m_keys->Tree(key);
  if (direction == kStepFirst || direction == kStepLast) {
    const bool last = direction == kStepLast;
    int64_t record = -1;
    if (!(browse.filtered ? RangeRead(key, browse, last) : tree.bReadFirstLast(&record, &browse.Cursor(), last)))
      return 0;
  } else if (direction != kStepCurrent) {
    int64_t record = -1;
    if (tree.nMove(&record, browse.Cursor(), direction == kStepNext ? 1 : 2, 1, false, nullptr) != 1 || record == -1)
      return 0;
  }
  return browse.Cursor().recordNumber != -1 && bInRange(key, browse) ? 1 : 0;
}

bool CLocalFile::bInRange(uint32_t key, const SKeyBrowse& browse) {
  bool value = false, range = false;
  CheckRecordItems(key, browse, &value, &range);
  return range;
}

void CLocalFile::CheckRecordItems(uint32_t key, const SKeyBrowse& browse, bool* value, bool* range) {
  CFileLock lock(*this);
  RequireKeyRank(key);
  const std::vector<uint8_t>& entry = browse.Cursor().key;
  const std::vector<uint8_t>& searched = browse.Searched();
  *value = entry.size() >= searched.size() &&
           m_keys->Tree(key).nCompare(entry.data(), searched.data(), uint32_t(searched.size())) == 0;
  *range = !browse.filtered || bKeyWithin(key, entry, browse.Lower(), browse.Upper());
}

int64_t CLocalFile::ReadInOrder(uint32_t key, SKeyBrowse& browse, uint32_t direction) {
  CFileLock lock(*this);
  RequireKeyRank(key);
  CIndexReading reading(m_keys->IndexFile());
  if (nKeyOrderStep(key, browse, direction) != 1) throw CXException_EOF();
  return browse.Cursor().recordNumber;
}

void CLocalFile::ReadFirstInRange(uint32_t key, SKeyBrowse& browse) { ReadBound(key, browse, false); }

void CLocalFile::ReadLastInRange(uint32_t key, SKeyBrowse& browse) { ReadBound(key, browse, true); }

void CLocalFile::ReadBound(uint32_t key, SKeyBrowse& browse, bool last) {
  CFileLock lock(*this);
  RequireKeyRank(key);
  CIndexReading reading(m_keys->IndexFile());
  if (!RangeRead(key, browse, last) || browse.Cursor().recordNumber == -1 || !bInRange(key, browse))
    throw CXException_EOF();
}

int64_t CLocalFile::SkipRecords(uint32_t key, SKeyBrowse& browse, uint32_t direction, int64_t count,
                                int64_t* skipped) {
  CFileLock lock(*this);
  RequireKeyRank(key);
  if (skipped) *skipped = 0;
  CIndexReading reading(m_keys->IndexFile());
  for (int64_t n = 0; n < count; ++n) {
    const CKeyCursor before = browse.Cursor();
    if (nKeyOrderStep(key, browse, direction) != 1) {
      browse.Cursor() = before;
      throw CXException_EOF();
    }
    if (skipped) ++*skipped;
  }
  return browse.Cursor().recordNumber;
}

void CLocalFile::ReadSeek(uint32_t key, SKeyBrowse& browse, const uint8_t* value, int32_t length, uint32_t options,
                          std::vector<uint8_t>* compared) {
  CFileLock lock(*this);
  RequireKeyRank(key);
  const CItemDescription& item = m_keys->Item(key);
  CIndexTree& tree = m_keys->Tree(key);
  // Exact: the whole key image; generic: the value's own bytes.
  std::vector<uint8_t> probe;
  const uint32_t significant = BuildSearchKey(item, value, length, probe);
  const uint32_t keySize = item.nGetKeySize();
  const uint32_t size = std::min(options & kSeekGeneric ? significant : keySize, keySize);
  probe.resize(std::max<uint32_t>(size, 1));
  std::vector<uint8_t> start(probe.begin(), probe.begin() + size);
  if (compared) *compared = start;
  const bool forward = (options & kSeekForward) != 0;
  CIndexReading reading(m_keys->IndexFile());
  // The walk starts at the first entry (or last, backwards) that does not
  // come before the value, and not before the range's own bound either.
  const std::vector<uint8_t>& own = forward ? browse.Lower() : browse.Upper();
  if (browse.filtered && !own.empty()) {
    // Compared as a whole key: a collated key may read the whole text.
    std::vector<uint8_t> whole(start);
    whole.resize(std::max<size_t>(whole.size(), tree.nEntryKeyLength()));
    const int order = tree.nCompare(whole.data(), own.data(), uint32_t(std::min(start.size(), own.size())));
    if (forward ? order < 0 : order > 0) start = own;
  }
  if (!RangeReadFrom(key, browse.Cursor(), start, !forward) || browse.Cursor().recordNumber == -1)
    throw CXException_EOF();
}

int64_t CLocalFile::llGetLastRecordNumber() {
  CFileLock lock(*this);
  RequireOpen();
  return m_dataFile->nSlotCount();
}

int64_t CLocalFile::nSequentialStep(int64_t current, uint32_t direction) {
  const int64_t slots = llGetLastRecordNumber();
  switch (direction) {
    case kStepFirst:
      return slots > 0 ? 1 : -1;
    case kStepLast:
      return slots > 0 ? slots : -1;
    case kStepNext:
      return current >= slots ? -1 : std::max<int64_t>(current, 0) + 1;
    case kStepPrevious:
      return current <= 1 ? -1 : std::min(current - 1, slots);
    default:
      return current;
  }
}

int64_t CLocalFile::ReadInOrder(int64_t current, uint32_t direction) {
  CFileLock lock(*this);
  RequireOpen();
  for (int64_t record = nSequentialStep(current, direction);; record = nSequentialStep(record, direction)) {
    if (record < 1 || record > llGetLastRecordNumber()) throw CXException_EOF();
    if (m_dataFile->nRecordState(record) == kStateActive) return record;
    // A walk that starts on the current record goes on forward.
    direction = bForwardStep(direction) || direction == kStepCurrent ? kStepNext : kStepPrevious;
  }
}

void CLocalFile::RequireKeyRank(uint32_t key) const {
  RequireOpen();
  if (!m_keys || !m_keys->bHasKeys() || key >= m_keys->nKeyCount()) RaiseNotAKey(u"");
}

int64_t CLocalFile::RestorePosition(int32_t key, SKeyBrowse* browse, int64_t saved) {
  CFileLock lock(*this);
  RequireOpen();
  int64_t record = -1;
  if (key >= 0 && browse && browse->Cursor().pagePosition != -1) {
    // The saved entry, or the one that took its place.
    RequireKeyRank(uint32_t(key));
    CIndexReading reading(m_keys->IndexFile());
    m_keys->Tree(uint32_t(key)).nRefind(&record, browse->Cursor());
    if (record != -1 && !bInRange(uint32_t(key), *browse)) record = -1;
  } else if (saved >= 1) {
    // The saved record, or the nearest active one after it, else before.
    record = m_dataFile->nNearestActive(saved);
  }
  if (record == -1) throw CXException_EOF();
  return record;
}
