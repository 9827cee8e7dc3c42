#pragma once
// The BMP reader: BMP files and packed DIBs (header, colour table, rows) of
// 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down, uncompressed or with
// the standard colour masks. Every size and offset is checked against the
// bytes given; damaged input reads nothing.
#include <cstddef>
#include <cstdint>

#include "images/readers/PixelBuffer.h"

class CDibData;

namespace images {

// The content test: the first "BM" within the first 218 bytes whose header
// size word (14 bytes further) lies within them decides; that word must be
// 12, 36, 40, 108 or 124.
bool bLooksLikeBmp(const uint8_t* data, size_t size) noexcept;

// A BMP file, found at its first "BM" within the first 214 bytes.
bool bReadBmpFile(const uint8_t* data, size_t size, CDibData& dib) noexcept;
// A packed DIB: the pixels follow the header and its table. `rowsEnd`,
// when given, receives the offset of the first byte after the rows.
bool bReadPackedDib(const uint8_t* data, size_t size, CDibData& dib, size_t* rowsEnd = nullptr) noexcept;

// The size and depth from the headers alone (a BMP file, or a packed DIB
// when `packed`); false when they are missing, cut or of an unknown size.
bool bReadBmpSize(const uint8_t* data, size_t size, bool packed, HeaderSize& header) noexcept;

}  // namespace images
