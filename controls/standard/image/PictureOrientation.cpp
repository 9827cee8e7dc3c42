/*
 * Mirrors or turns a pixel grid by rebuilding it: each operation gives Remap a target size and a
 * rule naming the source pixel of each target pixel. bApplyOrientation checks the code and the
 * grid, then combines mirrors and quarter turns. Remap checks no index, so the byte count must
 * match the sizes before a mirror or turn is called.
 */
#include "controls/standard/image/PictureOrientation.h"

#include <cstring>

namespace {

// The grid rebuilt at the new size, each target pixel taken from the source
// pixel `source(x, y)` names.
template <typename Source>
void Remap(PixelGrid& grid, int32_t width, int32_t height, Source source) {
  const size_t pixel = size_t(grid.bytesPerPixel);
  std::vector<uint8_t> out(size_t(width) * size_t(height) * pixel);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      auto [sx, sy] = source(x, y);
      const size_t from = (size_t(sy) * size_t(grid.width) + size_t(sx)) * pixel;
      std::memcpy(&out[(size_t(y) * size_t(width) + size_t(x)) * pixel], &grid.bytes[from], pixel);
    }
  }
  // The sizes change only after the loops, because the source offsets are computed with the old
  // grid.width.
  grid.width = width;
  grid.height = height;
  grid.bytes.swap(out);
}

struct Point {
  int32_t x, y;
};

}  // namespace

bool bIsSoundGrid(const PixelGrid& grid) noexcept {
  if (grid.width <= 0 || grid.height <= 0 || grid.width > kMaxTurnedSide || grid.height > kMaxTurnedSide) return false;
  if (grid.bytesPerPixel != 3 && grid.bytesPerPixel != 4) return false;
  // The side limit keeps this product small: 16384 * 16384 * 4 is 2^30, which fits even a 32-bit
  // size_t.
  return grid.bytes.size() == size_t(grid.width) * size_t(grid.height) * size_t(grid.bytesPerPixel);
}

void MirrorHorizontally(PixelGrid& grid) {
  const int32_t w = grid.width;
  Remap(grid, w, grid.height, [w](int32_t x, int32_t y) { return Point{w - 1 - x, y}; });
}

void MirrorVertically(PixelGrid& grid) {
  const int32_t h = grid.height;
  Remap(grid, grid.width, h, [h](int32_t x, int32_t y) { return Point{x, h - 1 - y}; });
}

bool bRotateGrid(PixelGrid& grid, int32_t degrees) {
  if (degrees % 90 != 0) return false;
  // The remainder keeps the sign of the angle, hence the added 4: -90 gives -1, then 3; 450 gives
  // 5, then 1.
  const int32_t quarter = ((degrees / 90) % 4 + 4) % 4;  // counter-clockwise quarter turns
  const int32_t w = grid.width, h = grid.height;
  switch (quarter) {
    case 1: Remap(grid, h, w, [w](int32_t x, int32_t y) { return Point{w - 1 - y, x}; }); break;
    case 2: Remap(grid, w, h, [w, h](int32_t x, int32_t y) { return Point{w - 1 - x, h - 1 - y}; }); break;
    case 3: Remap(grid, h, w, [h](int32_t x, int32_t y) { return Point{y, h - 1 - x}; }); break;
    default: break;
  }
  return true;
}

bool bApplyOrientation(PixelGrid& grid, int32_t orientation) {
  if (orientation < 1 || orientation > 8 || !bIsSoundGrid(grid)) return false;
  switch (orientation) {
    case 2: MirrorHorizontally(grid); break;
    case 3: bRotateGrid(grid, 180); break;
    case 4: MirrorVertically(grid); break;
    // The turn must come before the mirror: together they take target (x, y) from source (y, x),
    // while the opposite order gives code 7.
    case 5: bRotateGrid(grid, -90); MirrorHorizontally(grid); break;
    case 6: bRotateGrid(grid, -90); break;
    case 7: MirrorHorizontally(grid); bRotateGrid(grid, 270); break;
    case 8: bRotateGrid(grid, -270); break;
    default: break;
  }
  return true;
}
