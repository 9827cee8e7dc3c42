/*
 * Computes, hit-tests and paints the part of a window around its client area, and runs the drag of
 * its scroll bars. Border and caption sizes are derived from the style bits by the same two
 * helpers in layout, hit testing and painting, so the three agree. Scroll bars get one shared
 * geometry, which painting, press detection and dragging all read. Functions that take a Window
 * expect the caller to hold WmLock(); those that take a handle lock for themselves and release the
 * lock before they draw or send messages.
 */
#include "platform/ui/NonClient.h"

#include <algorithm>

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Keeps the thumb large enough to hit when the page is tiny compared with the range. A track
// shorter than this limits it further.
constexpr int32_t kMinimumThumb = 8;

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so it needs the full comparison: a
// plain mask test would take a thin border for a caption. The edge styles add to the base width: a
// captioned window with WS_EX_CLIENTEDGE at 96 dpi has 3 + 2 = 5.
int32_t BorderOf(uint32_t style, uint32_t exStyle) {
  int32_t border = 0;
  if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (style & WS_THICKFRAME))
    border = SystemMetric(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  if (exStyle & WS_EX_STATICEDGE) border += 1;
  return border;
}

int32_t CaptionOf(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION ? SystemMetric(SM_CYCAPTION) : 0; }

// Layout of one bar along its own axis. The thumb begins at trackStart + thumbStart in window
// coordinates. A thumbLength of 0 means there is no thumb.
struct ScrollGeometry {
  Rect bar;  // window coordinates
  bool vertical;
  int32_t arrow;
  int32_t trackStart;
  int32_t trackLength;
  int32_t thumbStart;  // from the track start
  int32_t thumbLength;
};

// Needs WmLock(). Example: a vertical bar 13 wide and 126 high has arrows of 13 and a track of
// 100. With minimum 0, maximum 99 and page 10, the thumb is 10 * 100 / 100 = 10 long. Position 45
// of 90 possible steps puts it at 45 * (100 - 10) / 90 = 45.
ScrollGeometry GeometryOf(const Window& w, int32_t bar) {
  ScrollGeometry g{};
  g.bar = ScrollBarRectLocked(w, bar);
  g.vertical = bar == SB_VERT;
  int32_t length = g.vertical ? g.bar.Height() : g.bar.Width();
  int32_t thickness = g.vertical ? g.bar.Width() : g.bar.Height();
  // On a short bar the arrows share the length and the track vanishes: length 20 with thickness 13
  // gives two arrows of 10.
  g.arrow = std::min(thickness, length / 2);
  g.trackStart = (g.vertical ? g.bar.top : g.bar.left) + g.arrow;
  g.trackLength = std::max(0, length - 2 * g.arrow);
  const ScrollBarState& s = w.scroll[bar];
  // Widened before subtracting, because the distance between two 32-bit limits may not fit in 32
  // bits.
  int64_t range = static_cast<int64_t>(s.maximum) - s.minimum + 1;
  // Also the way out for a window without this bar: its rectangle is empty, so the track length is
  // 0 and the thumb stays empty.
  if (range <= 0 || g.trackLength <= 0) return g;
  g.thumbLength = s.page == 0 ? std::min(thickness, g.trackLength)
                              : static_cast<int32_t>(std::min<int64_t>(g.trackLength, s.page * g.trackLength / range));
  g.thumbLength = std::min(std::max(g.thumbLength, std::min(kMinimumThumb, g.trackLength)), g.trackLength);
  // The last page fills the view, so the top position can't go beyond maximum - page + 1. A page
  // of 0 counts as 1, which lets the position reach the maximum.
  int64_t positions = range - std::max<int64_t>(s.page, 1);
  // During a drag the thumb follows the stylus, while the stored position stays as the window last
  // set it.
  int32_t position = s.tracking ? s.trackPosition : s.position;
  g.thumbStart = positions <= 0 ? 0
                                : static_cast<int32_t>((position - s.minimum) * (g.trackLength - g.thumbLength) /
                                                       positions);
  return g;
}

void PaintScrollBar(Hdc dc, const ScrollGeometry& g) {
  if (g.bar.IsEmpty()) return;
  // A system colour index plus one stands for that colour's brush, which keeps index 0 distinct
  // from no brush.
  gdi::FillRect(dc, g.bar, display::COLOR_SCROLLBAR + 1);
  Rect first = g.vertical ? Rect{g.bar.left, g.bar.top, g.bar.right, g.bar.top + g.arrow}
                          : Rect{g.bar.left, g.bar.top, g.bar.left + g.arrow, g.bar.bottom};
  Rect last = g.vertical ? Rect{g.bar.left, g.bar.bottom - g.arrow, g.bar.right, g.bar.bottom}
                         : Rect{g.bar.right - g.arrow, g.bar.top, g.bar.right, g.bar.bottom};
  int32_t t = g.trackStart + g.thumbStart;
  Rect thumb = g.vertical ? Rect{g.bar.left, t, g.bar.right, t + g.thumbLength}
                          : Rect{t, g.bar.top, t + g.thumbLength, g.bar.bottom};
  for (const Rect& part : {first, last, thumb}) {
    if (part.IsEmpty()) continue;
    gdi::FillRect(dc, part, display::COLOR_BTNFACE + 1);
    Hgdi pen = gdi::SelectObject(dc, gdi::StockObject(gdi::BLACK_PEN));
    // With the null brush the rectangle draws only its outline and leaves the face colour filled
    // above.
    Hgdi brush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
    gdi::DrawRectangle(dc, part.left, part.top, part.right, part.bottom);
    gdi::SelectObject(dc, pen);
    gdi::SelectObject(dc, brush);
  }
}

