#include "controls/windows/functions/ShapeHandles.h"

#include <algorithm>

#include "controls/standard/shape/ShapeField.h"

namespace {

// How close to its field's edges an end may come.
constexpr int32_t kMargin = 5;
// The shape value that places the arrow heads.
constexpr int32_t kHeadsValue = 6;

}  // namespace

bool bHasLineHandles(CShapeField& shape) noexcept { return shape.nKind == CShapeField::kArrowLine; }

void MoveLineEnd(CShapeField& shape, LineEnd end, int32_t x, int32_t y) noexcept {
  const uint8_t suspended = shape.byPaintState & CField::kPaintSuspended;
  shape.byPaintState |= CField::kPaintSuspended;
  int32_t* values = shape.nValues;
  values[kHeadsValue] = 0;
  const int32_t first = end == LineEnd::kStart ? 0 : 2;
  values[first] = x - shape.nX;
  values[first + 1] = y - shape.nY;
  // An end too close to the left or top edge: the field moves by the
  // shortfall and the values follow, so the line stays in place.
  const int32_t left = std::max(0, kMargin - values[first]), up = std::max(0, kMargin - values[first + 1]);
  if (left || up) {
    for (int32_t at = 0; at < 4; at += 2) values[at] += left, values[at + 1] += up;
    shape.MoveTo(shape.nX - left, shape.nY - up);
    shape.ResizeTo(shape.nWidth + left, shape.nHeight + up);
  }
  // Too close to the right or bottom edge: the field grows by it.
  const int32_t right = std::max(0, values[first] + kMargin - shape.nWidth);
  const int32_t down = std::max(0, values[first + 1] + kMargin - shape.nHeight);
  if (right || down) shape.ResizeTo(shape.nWidth + right, shape.nHeight + down);
  shape.byPaintState = uint8_t((shape.byPaintState & ~CField::kPaintSuspended) | suspended);
  shape.Invalidate(nullptr, 1);
}
