/*
 * Works out a popup's place in 64-bit arithmetic, the requested side first and the screen
 * corrections after, and narrows only the finished edges to 32 bits.
 */
#include "controls/windows/window/PopupPlacement.h"

#include <algorithm>
#include <limits>

namespace ui = platform::ui;

namespace {

int32_t Clamped(int64_t value) noexcept {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

PopupPlacement PlacePopupAt(const ui::Rect& anchor, const ui::Rect& popup, uint32_t flags, int32_t screenWidth,
                            int32_t screenHeight, int32_t shrinkTo) noexcept {
  const int64_t w = int64_t(popup.right) - popup.left;
  int64_t h = int64_t(popup.bottom) - popup.top;
  flags &= ~0xF0u;
  int64_t x = anchor.left, y = anchor.bottom;
  if (flags & kPopupAlignRight) x = int64_t(anchor.right) - w, flags |= kPopupPlacedRight;
  if (flags & kPopupAbove) y = int64_t(anchor.top) - h, flags |= kPopupPlacedAbove;
  if (!(flags & kPopupAnywhere)) {
    if (x < 0) {
      x = 0, flags &= ~kPopupPlacedRight;
    } else if (x + w > screenWidth) {
      x = std::max<int64_t>(int64_t(anchor.right) - w, 0);
      flags |= kPopupPlacedRight;
    }
    // Must come before the bottom test: a popup sent back below here may overflow there and end up
    // above again, shortened.
    if (y < 0) y = anchor.bottom, flags &= ~kPopupPlacedAbove;
    if (y + h > screenHeight) {
      flags |= kPopupPlacedAbove;
      y = int64_t(anchor.top) - h;
      if (y < 0 && shrinkTo >= 0) {
        // Anchor top 500 and bottom 520, height 600, screen height 768, shrinkTo 100: y goes from
        // 520 to -100, then h becomes 500 and y 0.
        h = std::max<int64_t>(anchor.top, shrinkTo);
        y = int64_t(anchor.top) - h;
      }
    }
  }
  return {{Clamped(x), Clamped(y), Clamped(x + w), Clamped(y + h)}, flags};
}
