#pragma once
// The GIF writer: a packed bitmap saved as a single-image GIF, its colour
// table from the picture (pictures of 24 or 32 bits are reduced by the
// colour quantiser to at most 256 colours first), compressed with a variable-size LZW coder into
// 255-byte sub-blocks. A transparent colour found in the table makes a
// GIF89a file with a graphic control extension. Every write is checked.
#include <cstddef>
#include <cstdint>

class IXStream;

namespace images {

struct GifOptions {
  uint32_t colours = 256;          // 8 to 256; other values are 256
  bool transparent = false;
  uint32_t transparentColour = 0;  // red in the low byte
  // To a stream the transparent colour is the nearest table colour; to a
  // file only an exact one counts.
  bool nearestTransparent = true;
};

// Pictures of 8, 24 or 32 bits; false for another depth, a damaged bitmap
// or any write that fails.
bool bWriteGif(const uint8_t* dib, size_t size, IXStream& stream, const GifOptions& options) noexcept;

}  // namespace images
