#pragma once
// The PNG writers (through libpng): 8-bit RGB, or RGB with alpha, from a
// packed bitmap or from an image's own pixels; rows are written from the
// top of the picture down.
#include <cstddef>
#include <cstdint>

class CDibData;
class IXStream;

namespace images {

// Save options of kind 8: alpha wanted (0 or 1), transparent colour given,
// the colour (red in the low byte), and a word that must also be non-zero
// for an alpha save of a packed bitmap.
struct PngOptions {
  int32_t alpha = 0;
  int32_t transparentGiven = 0;
  uint32_t transparentColour = 0;
  int32_t alphaWord = 0;
};

// A packed bitmap of 24 or 32 bits: with alpha when the options ask for it
// (both words) and the bitmap has 32 bits, else RGB; a given transparent
// colour is written as a tRNS chunk.
bool bWritePngFromDib(const uint8_t* dib, size_t size, IXStream& stream, const PngOptions& options) noexcept;
// An image's pixels of 24 or 32 bits (32 bits keep their alpha); the size
// is the pixel data's own.
bool bWritePngFromPixels(const CDibData& pixels, IXStream& stream) noexcept;

}  // namespace images
