#pragma once
// The JPEG writer (through libjpeg): a packed bitmap compressed at a given
// quality, baseline or progressive, in colour or grey. The caller's bitmap
// is never changed; the encoder's errors never print and end the job.
#include <cstddef>
#include <cstdint>

class IXStream;

namespace images {

// The options record of a JPEG save: its size (16), the quality (1-100;
// others are clamped), flags, a reserved word.
struct JpegOptions {
  uint32_t size = 16;
  int32_t quality = 100;
  uint32_t flags = 0;
  uint32_t reserved = 0;
};
inline constexpr uint32_t kJpegProgressive = 1u << 3;
inline constexpr uint32_t kJpegGreyscale = 1u << 4;

// Rows of 1, 4, 8, 24 or 32 bits. In colour, palette pictures give their
// table's colours; with `greyBelow9Bits` (the file form), pictures of 8
// bits and fewer are written as one grey component (an 8-bit index is its
// grey level, a 1-bit pixel 0 or 255). False when the bitmap is refused or
// a write or flush of the stream fails.
bool bWriteJpeg(const uint8_t* dib, size_t size, IXStream& stream, const JpegOptions& options,
                bool greyBelow9Bits) noexcept;

}  // namespace images
