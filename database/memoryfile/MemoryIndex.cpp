/*
 * Keeps record numbers sorted by key images that are rebuilt from the records when needed, so an
 * entry is nothing but a number. Fill sorts a whole list, while nAdd and llSeek search by halves
 * and rely on the entries already being in nCompare's order. That order includes the direction, so
 * both directions share one search. The item is held by reference and must outlive the index.
 */
#include "database/memoryfile/MemoryIndex.h"

#include <algorithm>
#include <utility>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/KeyImages.h"
#include "database/records/KeyComparison.h"
#include "database/records/RecordBuffer.h"

CMemoryIndex::CMemoryIndex(RecordOf recordOf, KeyMemoReader memos, const CItemDescription& item, uint32_t option)
    : m_recordOf(std::move(recordOf)), m_memos(std::move(memos)), m_item(item), m_option(option) {}

void CMemoryIndex::SetDirection(bool descending) {
  if (descending == m_descending) return;
  // Entries 3, 1, 2 become 2, 1, 3: no key is built, and entries with equal keys change places
  // too.
  std::reverse(m_entries.begin(), m_entries.end());
  m_descending = descending;
}

std::vector<uint8_t> CMemoryIndex::KeyOf(int64_t recordNumber) const {
  // One byte at least, so that data() has storage even at key size 0.
  std::vector<uint8_t> key(std::max<uint32_t>(m_item.nGetKeySize(), 1), 0);
  if (const CRecordBuffer* record = m_recordOf(recordNumber))
    BuildCompositeKeyFromRecord(m_item, key.data(), *record, m_memos);
  return key;
}

int CMemoryIndex::nCompare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
  const int order = nCompareKeyValues(m_item, a.data(), b.data());
  return m_descending ? -order : order;
}

int CMemoryIndex::nCompareAt(const std::vector<uint8_t>& key, size_t position) const {
  // The sign is turned because the call compares entry with key, while callers want key against
  // entry.
  return -nCompareRecordToValue(m_entries[position], key.data(), uint32_t(key.size()));
}

int CMemoryIndex::nCompareRecords(int64_t first, int64_t second) const {
  return nCompare(KeyOf(first), KeyOf(second));
}

int CMemoryIndex::nCompareRecordToValue(int64_t recordNumber, const uint8_t* value, uint32_t length) const {
  const std::vector<uint8_t> key = KeyOf(recordNumber);
  std::vector<uint8_t> searched(key.size(), 0);
  if (value) std::copy_n(value, std::min<size_t>(length, key.size()), searched.begin());
  return nCompare(key, searched);
}

void CMemoryIndex::Reserve(size_t more) {
  const size_t needed = m_entries.size() + more;
  if (needed <= m_entries.capacity()) return;
  // Rounds up to a multiple of 64: a need of 65 reserves 128.
  m_entries.reserve((needed + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
}

void CMemoryIndex::Fill(std::vector<int64_t> numbers) {
  // Each key image is built once here, not in every comparison of the sort.
  std::vector<std::pair<std::vector<uint8_t>, int64_t>> keyed;
  keyed.reserve(numbers.size());
  for (int64_t number : numbers) keyed.emplace_back(KeyOf(number), number);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [this](const auto& a, const auto& b) { return nCompare(a.first, b.first) < 0; });
  m_entries.clear();
  Reserve(keyed.size());
  for (const auto& entry : keyed) m_entries.push_back(entry.second);
}

size_t CMemoryIndex::nAdd(int64_t recordNumber) {
  const std::vector<uint8_t> key = KeyOf(recordNumber);
  // With keys 10, 20, 20, 30 a new 20 meets the 20 at position 2, then the 30 at 3, and lands at
  // 3.
  size_t low = 0;
  size_t high = m_entries.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (nCompareAt(key, middle) < 0) high = middle;
    else low = middle + 1;
  }
  InsertAt(low, recordNumber);
  return low;
}

bool CMemoryIndex::bRemove(int64_t recordNumber) {
  const int64_t position = llFind(recordNumber);
  if (position < 0) return false;
  RemoveAt(size_t(position));
  return true;
}

void CMemoryIndex::InsertAt(size_t position, int64_t recordNumber) {
  Reserve(1);
  m_entries.insert(m_entries.begin() + std::ptrdiff_t(position), recordNumber);
}

void CMemoryIndex::RemoveAt(size_t position) { m_entries.erase(m_entries.begin() + std::ptrdiff_t(position)); }

int64_t CMemoryIndex::llFind(int64_t recordNumber) const noexcept {
  // Searched by number, not by key, so an entry is found even after its record's values have
  // changed; the price is a linear scan.
  const auto found = std::find(m_entries.begin(), m_entries.end(), recordNumber);
  return found == m_entries.end() ? -1 : int64_t(found - m_entries.begin());
}

int64_t CMemoryIndex::llSeek(const std::vector<uint8_t>& key, bool last) const {
  // Binary search for the first entry above (last) or not below the key.
  size_t low = 0;
  size_t high = m_entries.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = nCompareAt(key, middle);
    if (last ? order >= 0 : order > 0) low = middle + 1;
    else high = middle;
  }
  // For key 20 in 10, 20, 20, 30 low ends at 3 with last, giving 2, and at 1 without it.
  if (last) return int64_t(low) - 1;
  return low < m_entries.size() ? int64_t(low) : -1;
}
