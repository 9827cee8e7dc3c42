#pragma once
// A block of pixels that drawing writes: the screen, a window's part of it,
// or a bitmap. Bitmaps keep the device's DIB layout: rows padded to 4 bytes,
// bottom-up for positive heights (row 0 of memory is the bottom row), BGR
// byte order; so a signed stride walks from the top row down. Colours are
// COLORREF 0x00BBGGRR; 32-bit pixels are 0x00RRGGBB.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Export.h"
#include "platform/gdi/Geometry.h"

namespace platform::gdi {

using ColourRef = uint32_t;

constexpr ColourRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<ColourRef>(r) | static_cast<ColourRef>(g) << 8 | static_cast<ColourRef>(b) << 16;
}
constexpr uint8_t RedOf(ColourRef c) { return c & 0xFF; }
constexpr uint8_t GreenOf(ColourRef c) { return (c >> 8) & 0xFF; }
constexpr uint8_t BlueOf(ColourRef c) { return (c >> 16) & 0xFF; }
// COLORREF <-> 0x00RRGGBB.
constexpr uint32_t PixelOfColour(ColourRef c) { return RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c); }
constexpr ColourRef ColourOfPixel(uint32_t p) { return Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// GetPixel's answer outside the clip or the surface.
inline constexpr ColourRef kInvalidColour = 0xFFFFFFFFu;

class KP_PLATFORM_API Surface {
 public:
  // A surface owning its pixels (zeroed), top-down or bottom-up; 1, 4, 8, 16,
  // 24 or 32 bits per pixel (16: 5-6-5). Palettes (0x00RRGGBB) belong to 1, 4
  // and 8 bits.
  Surface(int32_t width, int32_t height, uint16_t bitsPerPixel, bool bottomUp, std::vector<uint32_t> palette = {});

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  uint16_t BitsPerPixel() const { return bpp_; }
  bool BottomUp() const { return bottomUp_; }
  // Bytes per row in memory (a multiple of 4).
  int32_t RowBytes() const { return rowBytes_; }
  // Signed step from one row (top first) to the next in memory.
  int32_t Stride() const { return bottomUp_ ? -rowBytes_ : rowBytes_; }
  uint8_t* Bits() { return bits_.data(); }
  const uint8_t* Bits() const { return bits_.data(); }
  size_t ByteSize() const { return bits_.size(); }
  uint8_t* Row(int32_t y) { return bits_.data() + RowOffset(y); }
  const uint8_t* Row(int32_t y) const { return bits_.data() + RowOffset(y); }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  const std::vector<uint32_t>& Palette() const { return palette_; }
  void SetPalette(std::vector<uint32_t> palette) { palette_ = std::move(palette); }

  // The stored value of a pixel and its mask (the bits a pixel has).
  uint32_t Read(int32_t x, int32_t y) const;
  void Write(int32_t x, int32_t y, uint32_t value);
  uint32_t ValueMask() const;

  // A colour as this surface stores it: the nearest one for 16, 8 and 1 bits
  // (no dithering, 16 bits as 5-6-5), and the colour a stored value shows.
  uint32_t ValueOfColour(ColourRef colour) const;
  ColourRef ColourOfValue(uint32_t value) const;

 private:
  size_t RowOffset(int32_t y) const {
    return static_cast<size_t>(bottomUp_ ? height_ - 1 - y : y) * static_cast<size_t>(rowBytes_);
  }

  int32_t width_;
  int32_t height_;
  uint16_t bpp_;
  bool bottomUp_;
  int32_t rowBytes_;
  std::vector<uint8_t> bits_;
  std::vector<uint32_t> palette_;
};

// Row bytes of a DIB of that width and depth; 0 when it would overflow.
KP_PLATFORM_API int32_t DibRowBytes(int32_t width, uint16_t bitsPerPixel) noexcept;

}  // namespace platform::gdi
