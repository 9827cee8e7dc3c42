#pragma once
// A matrix of bits packed 32 to a word, row after row: bit x mod 32 of word
// x / 32 of row y is module or pixel (x, y); set means dark.
#include <cstddef>
#include <cstdint>
#include <vector>

class CBitMatrix {
 public:
  CBitMatrix() = default;
  CBitMatrix(int32_t width, int32_t height) { Resize(width, height); }

  // New storage of the size, cleared; false when it cannot be had.
  bool Resize(int32_t width, int32_t height) noexcept;

  int32_t nWidth() const noexcept { return m_width; }
  int32_t nHeight() const noexcept { return m_height; }
  bool bGet(int32_t x, int32_t y) const noexcept {
    return (m_words[size_t(y) * m_wordsPerRow + size_t(x) / 32] >> (x & 31)) & 1u;
  }
  void Set(int32_t x, int32_t y) noexcept { m_words[size_t(y) * m_wordsPerRow + size_t(x) / 32] |= 1u << (x & 31); }
  void Flip(int32_t x, int32_t y) noexcept { m_words[size_t(y) * m_wordsPerRow + size_t(x) / 32] ^= 1u << (x & 31); }
  // Sets the rectangle of width × height modules at (left, top).
  void SetRegion(int32_t left, int32_t top, int32_t width, int32_t height) noexcept;

 private:
  int32_t m_width = 0, m_height = 0, m_wordsPerRow = 0;
  std::vector<uint32_t> m_words;
};
