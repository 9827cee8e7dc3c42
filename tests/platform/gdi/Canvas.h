/*
 * Gives the drawing tests a surface whose pixels can be read directly from memory while GDI calls
 * draw on it through a DC. The constructor creates the bitmap, selects it into its own DC and
 * fills it; the destructor undoes this in reverse.
 */
#pragma once
// A memory DC over a top-down 32-bit DIB section, for pixel probes.
#include <cstdint>

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace platform::gdi {

class Canvas {
 public:
  Canvas(int32_t width, int32_t height, ColourRef fill = 0) : width_(width), height_(height) {
    BitmapInfo info{};
    // The negative height stores the top row first, and 32-bit rows need no padding, so y * width
    // + x finds a pixel.
    info.header = {40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDibSection(0, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_));
    dc_ = CreateMemoryDc(0);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDc(dc_);
    DeleteObject(bitmap_);
  }
  // A copy would release the same handles twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Hdc Dc() const { return dc_; }
  Hgdi Bitmap() const { return bitmap_; }
  // The stored pixel 0x00RRGGBB.
  uint32_t At(int32_t x, int32_t y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
  // Writes to memory directly, so the DC's clip, origin and raster mode do not affect it.
  void Fill(ColourRef colour) {
    for (int32_t i = 0; i < width_ * height_; ++i) bits_[i] = PixelOfColour(colour);
  }
  int32_t Count(uint32_t pixel) const {
    int32_t n = 0;
    for (int32_t i = 0; i < width_ * height_; ++i) n += (bits_[i] & 0xFFFFFF) == pixel;
    return n;
  }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  int32_t width_, height_;
  // Points into bitmap_'s memory and is valid until that object is deleted.
  uint32_t* bits_ = nullptr;
  Hgdi bitmap_ = 0;
  Hgdi previous_ = 0;
  Hdc dc_ = 0;
};

}  // namespace platform::gdi
