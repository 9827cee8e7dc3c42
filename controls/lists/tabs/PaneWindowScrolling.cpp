// A page whose fields need more room than its pane window shows: the
// window's scroll bars, and the fields moved when it scrolls.
#include <algorithm>

#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/PaneWindow.h"
#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kBarStyles = ui::WS_HSCROLL | ui::WS_VSCROLL;

// The visible size of the window with the bars its content needs: a bar
// in one direction takes room from the other, which may then need one too.
uint32_t nNeededBars(int32_t width, int32_t height, int32_t contentWidth, int32_t contentHeight) {
  bool horizontal = contentWidth > width, vertical = contentHeight > height;
  if (vertical) horizontal = contentWidth > width - ui::SystemMetric(ui::SM_CXVSCROLL);
  if (horizontal) vertical = contentHeight > height - ui::SystemMetric(ui::SM_CYHSCROLL);
  if (vertical) horizontal = contentWidth > width - ui::SystemMetric(ui::SM_CXVSCROLL);
  return (horizontal ? ui::WS_HSCROLL : 0) | (vertical ? ui::WS_VSCROLL : 0);
}

void SetRange(ui::Hwnd window, int32_t bar, int32_t content, int32_t page) {
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_PAGE, 0, std::max(content - 1, 0),
                      uint32_t(std::max(page, 0)), 0, 0};
  ui::SetScrollInfo(window, bar, &info, true);
}

}  // namespace

void CPaneWindow::SetContentSize(int32_t width, int32_t height) noexcept {
  nContentWidth = std::max(width, 0);
  nContentHeight = std::max(height, 0);
  UpdateScrollBars();
}

void CPaneWindow::UpdateScrollBars() noexcept {
  if (!bHasLiveWindow()) return;
  ui::Rect outer{};
  ui::WindowRect(hWnd(), &outer);
  const uint32_t style = ui::WindowWord(hWnd(), ui::GWL_STYLE);
  const uint32_t bars = nNeededBars(outer.Width(), outer.Height(), nContentWidth, nContentHeight);
  if ((style & kBarStyles) != bars) {
    ui::SetWindowWord(hWnd(), ui::GWL_STYLE, (style & ~kBarStyles) | bars);
    ui::SetWindowPosition(hWnd(), 0, 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE | ui::SWP_FRAMECHANGED);
  }
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  SetRange(hWnd(), ui::SB_HORZ, nContentWidth, client.Width());
  SetRange(hWnd(), ui::SB_VERT, nContentHeight, client.Height());
  ScrollTo(ui::SB_HORZ, bars & ui::WS_HSCROLL ? nScrollX : 0);
  ScrollTo(ui::SB_VERT, bars & ui::WS_VSCROLL ? nScrollY : 0);
}

void CPaneWindow::ScrollTo(int32_t bar, int32_t position) noexcept {
  if (!bHasLiveWindow()) return;
  ui::SetScrollPosition(hWnd(), bar, position, true);
  const int32_t kept = ui::ScrollPosition(hWnd(), bar);
  int32_t& current = bar == ui::SB_VERT ? nScrollY : nScrollX;
  const int32_t delta = kept - current;
  current = kept;
  if (delta) MoveFields(bar == ui::SB_VERT ? 0 : delta, bar == ui::SB_VERT ? delta : 0);
}

// A line is a tenth of the page, at least one pixel; the thumb's position
// is the high word.
int32_t CPaneWindow::OnScroll(int32_t bar, uint32_t wParam) noexcept {
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS, 0, 0, 0, 0, 0};
  if (!bHasLiveWindow() || !ui::ScrollInfoOf(hWnd(), bar, &info)) return 0;
  const int64_t position = info.position, page = std::max<int64_t>(info.page, 1), line = std::max<int64_t>(page / 10, 1);
  int64_t target = position;
  switch (wParam & 0xFFFF) {
    case ui::SB_LINEUP: target = position - line; break;
    case ui::SB_LINEDOWN: target = position + line; break;
    case ui::SB_PAGEUP: target = position - page; break;
    case ui::SB_PAGEDOWN: target = position + page; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: target = int32_t(wParam >> 16); break;
    case ui::SB_TOP: target = info.minimum; break;
    case ui::SB_BOTTOM: target = info.maximum; break;
    default: return 0;
  }
  ScrollTo(bar, int32_t(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX)));
  return 0;
}

void CPaneWindow::MoveFields(int32_t dx, int32_t dy) noexcept {
  for (uint32_t i = 0; pPane && i < pPane->nCount(); ++i) {
    CField* field = pPane->pFieldAt(i);
    if (!field || !field->hWnd() || ui::ParentOf(field->hWnd()) != hWnd()) continue;
    field->nX -= dx, field->nY -= dy;
    field->nBaseX -= dx, field->nBaseY -= dy;
    const ui::Rect placed = field->WindowRectOfLogical();
    ui::SetWindowPosition(field->hWnd(), 0, placed.left, placed.top, 0, 0,
                          ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  }
  ui::InvalidateRect(hWnd(), nullptr, true);
}
