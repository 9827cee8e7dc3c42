#pragma once
// An image as 8-bit luminance, one byte a pixel, row after row.
#include <cstddef>
#include <cstdint>
#include <vector>

struct QrLuminance {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row y starts at y × width
  uint8_t At(int32_t x, int32_t y) const noexcept { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The largest image the reader takes, in pixels (larger ones are refused
// before any storage is made for them).
inline constexpr int64_t kQrMaxImagePixels = 16 * 1024 * 1024;

// (306 red + 601 green + 117 blue + 512) >> 10.
inline uint8_t QrLuminanceOf(uint8_t red, uint8_t green, uint8_t blue) noexcept {
  return uint8_t((306 * red + 601 * green + 117 * blue + 512) >> 10);
}
