#include "controls/appearance/text/AlignRect.h"

namespace ui = platform::ui;

namespace {

int32_t Left(const ui::Rect& frame, int32_t horizontal, int32_t width) {
  switch (horizontal) {
    case -1: case 0: case 3: return frame.left;
    case 1: return frame.left + (frame.right - frame.left - width) / 2;
    case 2: return frame.right - width;
    default: return 0;
  }
}

int32_t Top(const ui::Rect& frame, int32_t vertical, int32_t height) {
  switch (vertical) {
    case -1: case 0: return frame.top;
    case 1: return frame.top + (frame.bottom - frame.top - height) / 2;
    case 2: return frame.bottom - height;
    default: return 0;
  }
}

}  // namespace

ui::Rect AlignRect(const ui::Rect& frame, int32_t horizontal, int32_t vertical, int32_t width,
                   int32_t height) noexcept {
  const int32_t left = Left(frame, horizontal, width), top = Top(frame, vertical, height);
  return {left, top, left + width, vertical == 2 ? frame.bottom : top + height};
}
