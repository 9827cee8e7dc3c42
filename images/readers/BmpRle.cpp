#include "images/readers/BmpRle.h"

#include "images/readers/PixelBuffer.h"

namespace images {
namespace {

constexpr uint8_t kEscape = 0;
constexpr uint8_t kEndOfRow = 0;
constexpr uint8_t kEndOfPicture = 1;
constexpr uint8_t kMove = 2;

// Where the decoder writes: the row counted from the bottom, the column
// in pixels.
struct Cursor {
  std::vector<uint8_t>& rows;
  bool fourBits;
  uint32_t width, height;
  size_t rowBytes;
  uint32_t row = 0, column = 0;

  // The column limit: the row's bytes for 8 bits, the width for 4 bits.
  uint64_t Limit() const { return fourBits ? width : rowBytes; }
  bool bPut(uint8_t index) {
    if (row >= height || column >= Limit()) return false;
    uint8_t& byte = rows[size_t(row) * rowBytes + (fourBits ? column / 2 : column)];
    if (fourBits)
      byte |= column % 2 == 0 ? uint8_t(index << 4) : uint8_t(index & 0x0F);
    else
      byte = index;
    ++column;
    return true;
  }
};

}  // namespace

bool bDecodeRle(const uint8_t* data, size_t size, bool fourBits, uint32_t width, uint32_t height, size_t rowBytes,
                std::vector<uint8_t>& rows) noexcept {
  if (!bResize(rows, rowBytes * height)) return false;
  Cursor at{rows, fourBits, width, height, rowBytes};
  size_t i = 0;
  while (i + 1 < size) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count != kEscape) {
      // A run: the byte (RLE8) or its two nibbles in turn (RLE4).
      for (uint32_t n = 0; n < count; ++n)
        if (!at.bPut(fourBits ? (n % 2 == 0 ? value >> 4 : value & 0x0F) : value)) return false;
      continue;
    }
    if (value == kEndOfRow) {
      ++at.row;
      at.column = 0;
    } else if (value == kEndOfPicture) {
      return true;
    } else if (value == kMove) {
      if (i + 1 >= size) return true;
      at.column += data[i];
      at.row += data[i + 1];
      i += 2;
      if (at.row >= height) return false;
    } else {
      // Literal pixels, their bytes padded to a 16-bit boundary.
      const size_t bytes = fourBits ? (size_t(value) + 1) / 2 : value;
      for (uint32_t n = 0; n < value && i + (fourBits ? n / 2 : n) < size; ++n) {
        const uint8_t byte = data[i + (fourBits ? n / 2 : n)];
        if (!at.bPut(fourBits ? (n % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte)) return false;
      }
      i += (bytes + 1) / 2 * 2;
    }
  }
  return true;
}

}  // namespace images
