#include "compiler/frontend/keywords/KeywordDictionary.h"

#include <cstdlib>
#include <new>

#include "common/text/NameKey.h"
#include "common/text/WideText.h"

namespace {

bool bSameUnits(const char16_t* a, const char16_t* b, int32_t length) noexcept {
  for (int32_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

uint32_t CKeywordDictionary::nBucket(const char16_t* folded) noexcept {
  uint16_t h = 0;
  for (const char16_t* c = folded; *c; ++c) h = uint16_t(h * 63 + *c);
  return h % kBucketCount;
}

CKeywordDictionary::Entry* CKeywordDictionary::pInsertName(const char16_t* word) noexcept {
  CNameKey key;
  key.source = word;
  UpdateNameKey(key);
  auto* entry = new (std::nothrow) Entry{nullptr, word, pszDupWide(key.key), nWideLength(key.key), 0, 0};
  if (!entry) return nullptr;
  if (!entry->folded) {
    delete entry;
    return nullptr;
  }
  if (entry->folded[0] < 0x80) m_asciiLengths[entry->folded[0]] |= nLengthBit(entry->foldedLength);
  uint32_t bucket = nBucket(entry->folded);
  entry->next = m_buckets[bucket];
  m_buckets[bucket] = entry;
  ++m_count;
  return entry;
}

namespace {

// Folds a short ASCII word; false for other words.
bool bFoldAscii(const char16_t* word, CFoldedWord& folded) noexcept {
  for (; *word; ++word)
    if (*word >= 0x80 || !folded.bAdd(*word)) return false;
  return true;
}

}  // namespace

const CKeywordDictionary::Entry* CKeywordDictionary::pFind(const char16_t* word) noexcept {
  if (!word || !*word) return nullptr;
  CFoldedWord folded;
  if (bFoldAscii(word, folded)) return pFind(folded);
  CNameKey key;
  key.source = word;
  UpdateNameKey(key);
  return pFindFolded(key.key, nWideLength(key.key), nBucket(key.key));
}

const CKeywordDictionary::Entry* CKeywordDictionary::pFind(const CFoldedWord& word) noexcept {
  if (!bMayHold(word.text[0], word.length)) return nullptr;
  return pFindFolded(word.text, word.length, word.hash % kBucketCount);
}

const CKeywordDictionary::Entry* CKeywordDictionary::pFindFolded(const char16_t* folded, int32_t length,
                                                                 uint32_t bucket) noexcept {
  for (const Entry* entry = m_buckets[bucket]; entry; entry = entry->next)
    if (entry->foldedLength == length && bSameUnits(entry->folded, folded, length)) return m_lastFound = entry;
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
  for (uint32_t& lengths : m_asciiLengths) lengths = 0;
}
