/*
 * Gives a bit matrix its cleared storage and sets rectangles in it, clipped to the matrix.
 */
#include "barcodes/qrcode/BitMatrix.h"

#include <new>

bool CBitMatrix::Resize(int32_t width, int32_t height) noexcept {
  // Zeroed first, so a negative size or a failed allocation leaves an empty matrix, not the old
  // one.
  m_width = m_height = m_wordsPerRow = 0;
  m_words.clear();
  if (width < 0 || height < 0) return false;
  const int32_t wordsPerRow = (width + 31) / 32;
  try {
    m_words.assign(size_t(wordsPerRow) * size_t(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_width = width;
  m_height = height;
  m_wordsPerRow = wordsPerRow;
  return true;
}

void CBitMatrix::SetRegion(int32_t left, int32_t top, int32_t width, int32_t height) noexcept {
  for (int32_t y = top; y < top + height; ++y)
    for (int32_t x = left; x < left + width; ++x)
      if (x >= 0 && y >= 0 && x < m_width && y < m_height) Set(x, y);
}
