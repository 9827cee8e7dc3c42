/*
 * Keeps distinct non-null values for membership tests. A value's bytes choose a bucket, whose
 * chain is searched with the machine's equality; with a collation comparer there is a single
 * chain. Entries are addressed by 1-based index rather than by pointer, so that 0 can end a chain
 * and the links survive a resize of the array. Inserting takes an entry from the free list and
 * grows the tables when that list is empty.
 */
#include "sql/tree/predicates/SqlValueSet.h"

#include <cstring>
#include <iterator>

#include "sql/library/ValueOperations.h"
#include "sql/tree/nodes/SqlCollationCompare.h"

namespace sql {
namespace {

constexpr uint32_t kSizes[] = {17,       53,        97,        193,       389,       769,       1543,     3079,
                               6151,     12289,     24593,     49157,     98317,     196613,    393241,   786433,
                               1572869,  3145739,   6291469,   12582917,  25165843,  50331653,  100663319, 201326611,
                               402653189, 805306457, 1610612741, 3221225473u, 4294967291u};
constexpr int32_t kLastSize = static_cast<int32_t>(std::size(kSizes)) - 1;
// At most 65 whole words and one single byte enter the hash; longer values that differ after that
// share a bucket.
constexpr uint32_t kHashedBytes = 261;

// The sum of the first bytes of the value's content as little-endian 32-bit
// words, then the bytes left over one by one.
uint32_t nHashOf(const CTypedValue& value) {
  uint32_t size = 0;
  if (value.nGetContentSize(&size) != 0 || size == 0) return 0;
  std::vector<uint8_t> bytes(size);
  if (value.nCopyContent(bytes.data()) != 0) return 0;
  const uint32_t hashed = size < kHashedBytes ? size : kHashedBytes;
  uint32_t hash = 0, i = 0;
  // The six bytes 01 00 00 00 02 03 give 1 + 2 + 3 = 6 on a little-endian machine.
  for (; i + 4 <= hashed; i += 4) {
    uint32_t word = 0;
    std::memcpy(&word, &bytes[i], sizeof word);
    hash += word;
  }
  for (; i < hashed; ++i) hash += bytes[i];
  return hash;
}

bool bSqlEqual(const CTypedValue& a, const CTypedValue& b) {
  CTypedValue answer;
  // A comparison that fails counts as not equal.
  if (nSqlEqualValue(a, b, answer) >= kResultFirstFailure) return false;
  int32_t truth = 0;
  std::memcpy(&truth, answer.pData(), sizeof truth);
  return truth != 0;
}

}  // namespace

CSqlValueSet::CSqlValueSet(size_t count, ICollationComparer* comparer) : m_comparer(comparer) { Grow(count); }

bool CSqlValueSet::bEqual(const CTypedValue& a, const CTypedValue& b) const {
  if (!m_comparer) return bSqlEqual(a, b);
  bool bSame = false;
  return nComparerEqual(*m_comparer, a, b, &bSame) == 0 && bSame;
}

void CSqlValueSet::Grow(size_t count) {
  // Moves on by at least one size at each call. Past the last size nothing changes, and bInsert
  // sees the free list still empty.
  int32_t index = m_sizeIndex + 1;
  while (index < kLastSize && (kSizes[index] + 1) / 2 < count) ++index;
  if (index > kLastSize) return;
  m_sizeIndex = index;
  const size_t capacity = kSizes[index] / 2;  // so 53 buckets hold 26 values
  const size_t old = m_entries.size();
  m_entries.resize(capacity);
  // Runs downwards so that the lowest new index ends up as the free head: the first 8 entries
  // chain as 1, 2, up to 8, then 0.
  for (size_t i = capacity; i-- > old;) {  // new entries chained as free
    m_entries[i].previous = -1;
    m_entries[i].next = m_freeHead;
    m_freeHead = static_cast<int32_t>(i + 1);
  }
  // The bucket of a value depends on the number of buckets, so each stored value is linked anew.
  m_buckets.assign(kSizes[index], 0);
  for (size_t i = 0; i < old; ++i)
    if (m_entries[i].value) Link(static_cast<int32_t>(i + 1));
}

// Texts equal under a collation can differ in their bytes, so a byte hash could part them.
uint32_t CSqlValueSet::nBucketOf(const CTypedValue& value) const {
  return m_comparer ? 0 : nHashOf(value) % nBucketCount();
}

void CSqlValueSet::Link(int32_t index) {
  Entry& entry = m_entries[static_cast<size_t>(index) - 1];
  int32_t& head = m_buckets[nBucketOf(*entry.value)];
  entry.previous = 0;
  entry.next = head;
  if (head) m_entries[static_cast<size_t>(head) - 1].previous = index;
  head = index;
}

bool CSqlValueSet::bContains(const CTypedValue& value) const {
  // The test for empty buckets also keeps nBucketOf from dividing by zero.
  if (value.bIsNull() || m_buckets.empty()) return false;
  for (int32_t i = m_buckets[nBucketOf(value)]; i != 0; i = m_entries[static_cast<size_t>(i) - 1].next)
    if (bEqual(*m_entries[static_cast<size_t>(i) - 1].value, value)) return true;
  return false;
}

bool CSqlValueSet::bInsert(const CTypedValue& value) {
  if (value.bIsNull() || bContains(value)) return false;
  if (m_freeHead == 0) Grow(m_count + 1);
  if (m_freeHead == 0) return false;  // the largest size is full
  const int32_t index = m_freeHead;
  // Taken after Grow, whose resize may move the entries.
  Entry& entry = m_entries[static_cast<size_t>(index) - 1];
  // Must precede Link, which overwrites next with the chain's link.
  m_freeHead = entry.next;
  entry.value = std::make_unique<CTypedValue>(value);
  Link(index);
  ++m_count;
  return true;
}

}  // namespace sql
