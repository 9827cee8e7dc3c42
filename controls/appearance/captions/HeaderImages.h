#pragma once
// The library's own header images: the sort arrow, the move marker and the
// search icon as small pictures whose magenta pixels are transparent, cut
// into frames of equal width laid side by side.
#include <cstdint>
#include <vector>

#include "platform/ui/Types.h"

struct CHeaderImage {
  static constexpr uint32_t kTransparent = 0xFF00FF;
  int32_t width = 0, height = 0;
  int32_t frames = 1;
  std::vector<uint32_t> pixels;  // 0x00BBGGRR, row by row

  bool bLoaded() const noexcept { return width > 0; }
  int32_t nFrameWidth() const noexcept { return frames > 0 ? width / frames : width; }
  // Draws the 1-based frame with its top-left corner at (x, y).
  void DrawFrame(platform::ui::Hdc dc, int32_t frame, int32_t x, int32_t y) const noexcept;
};

// The bitmaps of the library's resources: 6820 the sort arrows (a down
// then an up arrow), 6821 the move marker, 6823 the search icon in its
// normal, highlighted and pressed looks. An unknown id gives no image.
CHeaderImage MakeHeaderBitmap(int32_t id) noexcept;
// How many frames the bitmap of that id holds side by side.
int32_t nHeaderBitmapFrames(int32_t id) noexcept;
// The picture of an 8-bit bitmap file, cut into that many frames; no
// image when the file is of another kind or damaged.
CHeaderImage HeaderImageFromBitmap(const std::vector<uint8_t>& file, int32_t frames) noexcept;
