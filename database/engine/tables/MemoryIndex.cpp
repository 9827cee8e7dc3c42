/*
 * Keeps record numbers in key order without storing the keys: each comparison reads the record
 * again through the owner. Sort builds the order, nInsert and Remove find their place in it
 * through bFind, and nRead walks it with a cursor held by the caller. The bisection relies on the
 * records still having the keys they were placed by, so a record is best removed before its key
 * changes.
 */
#include "database/engine/tables/MemoryIndex.h"

#include <algorithm>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/KeyComparison.h"
#include "database/records/RecordBuffer.h"

std::vector<uint8_t> CMemoryIndex::KeyOf(int64_t record) const {
  CRecordBuffer* buffer = m_owner.ReadRecord(record, nullptr);
  const uint8_t* value = buffer->pGetItemValue(m_key, 0);
  // The key is copied out before the buffer it was read from is released.
  std::vector<uint8_t> key(value, value + m_key.nItemSize());
  buffer->Release();
  return key;
}

int CMemoryIndex::nCompareRecords(int64_t first, int64_t second) const {
  const std::vector<uint8_t> a = KeyOf(first);
  const std::vector<uint8_t> b = KeyOf(second);
  return Directed(nCompareKeyValues(m_key, a.data(), b.data()));
}

int CMemoryIndex::nCompareRecordToValue(int64_t record, const uint8_t* value) const {
  const std::vector<uint8_t> key = KeyOf(record);
  return Directed(nCompareKeyValues(m_key, key.data(), value));
}

void CMemoryIndex::Sort(const int64_t* records, size_t count) {
  // Each key is read once up front, instead of two record reads in every comparison of the sort.
  std::vector<std::pair<std::vector<uint8_t>, int64_t>> keyed;
  keyed.reserve(count);
  for (size_t i = 0; i < count; ++i) keyed.emplace_back(KeyOf(records[i]), records[i]);
  std::stable_sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) {
    return Directed(nCompareKeyValues(m_key, a.first.data(), b.first.data())) < 0;
  });
  m_records.clear();
  for (const auto& [key, record] : keyed) m_records.push_back(record);
}

bool CMemoryIndex::bFind(const uint8_t* value, uint32_t flags, int64_t* position) const {
  const bool last = (flags & kFindLast) != 0;
  size_t low = 0, high = m_records.size();
  bool found = false;
  while (low < high) {  // the first entry above (last) or not below (first) the key
    const size_t middle = low + (high - low) / 2;
    // The order is already negated for a descending index, so below 0 means "stands before" in
    // both directions. If an equal entry exists, the search is bound to probe one, so found is
    // reliable.
    const int order = nCompareRecordToValue(m_records[middle], value);
    if (order == 0) found = true;
    if (order < 0 || (last && order == 0))
      low = middle + 1;
    else
      high = middle;
  }
  // With keys 10 20 20 30 and the value 20, the plain search gives 1, kFindLast gives 2, and both
  // flags together give 3.
  if (flags & kFindInsertion) {
    *position = int64_t(low);
    return found;
  }
  // The position is left unwritten when nothing matches.
  if (!found) return false;
  *position = int64_t(last ? low - 1 : low);
  return true;
}

int64_t CMemoryIndex::nInsert(int64_t record) {
  // The key comes from the file, so the record must be readable there before it is inserted.
  const std::vector<uint8_t> key = KeyOf(record);
  int64_t position = 0;
  bFind(key.data(), kFindInsertion | kFindLast, &position);
  m_records.insert(m_records.begin() + position, record);
  return position;
}

void CMemoryIndex::Remove(int64_t record) {
  const std::vector<uint8_t> key = KeyOf(record);
  int64_t position = 0;
  if (bFind(key.data(), 0, &position)) {
    // Several records may share the key, so the run of equals is searched for this very number.
    for (size_t at = size_t(position); at < m_records.size() && nCompareRecordToValue(m_records[at], key.data()) == 0;
         ++at) {
      if (m_records[at] != record) continue;
      m_records.erase(m_records.begin() + int64_t(at));
      return;
    }
  }
  // Reached when the record is not among the entries of its present key, for instance because the
  // key changed; it is then sought by number. An absent record changes nothing.
  const auto stray = std::find(m_records.begin(), m_records.end(), record);
  if (stray != m_records.end()) m_records.erase(stray);
}

int64_t CMemoryIndex::nRead(int32_t kind, int64_t* cursor) const {
  const int64_t count = int64_t(m_records.size());
  int64_t position = -1;
  switch (kind) {
    case kReadFirst: position = 0; break;
    case kReadLast: position = count - 1; break;
    case kReadNext: position = *cursor + 1; break;
    case kReadPrevious: position = *cursor - 1; break;
    case kReadCurrent: position = *cursor; break;
    default: return -1;
  }
  // This also covers an empty index, where first gives 0 and last gives -1. The cursor moves only
  // on success, so a read past an end leaves it on its entry.
  if (position < 0 || position >= count) return -1;
  *cursor = position;
  return m_records[size_t(position)];
}
