#include "controls/objectmodel/layout/ScrollSettings.h"

#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

uint32_t StyleBitOf(int32_t bar) noexcept { return bar == ui::SB_HORZ ? ui::WS_HSCROLL : ui::WS_VSCROLL; }

uint32_t StyleOf(ui::Hwnd window) noexcept { return ui::WindowWord(window, ui::GWL_STYLE); }

}  // namespace

uint32_t SetScrollRange(ui::Hwnd window, int32_t bar, int32_t maximum, int32_t page) noexcept {
  const uint32_t style = StyleOf(window);
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_DISABLENOSCROLL | ui::SIF_PAGE | ui::SIF_RANGE, 0, 0, 0, 0, 0};
  ui::ScrollInfoOf(window, bar, &info);
  info.mask = ui::SIF_DISABLENOSCROLL | ui::SIF_PAGE | ui::SIF_RANGE;
  info.minimum = 0, info.maximum = maximum, info.page = uint32_t(page);
  ui::SetScrollInfo(window, bar, &info, true);
  const uint32_t other = StyleBitOf(bar == ui::SB_HORZ ? ui::SB_VERT : ui::SB_HORZ);
  const uint32_t now = StyleOf(window);
  if ((style & other) == 0 && (now & other) != 0) ui::SetWindowWord(window, ui::GWL_STYLE, now & ~other);
  return style;
}

uint32_t SetScrollBarIdle(ui::Hwnd window, int32_t bar) noexcept {
  const uint32_t style = StyleOf(window);
  const uint32_t bit = StyleBitOf(bar);
  if ((style & bit) == 0) return style;
  const ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_PAGE | ui::SIF_RANGE, 0, 1, 2, 0, 0};
  ui::SetScrollInfo(window, bar, &info, true);
  if (StyleOf(window) & bit) ui::SetWindowWord(window, ui::GWL_STYLE, style);
  return style;
}

int32_t nGetScrollPos(ui::Hwnd window, int32_t bar) noexcept {
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_POS, 0, 0, 0, 0, 0};
  return ui::ScrollInfoOf(window, bar, &info) ? info.position : 0;
}

bool bGetScrollRange(ui::Hwnd window, int32_t bar, int32_t* minimum, int32_t* maximum) noexcept {
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE, 0, 0, 0, 0, 0};
  if (!ui::ScrollInfoOf(window, bar, &info)) return false;
  if (minimum) *minimum = info.minimum;
  if (maximum) *maximum = info.maximum;
  return true;
}
