// The default handling of a field's scroll bars: their sizes and places
// inside the border, showing a disabled bar when the kind needs one it does
// not manage itself, and repainting a bar after a move.
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/layout/ScrollSettings.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

bool bHasStyle(ui::Hwnd window, uint32_t style) {
  return window && (ui::WindowWord(window, ui::GWL_STYLE) & style) != 0;
}

void Repaint(ui::Hwnd window, int32_t bar, uint32_t style) {
  if (!bHasStyle(window, style)) return;
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_ALL, 0, 0, 0, 0, 0};
  if (ui::ScrollInfoOf(window, bar, &info)) ui::SetScrollInfo(window, bar, &info, true);
}

// A needed bar shows disabled (range 0-1, page 2); an unneeded one goes.
bool Update(ui::Hwnd window, int32_t bar, uint32_t style, bool needed) {
  if (!window) return false;
  const bool had = bHasStyle(window, style);
  if (!needed && !had) return false;
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_PAGE | ui::SIF_RANGE, 0, 1, 2, 0, 0};
  if (needed) info.mask |= ui::SIF_DISABLENOSCROLL;
  ui::SetScrollInfo(window, bar, &info, true);
  return had != bHasStyle(window, style);
}

}  // namespace

int32_t CField::GetVerticalScrollBarWidth() noexcept { return ui::SystemMetric(ui::SM_CYVSCROLL); }

int32_t CField::GetHorizontalScrollBarHeight() noexcept { return ui::SystemMetric(ui::SM_CXHSCROLL); }

ui::Rect CField::GetVerticalScrollBarRect() noexcept {
  const ui::Rect inner = ClientRectOf({0, 0, nWidth, nHeight});
  return {inner.right - GetVerticalScrollBarWidth(), inner.top, inner.right, inner.bottom};
}

ui::Rect CField::GetHorizontalScrollBarRect() noexcept {
  const ui::Rect inner = ClientRectOf({0, 0, nWidth, nHeight});
  return {inner.left, inner.bottom - GetHorizontalScrollBarHeight(), inner.right, inner.bottom};
}

void CField::RefreshVerticalScroll() noexcept { Repaint(hWnd(), ui::SB_VERT, ui::WS_VSCROLL); }

void CField::RefreshHorizontalScroll() noexcept { Repaint(hWnd(), ui::SB_HORZ, ui::WS_HSCROLL); }

void CField::RefreshScrollBars() noexcept {
  RefreshVerticalScroll();
  RefreshHorizontalScroll();
}

bool CField::UpdateVerticalScrollBar() noexcept {
  if (bManagesVerticalBar(nClientHeight)) return false;
  return Update(hWnd(), ui::SB_VERT, ui::WS_VSCROLL, bNeedsVerticalBar(nClientHeight));
}

bool CField::UpdateHorizontalScrollBar() noexcept {
  if (bManagesHorizontalBar(nClientWidth)) return false;
  return Update(hWnd(), ui::SB_HORZ, ui::WS_HSCROLL, bNeedsHorizontalBar(nClientWidth));
}

int32_t CField::nGetHorizontalScrollPos() noexcept {
  return bHasStyle(hWnd(), ui::WS_HSCROLL) ? nGetScrollPos(hWnd(), ui::SB_HORZ) : 0;
}
