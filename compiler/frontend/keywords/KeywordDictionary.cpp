#include "compiler/frontend/keywords/KeywordDictionary.h"

#include <cstdlib>
#include <new>

#include "common/text/NameKey.h"
#include "common/text/WideText.h"

uint32_t CKeywordDictionary::nBucket(const char16_t* folded) noexcept {
  uint16_t h = 0;
  for (const char16_t* c = folded; *c; ++c) h = uint16_t(h * 63 + *c);
  return h % kBucketCount;
}

CKeywordDictionary::Entry* CKeywordDictionary::pInsert(const char16_t* word) noexcept {
  CNameKey key;
  key.source = word;
  UpdateNameKey(key);
  auto* entry = new (std::nothrow) Entry{nullptr, word, pszDupWide(key.key), 0, 0};
  if (!entry) return nullptr;
  if (!entry->folded) {
    delete entry;
    return nullptr;
  }
  uint32_t bucket = nBucket(entry->folded);
  entry->next = m_buckets[bucket];
  m_buckets[bucket] = entry;
  ++m_count;
  return entry;
}

const CKeywordDictionary::Entry* CKeywordDictionary::pFind(const char16_t* word) noexcept {
  if (!word || !*word) return nullptr;
  CNameKey key;
  key.source = word;
  UpdateNameKey(key);
  for (const Entry* entry = m_buckets[nBucket(key.key)]; entry; entry = entry->next)
    if (nWideCompare(entry->folded, key.key) == 0) return m_lastFound = entry;
  return nullptr;
}

void CKeywordDictionary::Free() noexcept {
  for (Entry*& head : m_buckets) {
    while (Entry* entry = head) {
      head = entry->next;
      std::free(entry->folded);
      delete entry;
    }
  }
  m_count = 0;
  m_lastFound = nullptr;
}
