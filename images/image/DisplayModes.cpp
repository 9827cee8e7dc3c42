/*
 * Turns a display mode word, a cell size and a destination into the rectangles to draw. PlaceCell
 * picks the mode; the proportional modes first get their size from bProportional, and Align then
 * shifts a block of known size by the alignment bits. FitRect reuses PlaceCell and takes its
 * single block. Sizes are worked out in 64 bits and narrowed when a rectangle is built.
 */
#include "images/image/DisplayModes.h"

#include <algorithm>
#include <cmath>

namespace images {
namespace {

using platform::gdi::Rect;

Rect Block(int64_t left, int64_t top, int64_t width, int64_t height) {
  return {int32_t(left), int32_t(top), int32_t(left + width), int32_t(top + height)};
}

// Moves the block of (width, height) inside the destination by the alignment bits.
Rect Align(uint32_t word, int64_t width, int64_t height, const Rect& destination) {
  int64_t dx = 0, dy = 0;
  // The spare room is negative when the block is larger than the destination. A block 140 wide
  // centred in 100 gets -40, moves by -20 and overhangs both sides equally.
  const int64_t spareX = int64_t(destination.right) - destination.left - width;
  const int64_t spareY = int64_t(destination.bottom) - destination.top - height;
  // Bottom wins over middle, and right over centre below, when both bits are set; with neither bit
  // the block stays at the top left.
  if (word & kAlignBottom)
    dy = spareY;
  else if (word & kAlignMiddle)
    dy = spareY / 2;
  if (word & kAlignRight)
    dx = spareX;
  else if (word & kAlignCentre)
    dx = spareX / 2;
  return Block(destination.left + dx, destination.top + dy, width, height);
}

// The proportional modes: the cell scaled by the smaller factor (the
// larger when filling, never above 1 without enlarging), centred or aligned.
bool bProportional(uint32_t word, int32_t cellWidth, int32_t cellHeight, const Rect& destination, Rect& block) {
  const uint32_t mode = word & kDisplayModeBits;
  const double fx = double(int64_t(destination.right) - destination.left) / cellWidth;
  const double fy = double(int64_t(destination.bottom) - destination.top) / cellHeight;
  const bool fill = mode == kDisplayFilling || mode == kDisplayFillingCentred;
  // A 200 x 100 cell in a 100 x 100 destination has factors 0.5 and 1.0: fitting takes 0.5 and
  // gives 100 x 50, filling takes 1.0 and gives 200 x 100, which overhangs.
  double factor = fill ? std::max(fx, fy) : std::min(fx, fy);
  if (mode == kDisplayNoEnlarging || mode == kDisplayNoEnlargingCentred) factor = std::min(factor, 1.0);
  // Fractions are cut off, so a very flat cell can vanish: 1000 x 1 at a factor of 0.1 has height
  // 0 and gives no block.
  const int64_t width = int64_t(cellWidth * factor), height = int64_t(cellHeight * factor);
  if (width <= 0 || height <= 0) return false;
  // This relies on the enum's numbering: the centred variants are the even modes 6, 8 and 10, and
  // they ignore the word's alignment bits.
  const bool centred = mode % 2 == 0;
  block = Align(centred ? kAlignMiddle | kAlignCentre : word, width, height, destination);
  return true;
}

}  // namespace

std::vector<CellBlock> PlaceCell(uint32_t word, int32_t cellWidth, int32_t cellHeight, const Rect& destination,
                                 size_t maximumTiles) {
  std::vector<CellBlock> blocks;
  const int64_t width = int64_t(destination.right) - destination.left;
  const int64_t height = int64_t(destination.bottom) - destination.top;
  // The divisions by the cell size further down, here and in bProportional, depend on this check.
  if (cellWidth <= 0 || cellHeight <= 0 || width <= 0 || height <= 0) return blocks;
  Rect block{};
  switch (word & kDisplayModeBits) {
    case kDisplayNormal:
      blocks.push_back({Align(word, cellWidth, cellHeight, destination)});
      break;
    case kDisplayCentred:
      blocks.push_back({Align(kAlignMiddle | kAlignCentre, cellWidth, cellHeight, destination)});
      break;
    case kDisplayStretched:
      blocks.push_back({destination});
      break;
    case kDisplayTiled: {
      // Counts are rounded up so the tiles cover the destination: 100 wide with cells of 30 gives
      // (100 + 29) / 30 = 4 columns.
      const int64_t across = (width + cellWidth - 1) / cellWidth, down = (height + cellHeight - 1) / cellHeight;
      // The product is unsigned because two counts near 2^32 would overflow a signed 64-bit
      // number.
      if (uint64_t(across) * uint64_t(down) > maximumTiles) return blocks;
      // The whole grid is aligned as one block. Four columns of 30 in 100 with the right bit start
      // 20 left of the destination and end on its right edge.
      const Rect origin = Align(word, across * cellWidth, down * cellHeight, destination);
      for (int64_t row = 0; row < down; ++row)
        for (int64_t column = 0; column < across; ++column)
          blocks.push_back({Block(origin.left + column * cellWidth, origin.top + row * cellHeight, cellWidth,
                                  cellHeight)});
      break;
    }
    case kDisplayProportional:
    case kDisplayProportionalCentred:
    case kDisplayFilling:
    case kDisplayFillingCentred:
    case kDisplayNoEnlarging:
    case kDisplayNoEnlargingCentred:
      if (bProportional(word, cellWidth, cellHeight, destination, block)) blocks.push_back({block});
      break;
    default:
      break;
  }
  return blocks;
}

Rect FitRect(uint32_t word, int32_t cellWidth, int32_t cellHeight, const Rect& destination) {
  // Tiling has to leave before PlaceCell, whose limit of one tile here would yield no block for a
  // larger grid.
  if ((word & kDisplayModeBits) == kDisplayTiled) return destination;
  const std::vector<CellBlock> blocks = PlaceCell(word, cellWidth, cellHeight, destination, 1);
  return blocks.empty() ? destination : blocks.front().target;
}

}  // namespace images
