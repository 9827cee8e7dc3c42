/*
 * Implements the combo box as a shell around a separate list window, which holds the rows and the
 * selection, plus a child edit that holds the text for CBS_DROPDOWN. ComboProcedure receives the
 * messages, passes row messages on to the list and keeps the per-window ComboState that the
 * helpers share. A choice in the list comes back through ComboListNotice, which updates the
 * visible text, tells the parent and closes the list. State is made at WM_NCCREATE and the inner
 * windows at WM_CREATE, so the other handlers rely on that order.
 */
#include "platform/controls/ComboBox.h"

#include <algorithm>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr uint32_t kEditId = 1001;
constexpr int32_t kVisibleRows = 6;

// The edit handle stays 0 except for CBS_DROPDOWN; handlers test it to decide whether text lives
// in the edit or in the combo's own window text.
struct ComboState {
  Hwnd list = 0;
  Hwnd edit = 0;
  bool dropped = false;
  bool extendedUi = false;
};

// Allocated once and not deleted, so windows torn down during static destruction still find it.
ControlStates<ComboState>& States() {
  static auto* states = new ControlStates<ComboState>;
  return *states;
}

// The kind is a number in the low two bits, not separate flags: 0x0102 (sorted drop-down) gives 2,
// CBS_DROPDOWN.
uint32_t KindOf(Hwnd combo) { return StyleOf(combo) & 3; }

// Painting, the edit's width and ComboBoxInfo all take the width from here, so the three agree on
// where the button starts.
int32_t ButtonWidth() { return SystemMetric(SM_CXVSCROLL); }

