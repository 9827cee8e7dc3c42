#include "platform/controls/Button.h"

#include "platform/controls/ControlBase.h"
#include "platform/controls/Dialog.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

struct ButtonState {
  uint32_t check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

ControlStates<ButtonState>& States() {
  static auto* states = new ControlStates<ButtonState>;
  return *states;
}

uint32_t TypeOf(Hwnd window) { return StyleOf(window) & BS_TYPEMASK; }

bool IsCheckKind(uint32_t type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void DrawFrameRect(Hdc dc, const Rect& r, int32_t width) {
  Hgdi pen = gdi::SelectObject(dc, gdi::StockObject(gdi::BLACK_PEN));
  Hgdi brush = gdi::SelectObject(dc, gdi::StockObject(gdi::NULL_BRUSH));
  for (int32_t i = 0; i < width; ++i) gdi::DrawRectangle(dc, r.left + i, r.top + i, r.right - i, r.bottom - i);
  gdi::SelectObject(dc, pen);
  gdi::SelectObject(dc, brush);
}

void PaintOwnerDrawn(Hwnd window, Hdc dc, const ButtonState& state) {
  DrawItemStruct item{ODT_BUTTON, WindowWord(window, GWL_ID), 0, ODA_DRAWENTIRE,
                      (state.pushed ? ODS_SELECTED : 0u) | (state.focused ? ODS_FOCUS : 0u) |
                          (IsWindowEnabled(window) ? 0u : ODS_DISABLED),
                      window, dc, ClientAreaOf(window), 0};
  SendMessage(ParentOf(window), WM_DRAWITEM, item.controlId, ToParam(&item));
}

void PaintButton(Hwnd window, Hdc dc) {
  std::shared_ptr<ButtonState> state = States().Find(window);
  if (!state) return;
  uint32_t type = TypeOf(window);
  if (type == BS_OWNERDRAW) return PaintOwnerDrawn(window, dc, *state);
  Rect client = ClientAreaOf(window);
  std::u16string text = WindowTextOf(window);
  Hgdi font = SelectControlFont(window, dc);
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  bool enabled = IsWindowEnabled(window);
  if (IsCheckKind(type) && !(StyleOf(window) & BS_PUSHLIKE)) {
    gdi::FillRect(dc, client, ControlBrush(window, dc, WM_CTLCOLORSTATIC));
    int32_t box = std::min(client.Height(), 13 * display::CurrentDeviceProfile().dpi / 96);
    Rect mark{client.left, client.top + (client.Height() - box) / 2, client.left + box, 0};
    mark.bottom = mark.top + box;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    uint32_t frame = (radio ? gdi::DFCS_BUTTONRADIO : gdi::DFCS_BUTTONCHECK) |
                     (state->check ? gdi::DFCS_CHECKED : 0) | (enabled ? 0 : gdi::DFCS_INACTIVE) |
                     (state->pushed ? gdi::DFCS_PUSHED : 0);
    gdi::DrawFrameControl(dc, mark, gdi::DFC_BUTTON, frame);
    Rect label{mark.right + 4, client.top, client.right, client.bottom};
    gdi::DrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), &label, gdi::DT_SINGLELINE | gdi::DT_VCENTER);
  } else if (type == BS_GROUPBOX) {
    gdi::TextMetric m{};
    gdi::TextMetrics(dc, &m);
    DrawFrameRect(dc, {client.left, client.top + m.height / 2, client.right, client.bottom}, 1);
    Rect label{client.left + 6, client.top, client.right - 6, client.top + m.height};
    gdi::SetBackMode(dc, gdi::OPAQUE);
    gdi::SetBackColour(dc, display::SystemColour(display::COLOR_STATIC));
    gdi::DrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), &label, gdi::DT_SINGLELINE);
  } else {
    bool down = state->pushed || ((StyleOf(window) & BS_PUSHLIKE) && state->check);
    gdi::FillRect(dc, client, (down ? display::COLOR_BTNSHADOW : display::COLOR_BTNFACE) + 1);
    DrawFrameRect(dc, client, type == BS_DEFPUSHBUTTON ? 2 : 1);
    gdi::SetTextColour(dc, display::SystemColour(enabled ? display::COLOR_BTNTEXT : display::COLOR_GRAYTEXT));
    gdi::DrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), &client,
                  gdi::DT_SINGLELINE | gdi::DT_CENTER | gdi::DT_VCENTER);
    if (state->focused) gdi::DrawFocusRect(dc, client.Inflate(-3, -3));
  }
  gdi::SelectObject(dc, font);
}

void Click(Hwnd window) {
  std::shared_ptr<ButtonState> state = States().Find(window);
  if (!state) return;
  switch (TypeOf(window)) {
    case BS_AUTOCHECKBOX: state->check = state->check ? BST_UNCHECKED : BST_CHECKED; break;
    case BS_AUTO3STATE: state->check = (state->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: state->check = BST_CHECKED; break;
    default: break;
  }
  InvalidateRect(window, nullptr, false);
  NotifyParent(window, BN_CLICKED);
}

void SetPushed(Hwnd window, bool pushed) {
  std::shared_ptr<ButtonState> state = States().Find(window);
  if (!state || state->pushed == pushed) return;
  state->pushed = pushed;
  InvalidateRect(window, nullptr, false);
}

uint32_t DialogCode(Hwnd window) {
  switch (TypeOf(window)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

int32_t ButtonProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  switch (message) {
    case WM_NCCREATE: States().Make(window); return DefaultWindowProc(window, message, wParam, lParam);
    case WM_NCDESTROY: States().Remove(window); return 0;
    case WM_PAINT: {
      if (wParam) {
        PaintButton(window, wParam);
        ValidateRect(window, nullptr);
        return 0;
      }
      PaintStruct paint;
      Hdc dc = BeginPaint(window, &paint);
      PaintButton(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(window);
      SetCapture(window);
      SetPushed(window, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window)
        SetPushed(window, ClientAreaOf(window).Contains({LowWord(lParam), HighWord(lParam)}));
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != window) return 0;
      ReleaseCapture();
      bool inside = ClientAreaOf(window).Contains({LowWord(lParam), HighWord(lParam)});
      SetPushed(window, false);
      if (inside) Click(window);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(window, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        SetPushed(window, false);
        Click(window);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      if (auto state = States().Find(window)) state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, false);
      if (StyleOf(window) & BS_NOTIFY) NotifyParent(window, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
      return 0;
    }
    case WM_CAPTURECHANGED: SetPushed(window, false); return 0;
    case WM_GETDLGCODE: return static_cast<int32_t>(DialogCode(window));
    case BM_GETCHECK: {
      auto state = States().Find(window);
      return state ? static_cast<int32_t>(state->check) : 0;
    }
    case BM_SETCHECK:
      if (auto state = States().Find(window)) state->check = wParam;
      InvalidateRect(window, nullptr, false);
      return 0;
    case BM_GETSTATE: {
      auto state = States().Find(window);
      if (!state) return 0;
      return static_cast<int32_t>(state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0));
    }
    case BM_SETSTATE: SetPushed(window, wParam != 0); return 0;
    case BM_SETSTYLE:
      SetWindowWord(window, GWL_STYLE, (StyleOf(window) & ~0xFFFFu) | (wParam & 0xFFFF));
      if (lParam) InvalidateRect(window, nullptr, true);
      return 0;
    case BM_CLICK: Click(window); return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      int32_t result = DefaultWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, true);
      return result;
    }
    default: return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() { RegisterSystemClass(u"BUTTON", CS_DBLCLKS | kRedrawOnResize, ButtonProcedure, 0, 0); }

}  // namespace platform::ui
