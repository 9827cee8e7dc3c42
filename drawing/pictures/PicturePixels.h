#pragma once
// A picture's cell as red | green << 8 | blue << 16 values, read through
// its pixel lock.
#include <cstdint>
#include <vector>

class IPicture;

// Pixels row by row from the top, each red | green << 8 | blue << 16.
struct RgbPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> rgb;
};

// The picture's cell read through its pixel lock (a 24-bit copy when the
// picture refuses one); empty without pixels.
RgbPixels ReadPicturePixels(IPicture* picture) noexcept;

