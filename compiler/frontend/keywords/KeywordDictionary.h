#pragma once
// A dictionary of words and their numbers (keyword tokens or codes of
// built-in names), looked up with case and accents folded. Its 109 buckets
// never grow; a later insert of the same folded key hides the earlier one.
#include <cstdint>

// A short ASCII word folded as the dictionary folds it (upper case), with
// its hash, so that a word can be folded while it is read.
struct CFoldedWord {
  static constexpr int32_t kMaxLength = 40;  // longer words are folded by the text service

  char16_t text[kMaxLength + 1];
  int32_t length = 0;
  uint16_t hash = 0;

  static char16_t Upper(char16_t c) noexcept { return char16_t(c - (char16_t(c - u'a') < 26 ? u'a' - u'A' : 0)); }
  // Adds an ASCII character; false (and nothing added) when the word is full.
  bool bAdd(char16_t c) noexcept {
    if (length == kMaxLength) return false;
    text[length++] = Upper(c);
    hash = uint16_t(hash * 63 + text[length - 1]);
    return true;
  }
  // Folds an ASCII text of at most kMaxLength bytes, widening it into wide
  // (bytes + 1 units, zero-terminated) on the way.
  void SetAscii(const char* ascii, int32_t bytes, char16_t* wide) noexcept {
    uint16_t h = 0;
    for (int32_t i = 0; i < bytes; ++i) {
      char16_t c = char16_t(uint8_t(ascii[i]));
      wide[i] = c;
      text[i] = Upper(c);
      h = uint16_t(h * 63 + text[i]);
    }
    wide[bytes] = 0;
    length = bytes;
    hash = h;
  }
};

class CKeywordDictionary {
 public:
  static constexpr uint32_t kBucketCount = 109;

  struct Entry {
    Entry* next;
    const char16_t* word;  // the word as given (a static text)
    char16_t* folded;      // heap copy of the folded word
    int32_t foldedLength;
    int32_t value;
    int32_t row;           // row of the translation table
  };

  CKeywordDictionary() = default;
  CKeywordDictionary(const CKeywordDictionary&) = delete;
  CKeywordDictionary& operator=(const CKeywordDictionary&) = delete;
  ~CKeywordDictionary() { Free(); }

  // A new entry with value and row 0 at the head of its bucket; null when
  // memory is short.
  Entry* pInsertName(const char16_t* word) noexcept;
  // The first entry whose folded key equals the folded word; null for a
  // null or empty word.
  const Entry* pFind(const char16_t* word) noexcept;
  // The same for a word folded while it was read (not empty).
  const Entry* pFind(const CFoldedWord& word) noexcept;
  void Free() noexcept;

  uint32_t nCount() const noexcept { return m_count; }
  const Entry* pLastFound() const noexcept { return m_lastFound; }

 private:
  static uint32_t nBucket(const char16_t* folded) noexcept;
  const Entry* pFindFolded(const char16_t* folded, int32_t length, uint32_t bucket) noexcept;
  // Which lengths (bit n: n characters, bit 31: 31 or more) the folded keys
  // beginning with each ASCII character have, so that most identifiers are
  // known to be absent without folding them.
  static uint32_t nLengthBit(int32_t length) noexcept { return 1u << (length < 31 ? length : 31); }
  bool bMayHold(char16_t first, int32_t length) const noexcept {
    return first >= 0x80 || (m_asciiLengths[first] & nLengthBit(length));
  }

  uint32_t m_count = 0;
  uint32_t m_asciiLengths[0x80] = {};
  const Entry* m_lastFound = nullptr;
  Entry* m_buckets[kBucketCount] = {};
};
