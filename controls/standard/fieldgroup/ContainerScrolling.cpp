/*
 * Keeps the window's scroll bars, the positions stored here and the owner's scrollX and scrollY in
 * step. A bar message, a resize or a focus change works out a new position, sets it on the bar and
 * hands the difference to ScrollChildren, which moves the child windows and the pixels.
 * InitScrollBars and OnScrollBarsResize fill the shown flags, and while a flag is false the
 * message handler and range check of that direction do nothing. bEnabled has to be set before
 * either of them can set up a bar.
 */
#include "controls/standard/fieldgroup/ContainerScrolling.h"

#include <algorithm>

#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/fieldgroup/FieldGroupField.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

enum ScrollCode : int32_t {
  kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5, kTop = 6, kBottom = 7
};

void SetStyleBits(ui::Hwnd window, uint32_t bits, bool on) {
  const uint32_t style = ui::WindowWord(window, ui::GWL_STYLE);
  const uint32_t changed = on ? style | bits : style & ~bits;
  // Written only when a bit really changes, so repeated calls cause no needless style change.
  if (changed != style) ui::SetWindowWord(window, ui::GWL_STYLE, changed);
}

}  // namespace

bool CContainerScrolling::bSetScrollBar(int32_t bar, int32_t content, int32_t page) noexcept {
  const ui::Hwnd window = owner_.hWnd();
  if (page >= content) {
    SetStyleBits(window, bar == ui::SB_VERT ? ui::WS_VSCROLL : ui::WS_HSCROLL, false);
    return false;
  }
  // The range is 0 to content - 1 and the page is the client size: content 500 in a client of 200
  // gives 0 to 499 with a page of 200.
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_PAGE | ui::SIF_RANGE, 0, content - 1, uint32_t(page), 0, 0};
  ui::SetScrollInfo(window, bar, &info, false);
  return true;
}

void CContainerScrolling::InitScrollBars() noexcept {
  nVerticalPosition = nHorizontalPosition = 0;
  if (!bEnabled || !owner_.hWnd()) return;
  // Changing styles or bars can resize the client area and bring a nested OnScrollBarsResize;
  // bGuard stops that one before it touches the bars. Both styles go on first, then bSetScrollBar
  // takes off the one that is not needed.
  bGuard = true;
  SetStyleBits(owner_.hWnd(), ui::WS_VSCROLL | ui::WS_HSCROLL, true);
  bVerticalShown = bSetScrollBar(ui::SB_VERT, owner_.nContentHeight(), owner_.nClientHeight);
  bHorizontalShown = bSetScrollBar(ui::SB_HORZ, owner_.nContentWidth(), owner_.nClientWidth);
  bGuard = false;
}

int32_t CContainerScrolling::OnScrollBarsResize() noexcept {
  // These run even under the guard and rely on the flags of the previous pass, so a position is
  // corrected before its bar may be dropped below.
  KeepPositionInRange(kHorizontal);
  KeepPositionInRange(kVertical);
  if (!bEnabled || bGuard || !owner_.hWnd()) return 0;
  bGuard = true;
  const bool horizontal = bSetScrollBar(ui::SB_HORZ, owner_.nContentWidth(), owner_.nClientWidth);
  const bool vertical = bSetScrollBar(ui::SB_VERT, owner_.nContentHeight(), owner_.nClientHeight);
  const bool horizontalChanged = horizontal != bHorizontalShown, verticalChanged = vertical != bVerticalShown;
  // The flags are stored before the owner is told, and the guard stays up while it places the
  // children again.
  bHorizontalShown = horizontal, bVerticalShown = vertical;
  if (horizontalChanged) owner_.OnScrollBarsChanged();
  if (verticalChanged) owner_.OnScrollBarsChanged();
  bGuard = false;
  return 0;
}

void CContainerScrolling::KeepPositionInRange(int32_t which) noexcept {
  const bool vertical = which == kVertical;
  if (!(vertical ? bVerticalShown : bHorizontalShown)) return;
  const int32_t content = vertical ? owner_.nContentHeight() : owner_.nContentWidth();
  const int32_t client = vertical ? owner_.nClientHeight : owner_.nClientWidth;
  int32_t& position = vertical ? nVerticalPosition : nHorizontalPosition;
  // With content 500, position 299 and a client grown from 200 to 260, shown is 200 and overflow
  // 60, so the position falls to 239. The 64-bit sum avoids overflow.
  const int64_t shown = int64_t(content) - position - 1;
  if (shown >= client) return;
  const int32_t overflow = int32_t(std::min<int64_t>(client - shown, INT32_MAX));
  // A client larger than the content gives an overflow beyond the position; the smaller of the two
  // stops the position at 0.
  const int32_t moved = std::min(overflow, position);
  position -= moved;
  if (owner_.hWnd()) ui::SetScrollPosition(owner_.hWnd(), vertical ? ui::SB_VERT : ui::SB_HORZ, position, true);
  if (vertical) ScrollChildren(0, -moved);
  else ScrollChildren(-moved, 0);
}

