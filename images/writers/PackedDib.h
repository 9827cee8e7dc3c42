#pragma once
// A packed bitmap as the writers read it: a BITMAPINFOHEADER, its colour
// table, then the rows (bottom-up when the height is positive), each padded
// to 4 bytes. Every size is checked against the bytes given.
#include <cstddef>
#include <cstdint>

namespace images {

struct PackedDib {
  int32_t width = 0;
  int32_t height = 0;  // rows, always positive
  bool bottomUp = true;
  uint16_t bits = 0;
  uint32_t headerBytes = 0;
  uint32_t tableBytes = 0;
  uint32_t rowBytes = 0;
  const uint8_t* table = nullptr;
  const uint8_t* rows = nullptr;  // the first row in memory

  // The picture's row `y` counted from the top.
  const uint8_t* Row(int32_t y) const noexcept {
    const int32_t memoryRow = bottomUp ? height - 1 - y : y;
    return rows + size_t(memoryRow) * rowBytes;
  }
  // The bytes of header, table and rows.
  size_t nBytes() const noexcept { return size_t(headerBytes) + tableBytes + size_t(rowBytes) * height; }
};

// Row size of a depth: ((bits × width + 7) / 8) rounded up to 4 bytes.
uint64_t nDibRowBytes(uint64_t width, uint32_t bits) noexcept;

// Reads the layout of an uncompressed packed bitmap of 1, 4, 8, 24 or 32
// bits; false when the header is short, the depth or compression is
// another, or the rows do not fit in `size`.
bool bParsePackedDib(const uint8_t* data, size_t size, PackedDib& dib) noexcept;

}  // namespace images
