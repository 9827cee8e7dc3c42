/*
 * Turns the arguments of one call into a gradient descriptor and fills a rectangle with it.
 * GradientOfCall works on the arguments alone, so defaults and limits are settled before the
 * surface is asked for anything.
 */
#include "drawing/functions/GradientFunction.h"

#include <algorithm>

#include "drawing/colour/ColourValues.h"
#include "drawing/functions/DrawCall.h"
#include "drawing/surface/DrawingSurface.h"

namespace {

constexpr uint32_t kNotGiven = 0xFFFFFFFF;

uint32_t nPercent(int32_t position) noexcept { return uint32_t(std::clamp(position, 0, 100)); }

}  // namespace

GradientDesc GradientOfCall(const GradientArguments& a) noexcept {
  GradientDesc gradient;
  gradient.colour1 = a.colour1;
  gradient.colour2 = a.colour2;
  gradient.angle = a.angle;
  if (a.middle1 != kNotGiven) {
    int32_t position = a.position1;
    if (position == -1) position = a.middle2 == kNotGiven || a.position2 != -1 ? 50 : 33;
    if (!bIsTransparent(a.middle1)) {
      // The count is only ever raised: a transparent first middle colour followed by a visible
      // second one still gives 4, with colour3 left at its default.
      gradient.colourCount = std::max(gradient.colourCount, 3u);
      gradient.colour3 = a.middle1;
      gradient.position3 = nPercent(position);
    }
  }
  if (a.middle2 != kNotGiven) {
    int32_t position = a.position2;
    // Works on the raw first position: 40 gives 40 + 60 / 2 = 70. The result is clamped further
    // down.
    if (position == -1) position = a.position1 == -1 ? 66 : a.position1 + (100 - a.position1) / 2;
    if (a.middle2 != kNoColour) {
      gradient.colourCount = std::max(gradient.colourCount, 4u);
      gradient.colour4 = a.middle2;
      gradient.position4 = nPercent(position);
    }
  }
  return gradient;
}

void DrawGradientFunction(CDrawingLibrary& library, const GradientArguments& a) noexcept {
  const DrawCall call(library);
  if (!call.bReady()) return;
  // The differences are taken in 64 bits, so they cannot overflow before the cast.
  call.Surface().FillGradient(GradientOfCall(a), {a.x1, a.y1, int32_t(int64_t(a.x2) - a.x1), int32_t(int64_t(a.y2) - a.y1)});
  call.RefreshAll();
}