// The new position a scroll code asks for, kept inside the bar's range.
int32_t CContainerScrolling::nScrolled(int32_t code, uint32_t wParam, bool vertical) noexcept {
  const int32_t bar = vertical ? ui::SB_VERT : ui::SB_HORZ;
  const int32_t client = vertical ? owner_.nClientHeight : owner_.nClientWidth;
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_POS, 0, 0, 0, 0, 0};
  ui::ScrollInfoOf(owner_.hWnd(), bar, &info);
  // Content 500 and client 200 give 499 - 200 = 299, the same limit KeepPositionInRange holds to.
  // A page step is four fifths of the client, here 160.
  const int64_t position = info.position, highest = int64_t(info.maximum) - client;
  const int64_t page = int64_t(client) * 4 / 5;
  int64_t target = position;
  switch (code) {
    case kLineUp: target = position - kLineStep; break;
    case kLineDown: target = position + kLineStep; break;
    case kPageUp: target = position - page; break;
    case kPageDown: target = position + page; break;
    case kTop: target = info.minimum; break;
    case kBottom: target = highest; break;
    case kThumbPosition:
    case kThumbTrack: target = int32_t(wParam >> 16); break;
    default: break;
  }
  // From 250 a page down asks for 410 and gets 299. The upper limit is raised to the minimum
  // first, so a client larger than the range yields the minimum. An unlisted code keeps the
  // current position, within the same limits.
  return int32_t(std::min(std::max(target, int64_t(info.minimum)), std::max(highest, int64_t(info.minimum))));
}

int32_t CContainerScrolling::OnVerticalScroll(uint32_t wParam, int32_t) noexcept {
  if (!bVerticalShown || !owner_.hWnd()) return 0;
  const int32_t old = ui::ScrollPosition(owner_.hWnd(), ui::SB_VERT);
  const int32_t target = nScrolled(int32_t(wParam & 0xFFFF), wParam, true);
  if (target == old) return 0;
  ui::SetScrollPosition(owner_.hWnd(), ui::SB_VERT, target, true);
  nVerticalPosition = target;
  ScrollChildren(0, target - old);
  ui::UpdateWindow(owner_.hWnd());
  return 0;
}

int32_t CContainerScrolling::OnHorizontalScroll(uint32_t wParam, int32_t) noexcept {
  if (!bHorizontalShown || !owner_.hWnd()) return 0;
  const int32_t old = ui::ScrollPosition(owner_.hWnd(), ui::SB_HORZ);
  const int32_t target = nScrolled(int32_t(wParam & 0xFFFF), wParam, false);
  if (target == old) return 0;
  ui::SetScrollPosition(owner_.hWnd(), ui::SB_HORZ, target, true);
  nHorizontalPosition = target;
  ScrollChildren(target - old, 0);
  return 0;
}

void CContainerScrolling::ScrollChildren(int32_t dx, int32_t dy) noexcept {
  const ui::Hwnd window = owner_.hWnd();
  if ((dx == 0 && dy == 0) || owner_.nCount() == 0) return;
  // Positive amounts scroll towards the end of the content, so the offsets grow while the
  // children's coordinates and the pixels move the other way.
  owner_.scrollX += dx, owner_.scrollY += dy;
  for (uint32_t i = 0; i < owner_.nCount(); ++i) {
    CField* child = owner_.pFieldAt(i);
    if (!child || !child->hWnd() || ui::ParentOf(child->hWnd()) != window ||
        child->nGetControlType() == kFixedChildType)
      continue;
    child->nBaseX -= dx, child->nBaseY -= dy;
    child->nX -= dx, child->nY -= dy;
    // Computed after the logical coordinates have moved, since the window's new place is derived
    // from them.
    const ui::Rect placed = child->WindowRectOfLogical();
    ui::SetWindowPosition(child->hWnd(), 0, placed.left, placed.top, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE | ui::SWP_NOOWNERZORDER);
    // A transparent child shows what lies behind it, which has just changed.
    if (child->bIsTransparent()) child->InvalidateField(nullptr, 0);
  }
  if (!window) return;
  // WS_CLIPCHILDREN is off just for the scroll, so the area under the children is treated as part
  // of the window; it goes back on for normal painting.
  SetStyleBits(window, ui::WS_CLIPCHILDREN, false);
  ui::ScrollWindow(window, -dx, -dy, nullptr, nullptr, 0, nullptr, ui::SW_ERASE | ui::SW_INVALIDATE);
  SetStyleBits(window, ui::WS_CLIPCHILDREN, true);
}

void CContainerScrolling::EnsureFieldVisible(CField* child) noexcept {
  if (!bEnabled || !child || !child->pWindow || child->pContainerField != &owner_ || !owner_.hWnd()) return;
  const int32_t client = owner_.nClientHeight;
  const int64_t top = int64_t(child->nDescY) - owner_.scrollY, bottom = top + child->nHeight;
  if (top >= 0 && bottom <= client) return;
  if (child->nHeight > client || int64_t(child->nDescX) + child->nWidth < nHorizontalPosition || !bVerticalShown)
    return;
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE, 0, 0, 0, 0, 0};
  ui::ScrollInfoOf(owner_.hWnd(), ui::SB_VERT, &info);
  const int32_t old = nVerticalPosition;
  const int64_t highest = std::max<int64_t>(0, int64_t(info.maximum) - client);
  // Aims to put the child's top at the top of the client. Unscrolled, with content 500 and client
  // 200, a child at 400 asks for 400 and gets 299, which leaves it visible at 101.
  const int32_t wanted = int32_t(std::clamp<int64_t>(old + top, 0, highest));
  ui::SetScrollPosition(owner_.hWnd(), ui::SB_VERT, wanted, true);
  if (wanted == old) return;
  ScrollChildren(0, wanted - old);
  nVerticalPosition = wanted;
}
