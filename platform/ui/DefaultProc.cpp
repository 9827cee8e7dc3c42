// The default window procedure (declared in Window.h).
#include <algorithm>

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr int32_t MA_ACTIVATE = 1;
constexpr uint32_t IDOK = 1;

template <typename T>
T* Pointer(int32_t lParam) {
  // Widening through uint32_t keeps an address above 0x7FFFFFFF from being sign-extended where
  // pointers have 64 bits. Addresses carried in lParam must therefore fit in 32 bits.
  return reinterpret_cast<T*>(static_cast<uintptr_t>(static_cast<uint32_t>(lParam)));
}

int32_t CalcSize(Hwnd window, uint32_t wParam, int32_t lParam) {
  uint32_t style, exStyle;
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w || !lParam) return 0;
    style = w->style;
    exStyle = w->exStyle;
  }
  // With a nonzero wParam, lParam points to NcCalcSizeParams, otherwise to a bare rectangle.
  // Either way the window rectangle comes in and the client area goes out in the same place, where
  // SetWindowPosition reads it back.
  Rect* rect = wParam ? &Pointer<NcCalcSizeParams>(lParam)->rects[0] : Pointer<Rect>(lParam);
  *rect = ClientAreaOf(style, exStyle, *rect);
  return 0;
}

int32_t EraseBackground(Hwnd window, Hdc dc) {
  Hgdi brush = 0;
  Rect client;
  {
    // Brush and size are copied under the lock, and the fill runs after its release.
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w || !w->windowClass) return 0;
    brush = w->windowClass->background;
    client = {0, 0, w->clientRect.Width(), w->clientRect.Height()};
  }
  // Zero tells the sender that nothing was erased, as for a class without a background brush.
  if (!brush) return 0;
  gdi::FillRect(dc, client, brush);
  return 1;
}

// WM_MOVE and WM_SIZE from a change of position.
int32_t PositionChanged(Hwnd window, const WindowPos* position) {
  if (!position) return 0;
  Rect client;
  {
    std::lock_guard lock(WmLock());
    Window* w = Locked(window);
    if (!w) return 0;
    client = w->clientRect;
  }
  // Both messages describe the client area, not the outer window, and are sent after the lock is
  // released. A pure z-order change, with both flags set, sends neither.
  if (!(position->flags & SWP_NOMOVE)) SendMessage(window, WM_MOVE, 0, MakeLParam(client.left, client.top));
  if (!(position->flags & SWP_NOSIZE))
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(client.Width(), client.Height()));
  return 0;
}

int32_t SetText(Hwnd window, const char16_t* text) {
  std::lock_guard lock(WmLock());
  Window* w = Locked(window);
  if (!w) return 0;
  w->text = text ? text : u"";
  // The comparison needs the whole mask, so a style with only some of the WS_CAPTION bits causes
  // no frame repaint.
  if ((w->style & WS_CAPTION) == WS_CAPTION) InvalidateFrameLocked(*w);
  return 1;
}

int32_t GetText(Hwnd window, uint32_t size, char16_t* buffer) {
  if (!buffer || size == 0) return 0;
  std::lock_guard lock(WmLock());
  Window* w = Locked(window);
  if (!w) return 0;
  // The size includes the terminator: for "Hello" and size 4, "Hel" and a zero are written and 3
  // is returned. Size 0 has been turned away above, so the subtraction cannot wrap.
  size_t count = std::min<size_t>(w->text.size(), size - 1);
  std::copy_n(w->text.begin(), count, buffer);
  buffer[count] = 0;
  return static_cast<int32_t>(count);
}

int32_t ControlColour(uint32_t message, Hdc dc) {
  // Edit fields and list boxes take the window colours, the other controls the static ones. The
  // brush returned has the same colour as the text background set in the DC, so text blends with
  // the area around it.
  bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  int32_t back = window ? display::COLOR_WINDOW : display::COLOR_STATIC;
  gdi::SetTextColour(dc, display::SystemColour(window ? display::COLOR_WINDOWTEXT : display::COLOR_STATICTEXT));
  gdi::SetBackColour(dc, display::SystemColour(back));
  return static_cast<int32_t>(SystemColourBrush(back));
}

void FrameButton(Hwnd window, int32_t hit) {
  // The commands are posted, not sent, so the handling of the press ends before they take effect.
  // Other hit codes do nothing.
  if (hit == HTOKBUTTON) {
    PostMessage(window, WM_COMMAND, IDOK, 0);
  } else if (hit == HTCLOSE) {
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

}  // namespace

int32_t DefaultWindowProc(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  switch (message) {
    // By the Win32 convention, zero here would abort the creation.
    case WM_NCCREATE: return 1;
    case WM_NCCALCSIZE: return CalcSize(window, wParam, lParam);
    case WM_NCHITTEST: {
      std::lock_guard lock(WmLock());
      Window* w = Locked(window);
      return w ? HitTestLocked(*w, {LowWord(lParam), HighWord(lParam)}) : HTNOWHERE;
    }
    case WM_NCPAINT: PaintFrame(window); return 0;
    case WM_PAINT: {
      // A nonzero wParam marks the whole window valid without a paint cycle.
      if (wParam) {
        ValidateRect(window, nullptr);
        return 0;
      }
      PaintStruct paint;
      // The empty pair still matters: it validates the update region, without which WM_PAINT would
      // keep coming.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(window, wParam);
    case WM_WINDOWPOSCHANGED: return PositionChanged(window, Pointer<WindowPos>(lParam));
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SETTEXT: return SetText(window, Pointer<const char16_t>(lParam));
    case WM_GETTEXT: return GetText(window, wParam, Pointer<char16_t>(lParam));
    case WM_GETTEXTLENGTH: {
      std::lock_guard lock(WmLock());
      Window* w = Locked(window);
      return w ? static_cast<int32_t>(w->text.size()) : 0;
    }
    case WM_NCLBUTTONDOWN: {
      // For frame messages lParam holds screen coordinates and wParam the hit code, the way
      // RoutePointer packs them.
      Point screen{LowWord(lParam), HighWord(lParam)};
      int32_t hit = static_cast<int32_t>(wParam);
      if (hit == HTVSCROLL || hit == HTHSCROLL) TrackFrameScrollBar(window, hit, screen);
      FrameButton(window, hit);
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off before the comparison. The close button's
      // path ends here: its press posts SC_CLOSE, this sends WM_CLOSE, and the default for that
      // destroys the window.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_ACTIVATE: {
      if ((wParam & 0xFFFF) == WA_INACTIVE) return 0;
      Hwnd focus = GetFocus();
      // A descendant that already has the focus keeps it when its window is activated; only a
      // focus elsewhere, or none, is pulled to the window.
      if (!focus || (focus != window && !IsDescendant(window, focus))) SetFocus(window);
      return 0;
    }
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // For these messages wParam is the DC to be coloured.
    case WM_CTLCOLORSTATIC: return ControlColour(message, wParam);
    case WM_SETFONT: {
      std::lock_guard lock(WmLock());
      if (Window* w = Locked(window)) w->font = wParam;
      return 0;
    }
    case WM_GETFONT: {
      std::lock_guard lock(WmLock());
      Window* w = Locked(window);
      return w ? static_cast<int32_t>(w->font) : 0;
    }
    default: return 0;
  }
}

}  // namespace platform::ui
