/*
 * Runs plain list boxes and the drop-down lists of combo boxes through one window procedure, with
 * a state per window found by its handle. ListProcedure handles input, focus and painting and
 * hands the LB_ messages to ListMessage; both work on the same rows, current row and top row.
 * Scrolling goes through SetTop, which keeps the top row in range, updates the scroll bar and asks
 * for a repaint. Mouse and keyboard changes are reported through Notify, while changes made by LB_
 * messages are not.
 */
#include "platform/controls/ListBox.h"

#include <algorithm>

#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlBase.h"
#include "platform/controls/Dialog.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// `data` is the value of LB_SETITEMDATA, or what was passed in place of a string when the list
// keeps no strings.
struct Row {
  std::u16string text;
  uint32_t data = 0;
  bool selected = false;
};

// `current` is -1 when there is no current row, and `top` is the first row shown. A `rowHeight` of
// 0 means not measured yet. With multiple selection the rows' own flags tell what is selected, and
// `current` is just the row last acted on.
struct ListState {
  std::vector<Row> rows;
  int32_t current = -1;
  int32_t top = 0;
  int32_t rowHeight = 0;
  bool focused = false;
  Hwnd combo = 0;  // the combo box a ComboLBox serves
};

ControlStates<ListState>& States() {
  static auto* states = new ControlStates<ListState>;
  return *states;
}

