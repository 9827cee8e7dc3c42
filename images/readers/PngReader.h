#pragma once
// The PNG reader (through libpng): every colour type and depth is read as
// 8-bit blue, green, red rows, bottom-up, padded to 4 bytes; pictures with
// transparency carry an alpha byte per pixel, premultiplied into the
// colours, unless the file declares a background colour: they are then
// composed onto it.
#include <cstddef>
#include <cstdint>

class CDibData;

namespace images {

// The content test: the 8-byte PNG signature.
bool bLooksLikePng(const uint8_t* data, size_t size) noexcept;

// Reads the picture into `dib`: 32 bits per pixel when the file carries
// transparency (an alpha channel or a transparent colour, told by
// *hasAlpha) and no background colour, else 24.
bool bReadPng(const uint8_t* data, size_t size, CDibData& dib, bool* hasAlpha) noexcept;

}  // namespace images
