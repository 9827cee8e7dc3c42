/*
 * Stores bit flags in 32-bit words that sit in the object or in a heap block. No member says which
 * of the two is in use: it is derived from m_bits, so Resize and Assign must move the words in
 * step with that count. First and Next walk the set bits upward through nScan until the index is
 * -1.
 */
#include "database/records/BitSet.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Index of the lowest set bit of each byte (0 for 0).
struct SLowestBitTable {
  uint8_t index[256] = {};
  constexpr SLowestBitTable() {
    // Starts at 1, since 0 has no set bit and the inner loop would not end; 12 (binary 1100) gives
    // 2.
    for (int b = 1; b < 256; ++b) {
      int i = 0;
      while (!(b >> i & 1)) ++i;
      index[b] = uint8_t(i);
    }
  }
};
constexpr SLowestBitTable kLowestBit;

int32_t LowestBit(uint32_t word) noexcept {
  for (int32_t k = 0; k < 4; ++k) {
    const uint8_t byte = uint8_t(word >> (8 * k));
    // For 0x800 byte 0 is empty and byte 1 is 0x08, so the result is 8 + 3 = 11.
    if (byte) return 8 * k + kLowestBit.index[byte];
  }
  return -1;
}

}  // namespace

uint32_t* CBitSet::pWords() noexcept { return bIsInline() ? m_words : m_heap; }
const uint32_t* CBitSet::pWords() const noexcept { return bIsInline() ? m_words : m_heap; }

void CBitSet::Assign(const CBitSet& other) {
  if (&other == this) return;
  const uint32_t words = nWords(other.m_bits);
  if (words != nWords(m_bits)) {
    // Leaves an empty inline set, a valid state should the allocation below throw.
    Destroy();
    if (words > kInlineWords) m_heap = new uint32_t[words];
  }
  m_bits = other.m_bits;
  std::memcpy(pWords(), other.pWords(), words * sizeof(uint32_t));
}

void CBitSet::Resize(uint32_t bits) {
  const uint32_t oldWords = nWords(m_bits);
  const uint32_t newWords = nWords(bits);
  if (oldWords == newWords) {
    m_bits = bits;
    return;
  }
  if (newWords > kInlineWords) {
    auto* block = new uint32_t[newWords];
    std::memcpy(block, pWords(), std::min(oldWords, newWords) * sizeof(uint32_t));
    if (newWords > oldWords) std::memset(block + oldWords, 0, (newWords - oldWords) * sizeof(uint32_t));
    delete[] m_heap;
    m_heap = block;
  } else {
    if (oldWords > kInlineWords) {
      std::memcpy(m_words, m_heap, kInlineWords * sizeof(uint32_t));
      delete[] m_heap;
      m_heap = nullptr;
    }
    // Words of an earlier, larger size may still be here: 128 bits cut to 32 leave words 1 and 2
    // filled, and growing to 96 clears them.
    for (uint32_t w = oldWords; w < newWords; ++w) m_words[w] = 0;
  }
  m_bits = bits;
}

void CBitSet::Destroy() noexcept {
  delete[] m_heap;
  m_heap = nullptr;
  std::memset(m_words, 0, sizeof m_words);
  m_bits = 0;
}

void CBitSet::Set(uint32_t bit, bool value) noexcept {
  if (bit >= m_bits) return;
  uint32_t& word = pWords()[bit / 32];
  if (value)
    word |= 1u << (bit % 32);
  else
    word &= ~(1u << (bit % 32));
}

int32_t CBitSet::nScan(uint32_t from, uint32_t mask) const noexcept {
  const uint32_t* words = pWords();
  for (uint32_t w = from; w < nWords(m_bits); ++w) {
    const int32_t low = LowestBit(words[w] & (w == from ? mask : ~0u));
    if (low < 0) continue;
    const uint32_t bit = w * 32 + uint32_t(low);
    // Bits past the count can linger in the last word after a shrink; they are not reported.
    return bit < m_bits ? int32_t(bit) : -1;
  }
  return -1;
}

void CBitSet::First(SBitIterator* iterator) const noexcept {
  iterator->set = this;
  iterator->index = m_bits ? nScan(0, ~0u) : -1;
}

void CBitSet::Next(SBitIterator* iterator) const noexcept {
  if (iterator->index < 0 || uint32_t(iterator->index) + 1 >= m_bits) {
    iterator->index = -1;
    return;
  }
  const uint32_t next = uint32_t(iterator->index) + 1;
  // From index 37 the scan starts in word 1 with its bits 0 to 5 masked off, so bit 38 is the
  // first candidate.
  iterator->index = nScan(next / 32, ~0u << (next % 32));
}