// The scroll code of a press on a bar part, or SB_THUMBTRACK on the thumb.
uint32_t PartAt(const ScrollGeometry& g, Point windowPoint) {
  // Only the coordinate along the bar counts. With the track at 13 and a thumb of 10 at offset 45,
  // the thumb covers 58 to 67: 57 pages up and 68 pages down.
  int32_t at = g.vertical ? windowPoint.y : windowPoint.x;
  if (at < g.trackStart) return SB_LINEUP;
  if (at >= g.trackStart + g.trackLength) return SB_LINEDOWN;
  int32_t thumb = g.trackStart + g.thumbStart;
  if (at < thumb) return SB_PAGEUP;
  if (at >= thumb + g.thumbLength) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// The position the thumb shows when dragged by `delta` pixels from `start`.
int32_t PositionForDrag(const Window& w, int32_t bar, int32_t startPosition, int32_t delta) {
  // Inverse of GeometryOf's thumb placement. With 180 positions over 90 free pixels, a drag of 30
  // from position 15 gives 15 + 30 * 180 / 90 = 75. Working from the start position each time
  // keeps rounding from building up over many moves.
  ScrollGeometry g = GeometryOf(w, bar);
  const ScrollBarState& s = w.scroll[bar];
  int64_t positions = static_cast<int64_t>(s.maximum) - s.minimum + 1 - std::max<int64_t>(s.page, 1);
  int32_t free = g.trackLength - g.thumbLength;
  if (positions <= 0 || free <= 0) return s.minimum;
  int64_t position = startPosition + static_cast<int64_t>(delta) * positions / free;
  return static_cast<int32_t>(std::clamp<int64_t>(position, s.minimum, s.minimum + positions));
}

}  // namespace

// Example at 96 dpi: a window of 0,0,240,320 with a caption and a vertical bar loses 3 on each
// side, 26 at the top and 13 at the right, leaving 3,29,224,317.
Rect ClientAreaOf(uint32_t style, uint32_t exStyle, const Rect& window) {
  int32_t border = BorderOf(style, exStyle);
  Rect client = window.Inflate(-border, -border);
  client.top += CaptionOf(style);
  if (style & WS_VSCROLL) client.right -= SystemMetric(SM_CXVSCROLL);
  if (style & WS_HSCROLL) client.bottom -= SystemMetric(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area instead of a negative size.
  client.right = std::max(client.left, client.right);
  client.bottom = std::max(client.top, client.bottom);
  return client;
}

Rect ScrollBarRectLocked(const Window& w, int32_t bar) {
  uint32_t flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (!(w.style & flag)) return {};
  // The bars lie just outside the stored client rectangle, so they move with it. Neither covers
  // the corner where they meet.
  Rect client = w.clientRect.Offset(-w.windowRect.left, -w.windowRect.top);
  if (bar == SB_VERT) return {client.right, client.top, client.right + SystemMetric(SM_CXVSCROLL), client.bottom};
  return {client.left, client.bottom, client.right, client.bottom + SystemMetric(SM_CYHSCROLL)};
}

int32_t HitTestLocked(const Window& w, Point screen) {
  Rect window = WindowScreenRect(w);
  if (!window.Contains(screen)) return HTNOWHERE;
  if (ClientScreenRect(w).Contains(screen)) return HTCLIENT;
  Point inWindow{screen.x - window.left, screen.y - window.top};
  if (ScrollBarRectLocked(w, SB_VERT).Contains(inWindow)) return HTVSCROLL;
  if (ScrollBarRectLocked(w, SB_HORZ).Contains(inWindow)) return HTHSCROLL;
  int32_t border = BorderOf(w.style, w.exStyle), caption = CaptionOf(w.style);
  if (caption && inWindow.y >= border && inWindow.y < border + caption) {
    // The button is a square as wide as the caption is high: in a window 240 wide with border 3
    // and caption 26 it starts at 240 - 3 - 26 = 211.
    int32_t buttonLeft = window.Width() - border - caption;
    if (inWindow.x >= buttonLeft) return (w.exStyle & WS_EX_CAPTIONOKBTN) ? HTOKBUTTON : HTCLOSE;
    return HTCAPTION;
  }
  return HTBORDER;
}

// Copies all it needs under the lock and draws from the copies, so the Window isn't touched while
// drawing.
void PaintFrame(Hwnd window) {
  Rect whole, client;
  uint32_t style, exStyle;
  std::u16string title;
  ScrollGeometry bars[2];
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w) return;
    whole = w->windowRect.Offset(-w->windowRect.left, -w->windowRect.top);
    client = w->clientRect.Offset(-w->windowRect.left, -w->windowRect.top);
    style = w->style;
    exStyle = w->exStyle;
    title = w->text;
    bars[SB_HORZ] = GeometryOf(*w, SB_HORZ);
    bars[SB_VERT] = GeometryOf(*w, SB_VERT);
  }
  if (whole == client) return;
  Hdc dc = WindowDc(window);
  // Keeps the frame drawing off the client pixels, which belong to WM_PAINT.
  gdi::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  int32_t border = BorderOf(style, exStyle), caption = CaptionOf(style);
  Hgdi brush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
  Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, display::SystemColour(display::COLOR_WINDOWFRAME));
  Hgdi oldPen = gdi::SelectObject(dc, pen);
  // Draws the border as nested one-pixel outlines; width 3 gives insets 0, 1 and 2.
  for (int32_t i = 0; i < border; ++i) gdi::DrawRectangle(dc, i, i, whole.right - i, whole.bottom - i);
  // The pen must be out of the DC before it is deleted.
  gdi::SelectObject(dc, oldPen);
  gdi::SelectObject(dc, brush);
  gdi::DeleteObject(pen);
  if (caption) {
    Rect bar{border, border, whole.right - border, border + caption};
    gdi::FillRect(dc, bar, display::COLOR_ACTIVECAPTION + 1);
    gdi::SetBackMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColour(dc, display::SystemColour(display::COLOR_CAPTIONTEXT));
    Rect text = bar.Inflate(-2, 0);
    gdi::DrawText(dc, title.data(), static_cast<int32_t>(title.size()), &text,
                  gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX | gdi::DT_END_ELLIPSIS);
  }
  PaintScrollBar(dc, bars[SB_VERT]);
  PaintScrollBar(dc, bars[SB_HORZ]);
  // With both bars present, the square between their ends belongs to neither and would keep old
  // pixels.
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
    gdi::FillRect(dc, {bars[SB_HORZ].bar.right, bars[SB_VERT].bar.bottom, bars[SB_VERT].bar.right,
                       bars[SB_HORZ].bar.bottom},
                  display::COLOR_BTNFACE + 1);
  ReleaseDc(window, dc);
}

