#pragma once
// Where the display modes put a picture's cell inside a destination: the
// ten modes (normal, centred, stretched, tiled, and the six proportional
// ones), with the alignment bits of the display mode word. The result is
// a list of blocks, each drawn from the whole cell; drawing clips them to
// the destination.
#include <cstdint>
#include <vector>

#include "platform/gdi/Geometry.h"

namespace images {

enum DisplayMode : uint32_t {
  kDisplayNormal = 1,
  kDisplayCentred = 2,
  kDisplayStretched = 3,
  kDisplayTiled = 4,
  kDisplayProportional = 5,
  kDisplayProportionalCentred = 6,
  kDisplayFilling = 7,
  kDisplayFillingCentred = 8,
  kDisplayNoEnlarging = 9,
  kDisplayNoEnlargingCentred = 10,
};

// Alignment bits of the display mode word.
inline constexpr uint32_t kAlignMiddle = 0x10000;
inline constexpr uint32_t kAlignBottom = 0x20000;
inline constexpr uint32_t kAlignCentre = 0x40000;
inline constexpr uint32_t kAlignRight = 0x80000;
inline constexpr uint32_t kDisplayModeBits = 0xFFFF;

// The mode word as drawing reads it: 0 and 100 stand for mode 1.
inline constexpr uint32_t nDrawnModeWord(uint32_t word) noexcept {
  return word == 0 || word == 100 ? uint32_t(kDisplayNormal) : word;
}

// A block of the destination the cell is drawn into, at the block's size.
struct CellBlock {
  platform::gdi::Rect target;
};

// The blocks of `word` (mode and alignment bits) for a cell of the given
// size in `destination`; none for an empty cell, an empty destination, a
// zero drawn size or an unknown mode. Tiles stop at the destination's
// right and bottom edges; more than `maximumTiles` tiles give none.
std::vector<CellBlock> PlaceCell(uint32_t word, int32_t cellWidth, int32_t cellHeight,
                                 const platform::gdi::Rect& destination, size_t maximumTiles = 1u << 16);

// The rectangle the picture occupies (fit rectangle): the block of modes
// 1, 2, 3 and 5-10 (tiling gives the destination).
platform::gdi::Rect FitRect(uint32_t word, int32_t cellWidth, int32_t cellHeight,
                            const platform::gdi::Rect& destination);

}  // namespace images
