// A window taller than its screen: its scroll area, the vertical bar's
// range, and the fields and pixels that move when it scrolls.
#include <algorithm>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

// Tells whether scrolling is set up for this window, not whether it is needed: it stays true while
// the content fits, and bVerticalBarShown says whether the bar is on.
bool CWindow::bScrollAreaActive() const noexcept { return pCodeContext && !bIsBare() && bScrollBars; }

bool CWindow::bSetScrollRange(int32_t bar, int32_t total, int32_t page) noexcept {
  if (bar == ui::SB_HORZ) return false;
  // Content that fits loses the bar's style bit; the scroll offset is left as it was, for the
  // caller to reset.
  if (page >= total) {
    ui::SetWindowWord(hWnd(), ui::GWL_STYLE, ui::WindowWord(hWnd(), ui::GWL_STYLE) & ~ui::WS_VSCROLL);
    return false;
  }
  // The system's last reachable position is maximum - page + 1, hence total - 1: with total 600
  // and page 400 it is 599 - 400 + 1 = 200, just the hidden part.
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_PAGE, 0, total - 1, uint32_t(page), 0, 0};
  ui::SetScrollInfo(hWnd(), bar, &info, false);
  return true;
}

// Fits the new window to the screen. While bRangeGuard is set, size messages from the
// repositioning return early from UpdateScrollBars; if the bar is shown, the fields are laid out
// once more after the guard is down.
void CWindow::InitScrollArea() noexcept {
  nScrollX = nScrollY = 0;
  if (!bScrollAreaActive() || !bHasLiveWindow()) return;
  bScrollAreaStarted = 1;
  bRangeGuard = 1;
  const int32_t screenWidth = ui::SystemMetric(ui::SM_CXSCREEN), screenHeight = ui::SystemMetric(ui::SM_CYSCREEN);
  // The page is the client height the window would have at full screen height: with a screen of
  // 480, nClientHeight 570 and nDescHeight 600 it is 450.
  bVerticalBarShown = bSetScrollRange(ui::SB_VERT, nClientHeight2, screenHeight + nClientHeight - nDescHeight);
  // The bar's width is added so that it does not take room from the fields, as far as the screen
  // allows.
  const int32_t width =
      std::min(rcCreate.Width() + (bVerticalBarShown ? ui::SystemMetric(ui::SM_CXVSCROLL) : 0), screenWidth);
  const int32_t height = std::min(rcCreate.Height(), screenHeight);
  // A minimum above the size just capped to the screen would contradict it, so it is lowered as
  // well.
  nMinWidth = std::min(nMinWidth, width);
  nMinHeight = std::min(nMinHeight, height);
  ui::SetWindowPosition(hWnd(), 0, 0, 0, width, height, ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  ui::Rect rect{};
  ui::WindowRect(hWnd(), &rect);
  if (rect.left < 0 && !(rect.left == kParkedAt && rect.top == kParkedAt))
    ui::SetWindowPosition(hWnd(), 0, 0, rect.top, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  bRangeGuard = 0;
  if (bVerticalBarShown) OnResized();
}

void CWindow::UpdateScrollBars() noexcept {
  // The creation's own size messages come before the area is set up.
  if (!bScrollAreaActive() || !bScrollAreaStarted || bRangeGuard || !bHasLiveWindow()) return;
  // Changing the range can add or remove the bar, which resizes the client area and would lead
  // back in here.
  bRangeGuard = 1;
  const bool wasShown = bVerticalBarShown != 0;
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  bVerticalBarShown = bSetScrollRange(ui::SB_VERT, nClientHeight2, client.Height());
  bRangeGuard = 0;
  if (wasShown == (bVerticalBarShown != 0)) return;
  if (bVerticalBarShown) {
    if (pCurrentField) ScrollFieldIntoView(pCurrentField);
  } else {
    // Without a bar the user could not scroll back, so the content returns first: at nScrollY 120,
    // a field at y -20 goes to 100.
    ui::SetScrollPosition(hWnd(), ui::SB_VERT, 0, true);
    if (nScrollY) ScrollContent(0, -nScrollY);
    nScrollY = 0;
  }
  UpdateClientSize();
  if (hStatusWindow) ui::InvalidateRect(hWnd(), nullptr, true);
}

// A value of -1 keeps that dimension. A live window first returns to offset 0, so that the
// positions taken as new bases below are unscrolled ones; without a live window just the sizes are
// stored.
void CWindow::SetScrollArea(int32_t width, int32_t height) noexcept {
  bRangeGuard = 1;
  const bool alive = bHasLiveWindow();
  if (alive && (nScrollX || nScrollY)) {
    ScrollContent(-nScrollX, -nScrollY);
    ui::SetScrollPosition(hWnd(), ui::SB_HORZ, 0, true);
    ui::SetScrollPosition(hWnd(), ui::SB_VERT, 0, true);
    nScrollX = nScrollY = 0;
  }
  if (width != -1) nClientWidth2 = width;
  if (height != -1) nClientHeight2 = height;
  if (alive) {
    ui::Rect client{};
    ui::ClientRect(hWnd(), &client);
    const bool wasShown = bVerticalBarShown != 0;
    bVerticalBarShown = bSetScrollRange(ui::SB_VERT, nClientHeight2, client.Height());
    if (bVerticalBarShown && !wasShown)
      for (CField* field : Fields) {
        field->nBaseX = field->nX, field->nBaseY = field->nY;
        field->ResizeTo(field->nWidth, field->nHeight);
      }
    UpdateClientSize();
  }
  bRangeGuard = 0;
}

// Positive shifts move the content left and up. The offsets nScrollX and nScrollY are not touched
// here: the caller stores the new ones after the call.
void CWindow::ScrollContent(int32_t dx, int32_t dy) noexcept {
  if ((dx == 0 && dy == 0) || !bHasLiveWindow()) return;
  ui::UpdateWindow(hWnd());
  SetFreeze(true);
  for (CField* field : Fields) {
    // A field whose system window sits inside another one travels with that parent; moving it here
    // too would shift it twice.
    if (!field->hWnd() || ui::ParentOf(field->hWnd()) != hWnd()) continue;
    field->nX -= dx, field->nY -= dy;
    // The base position moves along, so that scrolling leaves its distance from the current
    // position unchanged.
    field->nBaseX -= dx, field->nBaseY -= dy;
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    ui::MapPoints(0, hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    ui::SetWindowPosition(field->hWnd(), 0, rect.left - dx, rect.top - dy, 0, 0,
                          ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  }
  SetFreeze(false);
  ui::RedrawWindow(hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  if (hStatusWindow) ui::InvalidateRect(hStatusWindow, nullptr, true);
}

void CWindow::ScrollFieldIntoView(CField* field) noexcept {
  if (!bScrollAreaActive() || !field || !field->hWnd() || !bHasLiveWindow()) return;
  ui::Rect rect{};
  ui::WindowRect(field->hWnd(), &rect);
  ui::MapPoints(0, hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
  ui::Rect client{};
  ui::ClientRect(hWnd(), &client);
  const int32_t height = client.Height();
  const bool topmost = bIsSmartphone() && bIsTopmostField(field);
  // A bottom edge exactly at the client height counts as outside: in a client of 300, a field from
  // 280 to 300 scrolls.
  const bool outside = rect.top < 0 || rect.top >= height || rect.bottom < 0 || rect.bottom >= height;
  const bool fits = rect.Height() <= height;
  // A table keeps its own cell editor in view.
  const bool cellEditor = field->pContainerField && field->pContainerField->nGetControlType() == control_types::kTable;
  // A field taller than the client stays put unless it is the topmost case, and so does one wholly
  // left of the area, whose left edge lies at -nScrollX.
  if (!(outside || topmost) || cellEditor || !(fits || topmost) || rect.right < -nScrollX || !field->bVisible ||
      !(ui::WindowWord(hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL))
    return;
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE, 0, 0, 0, 0, 0};
  ui::ScrollInfoOf(hWnd(), ui::SB_VERT, &info);
  // Aims the field's top at the client's top, within the range: offset 100, top 350, height 300
  // and maximum 599 want 450 but get 299, so the content scrolls by 199 and the top lands at 151.
  const int32_t wanted = topmost ? 0 : std::max(0, nScrollY + rect.top);
  const int32_t position = std::min(wanted, std::max(0, info.maximum - height));
  ui::SetScrollPosition(hWnd(), ui::SB_VERT, position, true);
  if (position != nScrollY) ScrollContent(0, position - nScrollY);
  nScrollY = position;
}
