// A press on the frame a field draws around itself lands on the window that
// holds the field: the field gets it as a press on its own border.
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

int32_t Packed(int64_t x, int64_t y) noexcept { return int32_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }

}  // namespace

int32_t CWindow::nForwardBorderClick(uint32_t wParam, int32_t x, int32_t y, ui::Hwnd parent) noexcept {
  const ui::Point point{x, y};
  for (CField* field : std::vector<CField*>(Fields)) {
    if (!field->bVisible || !field->hWnd() || ui::ParentOf(field->hWnd()) != parent) continue;
    const ui::Rect outer = field->CurrentRect();
    if (!outer.Contains(point) || field->ClientRectOf(outer).Contains(point)) continue;
    ui::SendMessage(field->hWnd(), ui::WM_NCLBUTTONDOWN, wParam,
                    Packed(int64_t(x) - outer.left, int64_t(y) - outer.top));
    return 1;
  }
  return 0;
}