bool OwnerDrawn(Hwnd window) { return (StyleOf(window) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Multiple(Hwnd window) { return (StyleOf(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// Measures on first use and keeps the result; WM_SETFONT sets it back to 0. One height serves all
// rows, so positions are plain multiples of it.
int32_t RowHeight(Hwnd window, ListState& s) {
  if (s.rowHeight > 0) return s.rowHeight;
  Hdc dc = ClientDc(window);
  Hgdi font = SelectControlFont(window, dc);
  gdi::TextMetric m{};
  gdi::TextMetrics(dc, &m);
  gdi::SelectObject(dc, font);
  ReleaseDc(window, dc);
  s.rowHeight = m.height;
  if (OwnerDrawn(window)) {
    MeasureItemStruct measure{ODT_LISTBOX, WindowWord(window, GWL_ID), 0, 0, static_cast<uint32_t>(m.height), 0};
    // An owner-drawn list asks its combo box, or else its parent, for the height. The structure
    // already carries the font height, which stays in force if the receiver leaves it alone or
    // answers 0.
    SendMessage(s.combo ? s.combo : ParentOf(window), WM_MEASUREITEM, measure.controlId, ToParam(&measure));
    if (measure.itemHeight > 0) s.rowHeight = static_cast<int32_t>(measure.itemHeight);
  }
  return s.rowHeight;
}

// Counts whole rows: a height of 50 with rows of 16 gives 3. The minimum of 1 keeps paging and
// ShowRow working in a window lower than one row.
int32_t VisibleRows(Hwnd window, ListState& s) { return std::max(1, ClientAreaOf(window).Height() / RowHeight(window, s)); }

void UpdateScrollBar(Hwnd window, ListState& s) {
  if (!(StyleOf(window) & WS_VSCROLL)) return;
  // The range ends at the last row and the page is the visible count, so the bar stops where
  // SetTop does: 10 rows with 4 visible allow positions up to 9 - 4 + 1 = 6.
  ScrollInfo info{sizeof(ScrollInfo), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  std::max(0, static_cast<int32_t>(s.rows.size()) - 1),
                  static_cast<uint32_t>(VisibleRows(window, s)), s.top, 0};
  SetScrollInfo(window, SB_VERT, &info, true);
}

// Also called with the unchanged top after rows are removed, to pull it back into range and
// refresh the bar and the window.
void SetTop(Hwnd window, ListState& s, int32_t top) {
  int32_t last = std::max(0, static_cast<int32_t>(s.rows.size()) - VisibleRows(window, s));
  s.top = std::clamp(top, 0, last);
  UpdateScrollBar(window, s);
  InvalidateRect(window, nullptr, true);
}

// Scrolls as little as needed: a row above becomes the first one shown, a row below the last. With
// 4 visible rows from 0, row 6 gives top 3. Row -1 scrolls nothing.
void ShowRow(Hwnd window, ListState& s, int32_t row) {
  if (row < 0) return;
  if (row < s.top) SetTop(window, s, row);
  int32_t visible = VisibleRows(window, s);
  if (row >= s.top + visible) SetTop(window, s, row - visible + 1);
}

void Notify(Hwnd window, ListState& s, uint32_t code) {
  // A combo box is told directly, with the current row and whatever the LBS_NOTIFY style says, so
  // `current` must be set before Notify is called.
  if (s.combo) {
    ComboListNotice(s.combo, code, s.current);
    return;
  }
  if (StyleOf(window) & LBS_NOTIFY) NotifyParent(window, code);
}

// With single selection the other rows are cleared first, and row -1 leaves nothing selected. With
// multiple selection the row is added to those already selected.
void SelectRow(Hwnd window, ListState& s, int32_t row) {
  if (!Multiple(window))
    for (Row& r : s.rows) r.selected = false;
  if (row >= 0 && row < static_cast<int32_t>(s.rows.size())) s.rows[static_cast<size_t>(row)].selected = true;
  s.current = row;
  ShowRow(window, s, row);
  InvalidateRect(window, nullptr, true);
}

void PaintList(Hwnd window, Hdc dc, ListState& s) {
  Rect client = ClientAreaOf(window);
  Hgdi brush = ControlBrush(window, dc, WM_CTLCOLORLISTBOX);
  gdi::FillRect(dc, client, brush);
  int32_t height = RowHeight(window, s);
  Hgdi font = SelectControlFont(window, dc);
  // Kept before the loop because each text row sets the colour on the context; unselected rows
  // need the one in force before that.
  gdi::ColourRef text = gdi::TextColour(dc);
  for (int32_t i = s.top; i < static_cast<int32_t>(s.rows.size()); ++i) {
    Rect row{client.left, client.top + (i - s.top) * height, client.right, client.top + (i - s.top + 1) * height};
    // A row cut off by the lower edge is still painted; the loop ends at the first one wholly
    // below it.
    if (row.top >= client.bottom) break;
    const Row& r = s.rows[static_cast<size_t>(i)];
    // The owner paints the whole row, selection and focus included, so the default drawing is
    // skipped. It gets the row's data value with the state flags.
    if (OwnerDrawn(window)) {
      DrawItemStruct item{ODT_LISTBOX, WindowWord(window, GWL_ID), static_cast<uint32_t>(i), ODA_DRAWENTIRE,
                          (r.selected ? ODS_SELECTED : 0u) | (s.focused && i == s.current ? ODS_FOCUS : 0u),
                          window, dc, row, r.data};
      SendMessage(s.combo ? s.combo : ParentOf(window), WM_DRAWITEM, item.controlId, ToParam(&item));
      continue;
    }
    // A system colour index plus one stands for its brush in the Windows convention, which keeps
    // index 0 apart from a null handle.
    if (r.selected) gdi::FillRect(dc, row, display::COLOR_HIGHLIGHT + 1);
    gdi::SetBackMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColour(dc, r.selected ? display::SystemColour(display::COLOR_HIGHLIGHTTEXT) : text);
    Rect textRect = row.Inflate(-2, 0);
    gdi::DrawText(dc, r.text.c_str(), static_cast<int32_t>(r.text.size()), &textRect,
                  gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
  }
  gdi::SelectObject(dc, font);
}

int32_t RowAt(Hwnd window, ListState& s, Point at) {
  // Tested before dividing, because -5 / 16 rounds to 0 and would hit the top row. With top 5 and
  // rows of 16, y = 40 gives 5 + 2 = 7; a point below the last row gives -1.
  if (at.y < 0) return -1;
  int32_t row = s.top + at.y / RowHeight(window, s);
  return row < static_cast<int32_t>(s.rows.size()) ? row : -1;
}

// Case-insensitive prefix or exact search from after `start`, wrapping.
int32_t Find(const ListState& s, int32_t start, const char16_t* text, bool exact) {
  if (!text) return LB_ERR;
  std::u16string wanted(text);
  // Folds the letters A to Z alone; others must match exactly.
  auto fold = [](std::u16string v) {
    for (char16_t& c : v)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return v;
  };
  wanted = fold(wanted);
  int32_t count = static_cast<int32_t>(s.rows.size());
  for (int32_t k = 1; k <= count; ++k) {
    // Begins after `start` and tries `start` itself last: with 4 rows and start 2 the order is 3,
    // 0, 1, 2. A negative start begins at row 0.
    int32_t i = ((start < 0 ? -1 : start) + k) % count;
    std::u16string candidate = fold(s.rows[static_cast<size_t>(i)].text);
    if (exact ? candidate == wanted : candidate.compare(0, wanted.size(), wanted) == 0) return i;
  }
  return LB_ERR;
}

int32_t Insert(Hwnd window, ListState& s, int32_t at, const char16_t* text, bool add) {
  // An owner-drawn list without LBS_HASSTRINGS takes the parameter as a plain value, so it must
  // not be read as a string.
  bool strings = !OwnerDrawn(window) || (StyleOf(window) & LBS_HASSTRINGS);
  Row row;
  if (strings && text) {
    row.text = text;
  } else {
    row.data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
  }
  int32_t count = static_cast<int32_t>(s.rows.size());
  if (add && (StyleOf(window) & LBS_SORT) && strings) {
    // An equal text goes after those already there. The search relies on the rows being in this
    // order, which compares code units and so, unlike Find, puts "Z" before "a".
    at = static_cast<int32_t>(std::upper_bound(s.rows.begin(), s.rows.end(), row,
                                               [](const Row& a, const Row& b) { return a.text < b.text; }) -
                              s.rows.begin());
  } else if (add || at < 0 || at > count) {
    // LB_INSERTSTRING fails past the end, while a negative position appends. A position equal to
    // the count skips this branch and also inserts at the end.
    if (!add && at > count) return LB_ERR;
    at = count;
  }
  s.rows.insert(s.rows.begin() + at, row);
  // Keeps `current` on the same row: inserting at 1 while row 1 is current makes it 2. A value of
  // -1 never qualifies.
  if (s.current >= at) ++s.current;
  UpdateScrollBar(window, s);
  InvalidateRect(window, nullptr, true);
  return at;
}

int32_t ListMessage(Hwnd window, ListState& s, uint32_t message, uint32_t wParam, int32_t lParam) {
  int32_t count = static_cast<int32_t>(s.rows.size());
  int32_t index = static_cast<int32_t>(wParam);
  // Meaningful just for messages whose wParam is a row; LB_SETSEL, for one, carries a flag there
  // and the row in lParam.
  bool valid = index >= 0 && index < count;
  switch (message) {
    case LB_ADDSTRING: return Insert(window, s, -1, FromParam<const char16_t>(lParam), true);
    case LB_INSERTSTRING: return Insert(window, s, index, FromParam<const char16_t>(lParam), false);
    case LB_DELETESTRING:
      if (!valid) return LB_ERR;
      s.rows.erase(s.rows.begin() + index);
      // Removing the current row leaves none current, and the -1 set here fails the next test.
      // Removing row 2 while row 5 is current makes it 4.
      if (s.current == index) s.current = -1;
      if (s.current > index) --s.current;
      SetTop(window, s, s.top);
      return count - 1;
    case LB_RESETCONTENT:
      s.rows.clear();
      s.current = -1;
      SetTop(window, s, 0);
      return 0;
    case LB_SETCURSEL:
      // Index -1 is allowed and clears a single selection.
      if (!valid && index != -1) return LB_ERR;
      SelectRow(window, s, index);
      return index;
    case LB_GETCURSEL: return s.current;
    case LB_SETSEL: {
      int32_t row = lParam;
      for (int32_t i = 0; i < count; ++i)
        if (row == -1 || row == i) s.rows[static_cast<size_t>(i)].selected = wParam != 0;
      InvalidateRect(window, nullptr, true);
      return LB_OKAY;
    }
    case LB_GETSEL: return valid ? (s.rows[wParam].selected ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
      return static_cast<int32_t>(std::count_if(s.rows.begin(), s.rows.end(), [](const Row& r) { return r.selected; }));
    case LB_GETTEXT:
      if (!valid) return LB_ERR;
      // The size passed on includes the terminating null, so the caller's buffer must hold
      // LB_GETTEXTLEN plus one characters.
      return CopyOut(s.rows[wParam].text, FromParam<char16_t>(lParam), static_cast<uint32_t>(s.rows[wParam].text.size() + 1));
    case LB_GETTEXTLEN: return valid ? static_cast<int32_t>(s.rows[wParam].text.size()) : LB_ERR;
    case LB_GETCOUNT: return count;
    case LB_FINDSTRING: return Find(s, index, FromParam<const char16_t>(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(s, index, FromParam<const char16_t>(lParam), true);
    case LB_SELECTSTRING: {
      int32_t found = Find(s, index, FromParam<const char16_t>(lParam), false);
      if (found != LB_ERR) SelectRow(window, s, found);
      return found;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX: SetTop(window, s, index); return LB_OKAY;
    case LB_GETITEMDATA: return valid ? static_cast<int32_t>(s.rows[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid) return LB_ERR;
      s.rows[wParam].data = static_cast<uint32_t>(lParam);
      return LB_OKAY;
    // Stored where RowHeight keeps its measurement, between 1 and 255, so it replaces the measured
    // height until the font is set again.
    case LB_SETITEMHEIGHT: s.rowHeight = std::max(1, LowWord(lParam) & 0xFF); return LB_OKAY;
    case LB_GETITEMHEIGHT: return RowHeight(window, s);
    case LB_GETITEMRECT: {
      if (!valid || !lParam) return LB_ERR;
      // Rows scrolled off above get negative positions: with top 5 and height 16, row 3 spans -32
      // to -16.
      int32_t height = RowHeight(window, s);
      *FromParam<Rect>(lParam) = {0, (index - s.top) * height, ClientAreaOf(window).right, (index - s.top + 1) * height};
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      int32_t row = RowAt(window, s, {LowWord(lParam), HighWord(lParam)});
      // The high word tells a miss (1) from a hit (0); on a hit the low word is the row.
      return row < 0 ? MakeLParam(count, 1) : MakeLParam(row, 0);
    }
    default: return 0;
  }
}

// Targets need no range check here, as SetTop clamps them. For the thumb codes the position is in
// the high word.
void Scroll(Hwnd window, ListState& s, uint32_t code) {
  int32_t visible = VisibleRows(window, s);
  switch (code & 0xFFFF) {
    case SB_LINEUP: SetTop(window, s, s.top - 1); break;
    case SB_LINEDOWN: SetTop(window, s, s.top + 1); break;
    case SB_PAGEUP: SetTop(window, s, s.top - visible); break;
    case SB_PAGEDOWN: SetTop(window, s, s.top + visible); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(window, s, static_cast<int32_t>(code >> 16)); break;
    default: break;
  }
}

int32_t ListProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  // This shared pointer keeps the state alive to the end of the call, even if a notification
  // destroys the window and WM_NCDESTROY removes it from the store.
  std::shared_ptr<ListState> state = States().Find(window);
  if (!state && message != WM_NCCREATE) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      auto s = States().Make(window);
      const auto* create = FromParam<CreateStruct>(lParam);
      // The creation parameter is read as the combo box handle for a pop-up window alone;
      // otherwise `combo` stays 0 and notices go to the parent.
      if (create && create->createParams && (create->style & WS_POPUP))
        s->combo = static_cast<Hwnd>(reinterpret_cast<uintptr_t>(create->createParams));
      return DefaultWindowProc(window, message, wParam, lParam);
    }
    case WM_NCDESTROY: States().Remove(window); return 0;
    case WM_PAINT: {
      // A sender may pass its own context in wParam. BeginPaint is not used then, so the window is
      // validated by hand.
      if (wParam) {
        PaintList(window, wParam, *state);
        ValidateRect(window, nullptr);
        return 0;
      }
      PaintStruct paint;
      Hdc dc = BeginPaint(window, &paint);
      PaintList(window, dc, *state);
      EndPaint(window, &paint);
      return 0;
    }
    // Claims the background as erased, since PaintList fills the whole client area itself; erasing
    // first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      // The list of a combo box does not take the focus when clicked.
      if (!state->combo) SetFocus(window);
      int32_t row = RowAt(window, *state, {LowWord(lParam), HighWord(lParam)});
      if (row < 0) return 0;
      if (Multiple(window)) {
        // A click toggles the row, which SelectRow cannot do, as it just sets the flag.
        state->rows[static_cast<size_t>(row)].selected = !state->rows[static_cast<size_t>(row)].selected;
        state->current = row;
        InvalidateRect(window, nullptr, true);
      } else {
        SelectRow(window, *state, row);
      }
      // Sent for a click on any row, even the one already selected; the keyboard reports a change
      // of row only.
      Notify(window, *state, LBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDBLCLK: Notify(window, *state, LBN_DBLCLK); return 0;
    case WM_KEYDOWN: {
      int32_t count = static_cast<int32_t>(state->rows.size());
      int32_t row = state->current;
      if (wParam == VK_UP) row = std::max(0, row - 1);
      if (wParam == VK_DOWN) row = std::min(count - 1, row + 1);
      if (wParam == VK_HOME) row = 0;
      if (wParam == VK_END) row = count - 1;
      // The count test protects an empty list, where the up key would give max(0, -2) = 0, a row
      // that does not exist. In a filled list with no current row, up and down both lead to row 0.
      if (row != state->current && count > 0) {
        SelectRow(window, *state, row);
        Notify(window, *state, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, false);
      Notify(window, *state, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_VSCROLL: Scroll(window, *state, wParam); return 0;
    // Makes a dialog pass arrow keys and characters to the list instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return static_cast<int32_t>(DLGC_WANTARROWS | DLGC_WANTCHARS);
    case WM_SETFONT:
      // Forgets the height so that the next RowHeight call measures the new font, or asks the
      // owner again.
      state->rowHeight = 0;
      return DefaultWindowProc(window, message, wParam, lParam);
    default:
      if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT)
        return ListMessage(window, *state, message, wParam, lParam);
      return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

// Both classes share one procedure; the `combo` field makes the difference in behaviour.
// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, and so for LBN_DBLCLK, to arrive.
void RegisterListBoxClasses() {
  RegisterSystemClass(u"LISTBOX", CS_DBLCLKS | kRedrawOnResize, ListProcedure, 0, 0);
  RegisterSystemClass(u"ComboLBox", CS_DBLCLKS | kRedrawOnResize, ListProcedure, 0, 0);
}

}  // namespace platform::ui