// Asks for the length first, leaves room for the terminator that LB_GETTEXT writes, then trims it
// off. A negative length (no such row) gives an empty text.
std::u16string RowText(Hwnd list, int32_t row) {
  int32_t length = SendMessage(list, LB_GETTEXTLEN, static_cast<uint32_t>(row), 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessage(list, LB_GETTEXT, static_cast<uint32_t>(row), ToParam(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Shows the chosen row in the edit or in the combo's own text.
void ShowChoice(Hwnd combo, ComboState& s) {
  // A negative row means nothing is selected, and the shown text is then cleared.
  int32_t row = SendMessage(s.list, LB_GETCURSEL, 0, 0);
  std::u16string text = row >= 0 ? RowText(s.list, row) : u"";
  if (s.edit) {
    SetWindowText(s.edit, text.c_str());
    SendMessage(s.edit, EM_SETSEL, 0, -1);
  } else {
    // Stored as the window's own text, which PaintCombo reads back through WindowTextOf.
    DefaultWindowProc(combo, WM_SETTEXT, 0, ToParam(text.c_str()));
    InvalidateRect(combo, nullptr, false);
  }
}

// Does nothing when the list is already in the wanted state, so CBN_DROPDOWN and CBN_CLOSEUP are
// sent only on a real change.
void ShowDropDown(Hwnd combo, ComboState& s, bool show) {
  if (show == s.dropped) return;
  if (show) {
    // Sent before the rows are counted, so a parent that fills the list in answer to it gets a
    // list of the right height.
    NotifyParent(combo, CBN_DROPDOWN);
    Rect r;
    WindowRect(combo, &r);
    int32_t height = SendMessage(s.list, LB_GETITEMHEIGHT, 0, 0);
    // An empty list still opens one row high, and a long one stops at six: 20 rows of 16 pixels
    // give 6 * 16 + 2 = 98 pixels.
    int32_t rows = std::clamp(SendMessage(s.list, LB_GETCOUNT, 0, 0), 1, kVisibleRows);
    // SWP_NOACTIVATE leaves activation where it is; a combo that lost the focus would close the
    // list again through WM_KILLFOCUS.
    SetWindowPosition(s.list, HWND_TOPMOST, r.left, r.bottom, r.Width(), rows * height + 2, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    s.dropped = true;
  } else {
    ShowWindow(s.list, SW_HIDE);
    // Cleared before the notice, so a parent that asks CB_GETDROPPEDSTATE meanwhile is told the
    // list is closed.
    s.dropped = false;
    NotifyParent(combo, CBN_CLOSEUP);
  }
}

void PaintCombo(Hwnd combo, Hdc dc, ComboState& s) {
  Rect client = ClientAreaOf(combo);
  Hgdi brush = ControlBrush(combo, dc, WM_CTLCOLOREDIT);
  gdi::FillRect(dc, client, brush);
  Rect button{client.right - ButtonWidth(), client.top, client.right, client.bottom};
  gdi::FillRect(dc, button, display::COLOR_BTNFACE + 1);
  // A downward triangle: a button 16 wide and 20 high at (100, 0) gives (103, 8), (113, 8) and
  // (108, 12).
  Point arrow[] = {{button.left + 3, button.top + button.Height() / 2 - 2},
                   {button.right - 3, button.top + button.Height() / 2 - 2},
                   {button.left + button.Width() / 2, button.top + button.Height() / 2 + 2}};
  Hgdi old = gdi::SelectObject(dc, gdi::StockObject(gdi::BLACK_BRUSH));
  gdi::Polygon(dc, arrow, 3);
  gdi::SelectObject(dc, old);
  // With an edit the child window draws the text, so only the background and button are needed
  // here.
  if (s.edit) return;
  std::u16string text = WindowTextOf(combo);
  Rect textRect{client.left + 2, client.top, button.left, client.bottom};
  Hgdi font = SelectControlFont(combo, dc);
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  gdi::DrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), &textRect,
                gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
  gdi::SelectObject(dc, font);
}

// CB_ messages with an LB_ counterpart.
uint32_t ListMessageOf(uint32_t message) {
  switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_SETITEMHEIGHT: return LB_SETITEMHEIGHT;
    case CB_GETITEMHEIGHT: return LB_GETITEMHEIGHT;
    // Zero means the combo handles the message itself. CB_SETCURSEL and CB_SELECTSTRING fall here
    // because the shown text must follow the new selection.
    default: return 0;
  }
}

// Runs for WM_CREATE, where -1 makes the creation of the combo fail.
int32_t Create(Hwnd combo, ComboState& s) {
  Rect client = ClientAreaOf(combo);
  uint32_t style = StyleOf(combo);
  uint32_t listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
  if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
  // Made without WS_VISIBLE, so it stays hidden; the height of 10 is provisional until
  // ShowDropDown sizes it. The combo's handle goes along as the creation parameter.
  s.list = CreateWindow(WS_EX_TOPMOST, u"ComboLBox", u"", listStyle, 0, 0, client.Width(), 10, combo,
                        WindowWord(combo, GWL_ID), nullptr, reinterpret_cast<void*>(static_cast<uintptr_t>(combo)));
  if (!s.list) return -1;
  SendMessage(s.list, WM_SETFONT, ControlFont(combo), 0);
  if (KindOf(combo) == CBS_DROPDOWN) {
    s.edit = CreateWindow(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_COMBOBOX, 0, 0,
                          client.Width() - ButtonWidth(), client.Height(), combo, kEditId, nullptr, nullptr);
    if (!s.edit) return -1;
  }
  return 0;
}

int32_t ComboProcedure(Hwnd combo, uint32_t message, uint32_t wParam, int32_t lParam) {
  // The shared pointer keeps the state alive for this call even if a notice sent below makes the
  // parent destroy the combo.
  std::shared_ptr<ComboState> state = States().Find(combo);
  if (!state && message != WM_NCCREATE) return DefaultWindowProc(combo, message, wParam, lParam);
  if (uint32_t listMessage = ListMessageOf(message)) {
    int32_t result = SendMessage(state->list, listMessage, wParam, lParam);
    // Deleting rows can take the selection with it, so the shown text is read again from the list.
    if (message == CB_RESETCONTENT || message == CB_DELETESTRING) ShowChoice(combo, *state);
    return result;
  }
  switch (message) {
    case WM_NCCREATE: States().Make(combo); return DefaultWindowProc(combo, message, wParam, lParam);
    case WM_CREATE: return Create(combo, *state);
    case WM_DESTROY:
      if (IsWindow(state->list)) DestroyWindow(state->list);
      return 0;
    case WM_NCDESTROY: States().Remove(combo); return 0;
    case WM_PAINT: {
      // A nonzero wParam is a DC to paint into. BeginPaint is skipped then, so the window has to
      // be validated by hand.
      if (wParam) {
        PaintCombo(combo, wParam, *state);
        ValidateRect(combo, nullptr);
        return 0;
      }
      PaintStruct paint;
      Hdc dc = BeginPaint(combo, &paint);
      PaintCombo(combo, dc, *state);
      EndPaint(combo, &paint);
      return 0;
    }
    // PaintCombo fills the whole client area, so a separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      SetFocus(state->edit ? state->edit : combo);
      ShowDropDown(combo, *state, !state->dropped);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) SendMessage(state->list, message, wParam, lParam);
      if (wParam == VK_ESCAPE || wParam == VK_RETURN) ShowDropDown(combo, *state, false);
      return 0;
    case WM_SETFOCUS: NotifyParent(combo, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // Closing first means the parent gets CBN_CLOSEUP before CBN_KILLFOCUS.
      ShowDropDown(combo, *state, false);
      NotifyParent(combo, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND:
      if (static_cast<Hwnd>(lParam) == state->edit) {
        // The edit's notice code is in the high word, and is sent on to the parent as the matching
        // CBN_ code under the combo's own id.
        uint32_t code = wParam >> 16;
        if (code == EN_CHANGE) NotifyParent(combo, CBN_EDITCHANGE);
        if (code == EN_UPDATE) NotifyParent(combo, CBN_EDITUPDATE);
        if (code == EN_SETFOCUS) NotifyParent(combo, CBN_SETFOCUS);
        if (code == EN_KILLFOCUS) NotifyParent(combo, CBN_KILLFOCUS);
      }
      return 0;
    case WM_SETFONT:
      SendMessage(state->list, WM_SETFONT, wParam, lParam);
      if (state->edit) SendMessage(state->edit, WM_SETFONT, wParam, lParam);
      return DefaultWindowProc(combo, message, wParam, lParam);
    case WM_SETTEXT:
      if (state->edit) return SendMessage(state->edit, message, wParam, lParam);
      return DefaultWindowProc(combo, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (state->edit) return SendMessage(state->edit, message, wParam, lParam);
      return DefaultWindowProc(combo, message, wParam, lParam);
    case CB_SETCURSEL: {
      int32_t result = SendMessage(state->list, LB_SETCURSEL, wParam, 0);
      // Runs on failure too: if the list ends up without a selection, the text becomes empty.
      ShowChoice(combo, *state);
      return result;
    }
    case CB_SELECTSTRING: {
      int32_t result = SendMessage(state->list, LB_SELECTSTRING, wParam, lParam);
      ShowChoice(combo, *state);
      return result;
    }
    case CB_SHOWDROPDOWN: ShowDropDown(combo, *state, wParam != 0); return 1;
    case CB_GETDROPPEDSTATE: return state->dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) WindowRect(state->list, FromParam<Rect>(lParam));
      return 1;
    case CB_SETEXTENDEDUI: state->extendedUi = wParam != 0; return 0;
    case CB_GETEXTENDEDUI: return state->extendedUi ? 1 : 0;
    case CB_GETEDITSEL:
      return state->edit ? SendMessage(state->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      if (!state->edit) return CB_ERR;
      // The start is in the low word and the end in the high one: 0x00050002 selects from 2 to 5.
      SendMessage(state->edit, EM_SETSEL, static_cast<uint32_t>(LowWord(lParam)), HighWord(lParam));
      return 1;
    case CB_LIMITTEXT:
      if (state->edit) SendMessage(state->edit, EM_LIMITTEXT, wParam, 0);
      return 1;
    case CB_GETCOMBOBOXINFO: return ComboBoxInfo(combo, FromParam<ComboBoxInfoRecord>(lParam)) ? 1 : 0;
    // DLGC_WANTTAB is left out, so Tab still moves between the controls of a dialog.
    case WM_GETDLGCODE: return static_cast<int32_t>(DLGC_WANTARROWS | DLGC_WANTCHARS);
    default: return DefaultWindowProc(combo, message, wParam, lParam);
  }
}

}  // namespace

void ComboListNotice(Hwnd combo, uint32_t code, int32_t) {
  std::shared_ptr<ComboState> state = States().Find(combo);
  if (!state) return;
  if (code == LBN_SELCHANGE) {
    // The text changes before CBN_SELCHANGE goes out, so a parent reading the combo in its handler
    // sees the new choice.
    ShowChoice(combo, *state);
    NotifyParent(combo, CBN_SELCHANGE);
    // Tested after the notice, since the parent may have closed the list while handling it.
    if (state->dropped) {
      NotifyParent(combo, CBN_SELENDOK);
      ShowDropDown(combo, *state, false);
    }
  } else if (code == LBN_DBLCLK) {
    NotifyParent(combo, CBN_DBLCLK);
  }
}

// Fills the record from the live state: the edit handle is 0 for a combo without one, and the
// button state is 8 while the list is down, else 0. An unknown combo or a null record gives false.
bool ComboBoxInfo(Hwnd combo, ComboBoxInfoRecord* info) noexcept {
  std::shared_ptr<ComboState> state = States().Find(combo);
  if (!state || !info) return false;
  Rect client = ClientAreaOf(combo);
  *info = {sizeof(ComboBoxInfoRecord),
           {client.left, client.top, client.right - ButtonWidth(), client.bottom},
           {client.right - ButtonWidth(), client.top, client.right, client.bottom},
           state->dropped ? 8u : 0u,
           combo,
           state->edit,
           state->list};
  return true;
}

void RegisterComboBoxClass() { RegisterSystemClass(u"ComboBox", CS_DBLCLKS | kRedrawOnResize, ComboProcedure, 0, 0); }

}  // namespace platform::ui
