#pragma once
// The reading of an image file or byte buffer into the language's pixel
// array: width and height, and the values of the chosen channels or the
// words of a one-bit image.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CImageFactory;

struct PixelArray {
  int32_t width = 0;
  int32_t height = 0;
  // One per pixel (x + y * width), or height * ceil(width / 32) words of a one-bit image.
  std::vector<uint32_t> values;
};

// Reads the file named `name`, or `bytes` when given; none when the image
// cannot be read.
std::optional<PixelArray> ReadImagePixels(CImageFactory* factory, std::u16string_view name, const std::string* bytes,
                                          uint32_t options) noexcept;
