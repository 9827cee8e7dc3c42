/*
 * Draws a text label over a background brush and reports clicks on it to the parent. The window
 * procedure keeps no state of its own: each paint reads the style, text and font from the window
 * again, so changes to text or enabled state only need to invalidate it.
 */
#include "platform/controls/Static.h"

#include "platform/controls/ControlBase.h"
#include "platform/controls/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

void PaintStatic(Hwnd window, Hdc dc) {
  Rect client = ClientAreaOf(window);
  Hgdi brush = ControlBrush(window, dc, WM_CTLCOLORSTATIC);
  gdi::FillRect(dc, client, brush);
  uint32_t style = StyleOf(window);
  uint32_t type = style & SS_TYPEMASK;
  // The type is a number within the mask, not a set of bits, so it is compared whole. Types not
  // named here are drawn left-aligned.
  uint32_t format = type == SS_CENTER ? gdi::DT_CENTER : type == SS_RIGHT ? gdi::DT_RIGHT : gdi::DT_LEFT;
  format |= type == SS_LEFTNOWORDWRAP ? gdi::DT_SINGLELINE : gdi::DT_WORDBREAK;
  if (style & SS_NOPREFIX) format |= gdi::DT_NOPREFIX;
  // Vertical centring works only for single-line text, hence both flags.
  if (style & SS_CENTERIMAGE) format |= gdi::DT_SINGLELINE | gdi::DT_VCENTER;
  std::u16string text = WindowTextOf(window);
  Hgdi font = SelectControlFont(window, dc);
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  gdi::DrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), &client, format);
  // Puts the earlier font back, as the context may belong to the caller.
  gdi::SelectObject(dc, font);
}

int32_t StaticProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  switch (message) {
    case WM_PAINT: {
      if (wParam) {
        PaintStatic(window, wParam);
        ValidateRect(window, nullptr);
        return 0;
      }
      PaintStruct paint;
      Hdc dc = BeginPaint(window, &paint);
      PaintStatic(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    // PaintStatic fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      // The default handling stores the new text first, so the repaint finds it.
      int32_t result = DefaultWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, true);
      return result;
    }
    case WM_LBUTTONDOWN:
      // Without SS_NOTIFY the parent hears nothing of clicks.
      if (StyleOf(window) & SS_NOTIFY) NotifyParent(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(window) & SS_NOTIFY) NotifyParent(window, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE: InvalidateRect(window, nullptr, true); return 0;
    default: return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterStaticClass() { RegisterSystemClass(u"STATIC", CS_DBLCLKS | kRedrawOnResize, StaticProcedure, 0, 0); }

}  // namespace platform::ui
