#pragma once
// The gradient rectangle of the language on the current destination: two
// colours along an angle, with up to two middle colours at positions in
// percent (-1: not given).
#include <cstdint>

#include "drawing/surface/GradientFill.h"

class CDrawingLibrary;

// The arguments of one call; every one after the angle may be -1.
struct GradientArguments {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t colour1 = 0, colour2 = 0;
  int32_t angle = 0;
  uint32_t middle1 = 0xFFFFFFFF;
  int32_t position1 = -1;
  uint32_t middle2 = 0xFFFFFFFF;
  int32_t position2 = -1;
};

// The descriptor of the call: a middle colour adds a stop at its position,
// or, when none is given, at 50 (or 33 when a second stop without a
// position follows) for the first and 66 (or half way from the first to
// the end) for the second; positions are kept to 0..100.
GradientDesc GradientOfCall(const GradientArguments& arguments) noexcept;

// Fills (x1, y1) to (x2, y2) through the destination's surface, then
// refreshes all.
void DrawGradientFunction(CDrawingLibrary& library, const GradientArguments& arguments) noexcept;