// Fixes the pressed part once, then runs its own message loop until the lift, loss of capture or
// the end of GetMessage. Arrow and page presses send a single scroll message; a thumb press sends
// one for each move and one for the lift.
void TrackFrameScrollBar(Hwnd window, int32_t hit, Point screen) {
  int32_t bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  uint32_t scrollMessage = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  uint32_t part;
  int32_t startPosition;
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w) return;
    Rect whole = WindowScreenRect(*w);
    part = PartAt(GeometryOf(*w, bar), {screen.x - whole.left, screen.y - whole.top});
    startPosition = w->scroll[bar].position;
    if (part == SB_THUMBTRACK) {
      w->scroll[bar].tracking = true;
      w->scroll[bar].trackPosition = startPosition;
    }
  }
  if (part != SB_THUMBTRACK) SendMessage(window, scrollMessage, part, 0);
  SetCapture(window);
  int32_t position = startPosition;
  Message m;
  while (GetCapture() == window && GetMessage(&m, 0, 0, 0) > 0) {
    // Moves and the lift come captured (client coordinates) or, when they
    // were routed before the capture, as frame messages (screen coordinates).
    bool frame = m.message == WM_NCMOUSEMOVE || m.message == WM_NCLBUTTONUP;
    bool move = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
    bool lift = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
    // Other messages are still dispatched, so painting and timers go on during the drag.
    if (m.window != window || (!move && !lift)) {
      TranslateMessage(m);
      DispatchMessage(m);
      continue;
    }
    Point at{LowWord(m.lParam), HighWord(m.lParam)};
    // The press point is in screen coordinates, so captured points must be converted before the
    // distance is taken.
    if (!frame) ClientToScreen(window, &at);
    if (part == SB_THUMBTRACK) {
      {
        std::lock_guard lock(WmLock());
        Window* w = Locked(window);
        if (!w) return;
        int32_t delta = bar == SB_VERT ? at.y - screen.y : at.x - screen.x;
        position = PositionForDrag(*w, bar, startPosition, delta);
        w->scroll[bar].trackPosition = position;
        InvalidateFrameLocked(*w);
      }
      uint32_t code = move ? SB_THUMBTRACK : SB_THUMBPOSITION;
      // The code goes in the low word and the position in the high word: position 75 adds
      // 0x004B0000. Only the position's low 16 bits fit.
      SendMessage(window, scrollMessage, code | static_cast<uint32_t>(position) << 16, 0);
    }
    if (lift) break;
  }
  {
    // Looked up again because a handler may have destroyed the window. With tracking off, the
    // thumb shows the stored position, which this function never writes.
    std::lock_guard lock(WmLock());
    if (Window* w = Locked(window)) w->scroll[bar].tracking = false;
  }
  if (GetCapture() == window) ReleaseCapture();
  SendMessage(window, scrollMessage, SB_ENDSCROLL, 0);
}

}  // namespace platform::ui
