#include "compiler/frontend/keywords/KeywordDictionary.h"

#include <cstdlib>
#include <cstring>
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

// The folded form of a short ASCII word (upper case), as the text service
// folds it, and its length; -1 for other words.
int32_t nFoldAscii(const char16_t* word, char16_t (&out)[CNameKey::kInlineLength + 1]) noexcept {
  int32_t n = 0;
  for (; word[n]; ++n) {
    char16_t c = word[n];
    if (c >= 0x80 || n == CNameKey::kInlineLength) return -1;
    out[n] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
  }
  out[n] = 0;
  return n;
}

}  // namespace

const CKeywordDictionary::Entry* CKeywordDictionary::pFind(const char16_t* word) noexcept {
  if (!word || !*word) return nullptr;
  char16_t ascii[CNameKey::kInlineLength + 1];
  CNameKey key;
  const char16_t* folded = ascii;
  int32_t length = nFoldAscii(word, ascii);
  if (length > 0 && !bMayHold(ascii[0], length)) return nullptr;
  if (length < 0) {
    key.source = word;
    UpdateNameKey(key);
    folded = key.key;
    length = nWideLength(folded);
  }
  for (const Entry* entry = m_buckets[nBucket(folded)]; entry; entry = entry->next)
    if (entry->foldedLength == length && std::memcmp(entry->folded, folded, size_t(length) * 2) == 0)
      return m_lastFound = entry;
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
