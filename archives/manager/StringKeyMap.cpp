/*
 * Keeps archive pointers by name in buckets, with one shared cursor that finding, inserting,
 * removing and walking all move. A successful search during a pFirst and pNext walk therefore
 * changes where the walk goes on. The map holds plain pointers: removing an entry drops the
 * pointer and deletes no archive.
 */
#include "archives/manager/StringKeyMap.h"

#include "common/text/TextCompare.h"

namespace archives {

namespace {

constexpr uint32_t kCaseAndAccentsIgnored = 3;

}  // namespace

uint32_t CStringKeyMap::nBucketOf(const std::u16string& name) {
  uint32_t sum = 0;
  for (char16_t c : name) sum += c;
  return sum % kBucketCount;
}

bool CStringKeyMap::bHStrEqualNoCase(const std::u16string& key, const std::u16string& name) {
  if (key.empty()) return name.empty();
  return nCompareText(key.c_str(), name.c_str(), kCaseAndAccentsIgnored) == 0;
}

void CStringKeyMap::SetCurrent(uint32_t bucket, Bucket::iterator at) {
  m_hasCurrent = true;
  m_currentBucket = bucket;
  m_current = at;
}

bool CStringKeyMap::bFind(const std::u16string& name, CArchiveBase** value) {
  *value = nullptr;
  // Every bucket is searched, because nBucketOf adds up raw character codes while the comparison
  // ignores case: "a" (97) and "A" (65) are equal names with different sums.
  for (uint32_t b = 0; b < kBucketCount; ++b)
    for (auto it = m_buckets[b].begin(); it != m_buckets[b].end(); ++it)
      if (bHStrEqualNoCase(it->key, name)) {
        SetCurrent(b, it);
        *value = it->value;
        return true;
      }
  return false;
}

void CStringKeyMap::Insert(const std::u16string& name, CArchiveBase* value) {
  CArchiveBase* found = nullptr;
  if (bFind(name, &found)) {
    // bFind has just put the cursor on the match. Only the value changes; the key keeps its first
    // spelling and its bucket.
    m_current->value = value;
    return;
  }
  const uint32_t bucket = nBucketOf(name);
  m_buckets[bucket].push_back(Entry{name, value});
  ++m_count;
  SetCurrent(bucket, std::prev(m_buckets[bucket].end()));
}

void CStringKeyMap::RemoveCurrent() {
  if (!m_hasCurrent) return;
  Bucket& bucket = m_buckets[m_currentBucket];
  auto next = bucket.erase(m_current);
  --m_count;
  m_hasCurrent = false;
  if (m_count == 0) return;
  if (!bucket.empty()) {
    // The cursor moves to the entry after the removed one, or back to the bucket's first. An
    // emptied bucket sends it to the first entry of the map.
    SetCurrent(m_currentBucket, next == bucket.end() ? bucket.begin() : next);
    return;
  }
  pFirst();
}

const CStringKeyMap::Entry* CStringKeyMap::pFirstFrom(uint32_t bucket) {
  for (uint32_t b = bucket; b < kBucketCount; ++b)
    if (!m_buckets[b].empty()) {
      SetCurrent(b, m_buckets[b].begin());
      return &*m_current;
    }
  m_hasCurrent = false;
  return nullptr;
}

const CStringKeyMap::Entry* CStringKeyMap::pFirst() { return pFirstFrom(0); }

const CStringKeyMap::Entry* CStringKeyMap::pNext() {
  if (!m_hasCurrent) return nullptr;
  auto next = std::next(m_current);
  if (next != m_buckets[m_currentBucket].end()) {
    SetCurrent(m_currentBucket, next);
    return &*m_current;
  }
  return pFirstFrom(m_currentBucket + 1);
}

void CStringKeyMap::RemoveAll() {
  for (Bucket& bucket : m_buckets) bucket.clear();
  m_count = 0;
  m_hasCurrent = false;
}

}  // namespace archives
