// The bands of a field an image frame redraws when the field's size
// changes: the slices that move and the parts stretched over the new size.
#include <algorithm>
#include <cstdint>

#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

constexpr uint32_t kRedrawFrameBand = 512;

// Slices come from descriptions: the band is formed in 64 bits.
int32_t Clamp(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

void Redraw(CField& field, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const platform::ui::Rect band{Clamp(left), Clamp(top), Clamp(right), Clamp(bottom)};
  field.InvalidateField(&band, kRedrawFrameBand);
}

}  // namespace

void CImageFrame::InvalidateForResize(CField& field, int32_t oldWidth, int32_t oldHeight, int32_t width,
                                      int32_t height) const noexcept {
  if (oldWidth != width) {
    int64_t start = int64_t(std::min(oldWidth, width)) - nDrawnRight;
    if (!bTileEdgesTopBottom && Parts[kCentrePart]) start = nDrawnLeft;
    Redraw(field, start, 0, width, height);
    if (!bTileEdgesTopBottom && !Parts[kCentrePart]) {
      if (Parts[1]) Redraw(field, nDrawnLeft, 0, width, nDrawnTop);
      if (Parts[7]) Redraw(field, nDrawnLeft, int64_t(height) - nDrawnBottom, width, height);
    }
  }
  if (oldHeight != height) {
    int64_t start = int64_t(std::min(oldHeight, height)) - nDrawnBottom;
    if (!bTileEdgesLeftRight && Parts[kCentrePart]) start = nDrawnTop;
    Redraw(field, 0, start, width, height);
    if (!bTileEdgesLeftRight && !Parts[kCentrePart]) {
      if (Parts[3]) Redraw(field, 0, nDrawnTop, nDrawnLeft, height);
      if (Parts[5]) Redraw(field, int64_t(width) - nDrawnRight, nDrawnTop, width, height);
    }
  }
}
