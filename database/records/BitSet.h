#pragma once
// CBitSet: a growable set of bit flags of the query nodes. Up to 96 bits
// live inside the object; larger sets keep their words in a heap block of
// their own. Bit i is bit i % 32 of word i / 32.
#include <cstdint>

class CBitSet;

struct SBitIterator {
  int32_t index = -1;  // -1: at the end
  const CBitSet* set = nullptr;
};

class CBitSet {
 public:
  static constexpr uint32_t kInlineWords = 3;

  CBitSet() noexcept = default;
  explicit CBitSet(uint32_t bits) { Resize(bits); }
  CBitSet(const CBitSet& other) { Assign(other); }
  CBitSet& operator=(const CBitSet& other) {
    Assign(other);
    return *this;
  }
  ~CBitSet() { Destroy(); }

  void Assign(const CBitSet& other);
  // New words are zero; bits past the count in the last word keep their values.
  void Resize(uint32_t bits);
  void Destroy() noexcept;

  uint32_t nBits() const noexcept { return m_bits; }
  bool bIsInline() const noexcept { return nWords(m_bits) <= kInlineWords; }
  bool bTest(uint32_t bit) const noexcept { return bit < m_bits && (pWords()[bit / 32] >> (bit % 32) & 1); }
  void Set(uint32_t bit, bool value = true) noexcept;

  void First(SBitIterator* iterator) const noexcept;
  void Next(SBitIterator* iterator) const noexcept;

 private:
  static uint32_t nWords(uint32_t bits) noexcept { return (bits + 31) / 32; }
  uint32_t* pWords() noexcept;
  const uint32_t* pWords() const noexcept;
  // The lowest set bit at or after word `from`, masked; -1 for none.
  int32_t nScan(uint32_t from, uint32_t mask) const noexcept;

  uint32_t m_words[kInlineWords] = {};
  uint32_t* m_heap = nullptr;  // the block of a large set
  uint32_t m_bits = 0;
};
