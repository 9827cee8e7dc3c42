#pragma once
// The pixel arrays of the language's image reading: the pixel values of
// chosen channels, or a one-bit image (rows of 32-bit words, bit x mod 32
// of word y * words per row + x / 32 set for a dark pixel) cut with local
// thresholds of 8 x 8 blocks or with one global threshold.
#include <cstdint>
#include <vector>

#include "drawing/pictures/PicturePixels.h"

// Channel options: red, green, blue (each keeps its channel), grey, and the
// two one-bit forms.
inline constexpr uint32_t kPixelRed = 1, kPixelGreen = 2, kPixelBlue = 4, kPixelAll = 7, kPixelGrey = 8;
inline constexpr uint32_t kPixelOneBitLocal = 0x1000, kPixelOneBitGlobal = 0x2000;

// The value of each pixel under the channel options.
std::vector<uint32_t> ChannelValues(const RgbPixels& pixels, uint32_t options);
// The one-bit forms: height * ceil(width / 32) words.
std::vector<uint32_t> OneBitLocal(const RgbPixels& pixels);
std::vector<uint32_t> OneBitGlobal(const RgbPixels& pixels);
