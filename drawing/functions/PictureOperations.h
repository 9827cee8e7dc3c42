#pragma once
// The picture operations of the language on a destination: adjustments,
// flips, resizing and rotation. They go through the pixel lock of the
// destination's image (see ImageAccess); the lock does the work, and a
// lock that cannot do it answers 0, which answers false here.
#include <cstdint>
#include <optional>

class CImageFactory;
class IDrawingDestination;

// The three-value adjustment on the destination's image; with a target,
// on a separate copy of the destination's picture that the target is
// given (true once a lock of the copy was had).
bool bAdjustImage(IDrawingDestination* destination, int32_t a, int32_t b, int32_t c,
                  IDrawingDestination* target) noexcept;
// Direction 1 or 2.
bool bFlipImage(IDrawingDestination* destination, int32_t direction) noexcept;
bool bAdjustImageOnce(IDrawingDestination* destination) noexcept;

// Resize modes (the low 16 bits; -1 when none is given) and the flag bit.
inline constexpr int32_t kResizeNone = -1;
inline constexpr int32_t kResizeOnBackground = 4, kResizeInside = 5, kResizeOnBackgroundToo = 6,
                         kResizeCovering = 7;
inline constexpr int32_t kResizeFlag = 0x200000;
// The destination's image at the size (kept in proportion for modes 5
// and 7); modes 4 and 6 and the flag draw it over the destination's
// background colour when it tells one.
bool bResizeImage(CImageFactory* factory, IDrawingDestination* destination, int32_t width, int32_t height,
                  int32_t mode) noexcept;

// Turns the destination's image by the angle (degrees) around the centre
// (by default the middle of the destination); 0.0 changes nothing and
// answers true; a destination that refuses the angle answers false.
struct RotationCentre {
  double x;
  double y;
};
bool bRotateImage(IDrawingDestination* destination, double angle, std::optional<RotationCentre> centre) noexcept;
