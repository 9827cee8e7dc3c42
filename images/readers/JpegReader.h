#pragma once
// The JPEG reader (through libjpeg): grey pictures are read as 8-bit rows
// with a grey ramp table, colour pictures as blue, green, red rows, and
// four-component pictures as 32-bit rows as the decoder gives them; rows
// bottom-up, padded to 4 bytes. The decoder's errors never print: they end
// the job and land in an error object of this component.
#include <cstddef>
#include <cstdint>

#include "images/readers/PixelBuffer.h"

class CDibData;
class CXError;

namespace images {

// The content test: at least 32 bytes, and the first 0xFF 0xD8 within
// offsets 0 to 29 stands at offset 0 or 12.
bool bLooksLikeJpeg(const uint8_t* data, size_t size) noexcept;

// Decodes the whole picture into `dib`. When the decoder itself fails, its
// error is copied into `error` (when given); an unsupported component count,
// the pixel limit or a failed allocation answer false alone.
bool bReadJpeg(const uint8_t* data, size_t size, CDibData& dib, CXError* error) noexcept;

// The output size and depth (8 bits a component) from the headers alone;
// a decoder error is copied into `error` as for a full read.
bool bReadJpegSize(const uint8_t* data, size_t size, HeaderSize& header, CXError* error) noexcept;

}  // namespace images
