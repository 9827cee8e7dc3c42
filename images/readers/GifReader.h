#pragma once
// The GIF reader: every image of a GIF87a or GIF89a file, composed over the
// ones before it as their disposal says, one band under the other in one
// tall picture of the logical screen's width. 8 bits per pixel with the
// global colour table when every local table equals it, else blue, green,
// red rows; rows bottom-up, padded to 4 bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "images/image/ImageAnimation.h"
#include "images/readers/PixelBuffer.h"

class CDibData;

namespace images {

// What the file tells besides its pixels.
struct GifPicture {
  uint32_t frameCount = 0;
  bool looping = false;  // the file holds a "NETSCAPE2.0" application extension
  std::vector<ImageFrame> frames;
  // The transparency bit of the last graphic control extension, when any.
  std::optional<bool> transparencyBit;
  // A frame declares a transparent index; the colour of the last one that
  // lies within its table.
  bool declaresTransparency = false;
  std::optional<uint32_t> transparentColour;
};

// The content test: "GIF87a" or "GIF89a".
bool bLooksLikeGif(const uint8_t* data, size_t size) noexcept;

// Reads every image into `dib`; false, with `dib` untouched, when the file
// is damaged, a frame lies outside the logical screen or the picture is too
// large.
bool bReadGif(const uint8_t* data, size_t size, CDibData& dib, GifPicture& picture) noexcept;

// The logical screen's size, and 8 bits per pixel, or 24 when a local
// colour table differs from the global one; false without the signature
// and the whole screen descriptor.
bool bReadGifSize(const uint8_t* data, size_t size, HeaderSize& header) noexcept;

}  // namespace images
