#pragma once
// Turning a picture upright as its orientation tag (tag 274 of the
// picture's properties) says: 1 upright; 2 to 8 mirrored and/or turned by
// quarter turns. Angles are counter-clockwise when positive.
#include <cstdint>
#include <vector>

inline constexpr uint16_t kOrientationTag = 274;
// Longest side of a picture that is turned; larger pictures are left alone.
inline constexpr int32_t kMaxTurnedSide = 16384;

// The pixels of a picture: rows top-down without padding, 3 or 4 bytes a
// pixel.
struct PixelGrid {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerPixel = 3;
  std::vector<uint8_t> bytes;
};

// True when the sizes are positive, within kMaxTurnedSide and match the bytes.
bool bIsSoundGrid(const PixelGrid& grid) noexcept;
void MirrorHorizontally(PixelGrid& grid);
void MirrorVertically(PixelGrid& grid);
// Replaces the grid by its copy turned by a multiple of 90 degrees; false
// (grid unchanged) for any other angle.
bool bRotateGrid(PixelGrid& grid, int32_t degrees);
// Applies an orientation code: false for a code outside 1..8 or an unsound
// grid, which then stays as it was; 1 changes nothing.
bool bApplyOrientation(PixelGrid& grid, int32_t orientation);
