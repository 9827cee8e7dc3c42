#pragma once
// The words of one record for a full-text index: their 24-byte keys, how
// often each occurs and its weight in the record.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTextWordReader;

inline constexpr uint32_t kWordKeyLength = 24;
inline constexpr uint32_t kWordKeyPrefix = 20;
using WordKey = std::array<uint8_t, kWordKeyLength>;

uint32_t nWordHash(std::string_view word) noexcept;
// Up to 20 bytes: the bytes, zero-padded; longer: 20 bytes and the hash.
WordKey MakeWordKey(std::string_view word) noexcept;

// One text to index: a null pointer is skipped.
struct TextSpan {
  const void* data = nullptr;
  uint32_t byteLength = 0;
  bool utf16 = false;
};

class CFullTextWordSet {
 public:
  struct Entry {
    WordKey key;
    std::string word;
    double weight = 0;
    uint32_t count = 1;
  };
  // Feeds every span to the reader and gathers its words (the reader is
  // left for the caller to release).
  void Collect(CTextWordReader& reader, const std::vector<TextSpan>& spans, uint32_t characterSet);
  void Add(std::string_view word);
  // w = 1 + ln(count), normalised over the set.
  void ComputeWeights();
  bool bContains(const WordKey& key) const { return m_index.count(key) != 0; }
  // In first-seen order.
  const std::vector<Entry>& Entries() const noexcept { return m_entries; }

 private:
  struct KeyHash {
    size_t operator()(const WordKey& key) const noexcept;
  };
  std::vector<Entry> m_entries;
  std::unordered_map<WordKey, size_t, KeyHash> m_index;
};
