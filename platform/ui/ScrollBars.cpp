/*
 * Keeps the range, page and position of the bars in a window's frame, and passes calls about
 * scroll-bar controls on as SBM_ messages. SetScrollInfo makes the changes and ScrollInfoOf reads
 * them; the position and range calls fill a ScrollInfo with a narrow mask and go through these
 * two. The frame bars' state lies in the Window object, is indexed by SB_HORZ or SB_VERT, and is
 * touched under WmLock.
 */
#include "platform/ui/ScrollBars.h"

#include <algorithm>

#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

int32_t AsLParam(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

// The largest position: the last one at which a page still fits.
int32_t LastPosition(const ScrollBarState& s) {
  // The last page covers page - 1 further positions: a range of 0 to 99 with a page of 10 ends at
  // 99 - 9 = 90. A page of 0 counts like 1, giving 99. The sum is done in 64 bits because the page
  // is unsigned, and the result never falls below the minimum.
  int64_t last = static_cast<int64_t>(s.maximum) - std::max<int64_t>(static_cast<int64_t>(s.page) - 1, 0);
  return static_cast<int32_t>(std::max<int64_t>(last, s.minimum));
}

}  // namespace

int32_t SetScrollInfo(Hwnd window, int32_t bar, const ScrollInfo* info, bool redraw) noexcept {
  if (!info || (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  if (bar == SB_CTL) return SendMessage(window, SBM_SETSCROLLINFO, redraw ? 1 : 0, AsLParam(info));
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w) return 0;
  std::lock_guard lock(WmLock());
  ScrollBarState& s = w->scroll[bar];
  if (info->mask & SIF_RANGE) {
    s.minimum = info->minimum;
    // An inverted range collapses to the single position `minimum`.
    s.maximum = std::max(info->minimum, info->maximum);
  }
  // The page comes after the range, since it is limited to the number of positions in the new
  // range.
  if (info->mask & SIF_PAGE) {
    int64_t range = static_cast<int64_t>(s.maximum) - s.minimum + 1;
    s.page = static_cast<uint32_t>(std::min<int64_t>(info->page, range));
  }
  if (info->mask & SIF_POS) s.position = info->position;
  // Done whatever the mask holds, so a new range or page also pulls in an old position: 95 becomes
  // 90 in a range of 0 to 99 with a page of 10. LastPosition is at least the minimum, as
  // std::clamp requires.
  s.position = std::clamp(s.position, s.minimum, LastPosition(s));
  s.disabledWhenUseless = (info->mask & SIF_DISABLENOSCROLL) != 0;
  if (redraw) InvalidateFrameLocked(*w);
  return s.position;
}

bool ScrollInfoOf(Hwnd window, int32_t bar, ScrollInfo* info) noexcept {
  if (!info) return false;
  if (bar == SB_CTL) return SendMessage(window, SBM_GETSCROLLINFO, 0, AsLParam(info)) != 0;
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return false;
  std::lock_guard lock(WmLock());
  const ScrollBarState& s = w->scroll[bar];
  if (info->mask & SIF_RANGE) info->minimum = s.minimum, info->maximum = s.maximum;
  if (info->mask & SIF_PAGE) info->page = s.page;
  if (info->mask & SIF_POS) info->position = s.position;
  // Outside a drag there is no separate thumb place, so the settled position stands in.
  if (info->mask & SIF_TRACKPOS) info->trackPosition = s.tracking ? s.trackPosition : s.position;
  return true;
}

int32_t SetScrollPosition(Hwnd window, int32_t bar, int32_t position, bool redraw) noexcept {
  if (bar == SB_CTL) return SendMessage(window, SBM_SETPOS, static_cast<uint32_t>(position), redraw ? 1 : 0);
  int32_t previous = ScrollPosition(window, bar);
  ScrollInfo info{sizeof(ScrollInfo), SIF_POS, 0, 0, 0, position, 0};
  SetScrollInfo(window, bar, &info, redraw);
  return previous;
}

int32_t ScrollPosition(Hwnd window, int32_t bar) noexcept {
  if (bar == SB_CTL) return SendMessage(window, SBM_GETPOS, 0, 0);
  ScrollInfo info{sizeof(ScrollInfo), SIF_POS, 0, 0, 0, 0, 0};
  return ScrollInfoOf(window, bar, &info) ? info.position : 0;
}

bool SetScrollRange(Hwnd window, int32_t bar, int32_t minimum, int32_t maximum, bool redraw) noexcept {
  if (bar == SB_CTL) return SendMessage(window, SBM_SETRANGE, static_cast<uint32_t>(minimum), maximum) != 0;
  ScrollInfo info{sizeof(ScrollInfo), SIF_RANGE, minimum, maximum, 0, 0, 0};
  SetScrollInfo(window, bar, &info, redraw);
  // The position from SetScrollInfo can't serve as the answer, as 0 is both a valid place and its
  // error value.
  return IsWindow(window);
}

}  // namespace platform::ui
