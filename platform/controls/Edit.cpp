/*
 * Implements the "EDIT" window class, single-line and multi-line text entry, behind one window
 * procedure. Each window has an EditState, made at WM_NCCREATE and dropped at WM_NCDESTROY, which
 * keeps the text and selection in an EditModel beside the scroll offsets and margins. Typing,
 * pasting, cutting and EM_REPLACESEL go through Insert, which filters the text, replaces the
 * selection and has Changed scroll, repaint and notify the parent. Line layout is not cached:
 * painting, hit testing, caret keys and line messages measure the text afresh, so a Layout holds
 * until the text, font, style or size changes.
 */
#include "platform/controls/Edit.h"

#include <algorithm>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/EditModel.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr int32_t kDefaultMargin = 1;

struct EditState {
  EditModel model;
  // 0 shows the text itself; any other value is drawn in place of each character.
  char16_t password = 0;
  bool focused = false;
  // While set, format replaces the rectangle derived from the client area, and the margins have no
  // effect.
  bool formatSet = false;
  Rect format;
  int32_t leftMargin = kDefaultMargin;
  int32_t rightMargin = kDefaultMargin;
  // firstLine is an index into the laid-out lines, wrapped ones included, while scrollX is in
  // pixels.
  int32_t firstLine = 0;
  int32_t scrollX = 0;
  uint32_t inputMode = 0;
};

ControlStates<EditState>& States() {
  // Made on first use and not deleted, so no static destructor runs for it at exit.
  static auto* states = new ControlStates<EditState>;
  return *states;
}

bool Multiline(Hwnd window) { return (StyleOf(window) & ES_MULTILINE) != 0; }
bool ReadOnly(Hwnd window) { return (StyleOf(window) & ES_READONLY) != 0; }

// Measures text in the control's font.
class Measure {
 public:
  // Members are initialised in the order they are declared, and font_ needs dc_, so dc_ must stay
  // declared before it.
  explicit Measure(Hwnd window) : window_(window), dc_(ClientDc(window)), font_(SelectControlFont(window, dc_)) {
    gdi::TextMetrics(dc_, &metrics_);
  }
  ~Measure() {
    // The font that SelectControlFont returned goes back into the context before the context is
    // released.
    gdi::SelectObject(dc_, font_);
    ReleaseDc(window_, dc_);
  }
  int32_t Width(std::u16string_view text) const {
    gdi::Size size{};
    gdi::TextExtent(dc_, text.data(), static_cast<int32_t>(text.size()), &size);
    return size.cx;
  }
  int32_t LineHeight() const { return metrics_.height; }

 private:
  Hwnd window_;
  Hdc dc_;
  Hgdi font_;
  gdi::TextMetric metrics_{};
};

// The masked text has exactly as many characters as the real one, so an index found in the shown
// text is also an index into the model. Hit testing, caret placement and EM_GETLINE rely on this.
std::u16string Shown(const EditState& s) {
  if (!s.password) return s.model.Text();
  return std::u16string(s.model.Text().size(), s.password);
}

Rect FormatRect(Hwnd window, const EditState& s) {
  if (s.formatSet) return s.format;
  Rect client = ClientAreaOf(window);
  return {client.left + s.leftMargin, client.top, client.right - s.rightMargin, client.bottom};
}

// The layout of the shown text: its lines (wrapped between words in a
// multi-line control without ES_AUTOHSCROLL).
struct Layout {
  // The start and length of the lines index into this string, and LineText returns views into it,
  // so the Layout must outlive those views.
  std::u16string shown;
  std::vector<EditLine> lines;
  Rect format;
  int32_t lineHeight;
};

Layout LayOut(Hwnd window, const EditState& s, const Measure& measure) {
  Layout layout{Shown(s), {}, FormatRect(window, s), measure.LineHeight()};
  // A scratch model splits the shown text rather than the real one, so a masked control wraps by
  // the width of what is drawn. A width of -1 is passed when wrapping is off.
  EditModel shownModel;
  shownModel.SetText(layout.shown);
  bool wrap = Multiline(window) && !(StyleOf(window) & ES_AUTOHSCROLL);
  if (Multiline(window)) {
    layout.lines = shownModel.Lines(wrap ? layout.format.Width() : -1,
                                    [&](std::u16string_view t) { return measure.Width(t); });
  } else {
    layout.lines = {{0, static_cast<int32_t>(layout.shown.size())}};
  }
  return layout;
}

std::u16string_view LineText(const Layout& layout, size_t line) {
  const EditLine& l = layout.lines[line];
  return std::u16string_view(layout.shown).substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
}

// The left of a line's text (alignment and horizontal scroll applied).
int32_t LineLeft(Hwnd window, const EditState& s, const Layout& layout, size_t line, const Measure& measure) {
  uint32_t align = StyleOf(window) & (ES_CENTER | ES_RIGHT);
  int32_t width = measure.Width(LineText(layout, line));
  int32_t left = layout.format.left - s.scrollX;
  // Centred and right-aligned lines replace the scrolled position, so scrollX moves left-aligned
  // text alone. With a format rectangle starting at 1 and 100 wide, a centred text of 40 starts at
  // 1 + 60 / 2 = 31.
  if (align == ES_CENTER) left = layout.format.left + (layout.format.Width() - width) / 2;
  if (align == ES_RIGHT) left = layout.format.right - width;
  return left;
}

Point PositionOf(Hwnd window, const EditState& s, const Layout& layout, const Measure& measure, int32_t index) {
  size_t line = static_cast<size_t>(EditModel::LineOf(layout.lines, index));
  const EditLine& l = layout.lines[line];
  // An index beyond the line's own characters, such as one inside a line break, is placed at the
  // line's end.
  int32_t offset = std::min(index - l.start, l.length);
  int32_t x = LineLeft(window, s, layout, line, measure) +
              measure.Width(LineText(layout, line).substr(0, static_cast<size_t>(offset)));
  int32_t y = layout.format.top + (static_cast<int32_t>(line) - s.firstLine) * layout.lineHeight;
  return {x, y};
}

// Finds the gap between characters nearest to a point, the reverse of PositionOf. Points outside
// the text are clamped to the nearest line, and those right of a line give its end.
int32_t IndexAt(Hwnd window, const EditState& s, const Layout& layout, const Measure& measure, Point at) {
  int32_t line = s.firstLine + (at.y - layout.format.top) / std::max(1, layout.lineHeight);
  // Division truncates toward zero, so a point 3 pixels above the top would count as the first
  // visible line. Choosing the line before it lets a drag above the control scroll up, one line
  // for each mouse move.
  if (at.y < layout.format.top) line = s.firstLine - 1;
  line = std::clamp(line, 0, static_cast<int32_t>(layout.lines.size()) - 1);
  const EditLine& l = layout.lines[static_cast<size_t>(line)];
  int32_t left = LineLeft(window, s, layout, static_cast<size_t>(line), measure);
  std::u16string_view text = LineText(layout, static_cast<size_t>(line));
  for (int32_t i = 0; i < l.length; ++i) {
    int32_t before = measure.Width(text.substr(0, static_cast<size_t>(i)));
    int32_t after = measure.Width(text.substr(0, static_cast<size_t>(i + 1)));
    // The middle of a character decides: if it spans 10 to 18, x = 13 gives the index before it
    // and x = 14 the index after it.
    if (at.x < left + (before + after) / 2) return l.start + i;
  }
  return l.start + l.length;
}

void UpdateScrollBar(Hwnd window, const EditState& s, const Layout& layout) {
  if (!(StyleOf(window) & WS_VSCROLL)) return;
  int32_t visible = std::max(1, layout.format.Height() / std::max(1, layout.lineHeight));
  // The range runs over line indices, 0 to count - 1, and the page is the number of whole lines
  // that fit, at least 1.
  ScrollInfo info{sizeof(ScrollInfo), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  static_cast<int32_t>(layout.lines.size()) - 1, static_cast<uint32_t>(visible), s.firstLine, 0};
  SetScrollInfo(window, SB_VERT, &info, true);
}

// Scrolls so the caret shows.
void ShowCaret(Hwnd window, EditState& s) {
  Measure measure(window);
  Layout layout = LayOut(window, s, measure);
  int32_t line = EditModel::LineOf(layout.lines, s.model.Caret());
  int32_t visible = std::max(1, layout.format.Height() / std::max(1, layout.lineHeight));
  if (line < s.firstLine) s.firstLine = line;
  if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
  // Wrapped text fits the width, so horizontal scrolling is left to single-line controls and those
  // with ES_AUTOHSCROLL.
  if (!Multiline(window) || (StyleOf(window) & ES_AUTOHSCROLL)) {
    const EditLine& l = layout.lines[static_cast<size_t>(line)];
    int32_t x = measure.Width(LineText(layout, static_cast<size_t>(line)).substr(
        0, static_cast<size_t>(std::min(s.model.Caret() - l.start, l.length))));
    if (x - s.scrollX < 0) s.scrollX = x;
    // Keeps the caret on the last pixel column inside: at x = 130 in a width of 100, scrollX
    // becomes 31 and the caret lands at 99.
    if (x - s.scrollX > layout.format.Width() - 1) s.scrollX = x - layout.format.Width() + 1;
  }
  UpdateScrollBar(window, s, layout);
}

// To be called after each change of the text. The caret is scrolled into view before the parent is
// told, so a handler that queries the control from EN_UPDATE or EN_CHANGE sees settled scroll
// offsets.
void Changed(Hwnd window, EditState& s) {
  ShowCaret(window, s);
  InvalidateRect(window, nullptr, true);
  NotifyParent(window, EN_UPDATE);
  NotifyParent(window, EN_CHANGE);
}

std::u16string Filtered(Hwnd window, std::u16string text) {
  uint32_t style = StyleOf(window);
  if (!(style & ES_MULTILINE)) {
    // A single-line control keeps what precedes the first line break: "ab\r\ncd" becomes "ab".
    size_t stop = text.find_first_of(u"\r\n");
    if (stop != std::u16string::npos) text.resize(stop);
  }
  for (char16_t& c : text) {
    // Case is changed for the letters a-z and A-Z alone, whose two forms lie 32 apart; accented
    // letters pass unchanged.
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

// Replaces the selection as typing or pasting does; answers whether it changed.
bool Insert(Hwnd window, EditState& s, std::u16string text, bool undoable) {
  text = Filtered(window, std::move(text));
  // One character other than 0-9 refuses the whole text, so pasting "12a" inserts nothing. An
  // empty text passes, which keeps deletion working under ES_NUMBER.
  if ((StyleOf(window) & ES_NUMBER) && std::any_of(text.begin(), text.end(), [](char16_t c) {
        return c < u'0' || c > u'9';
      }))
    return false;
  // With nothing to insert and nothing selected there is no change, so the parent gets no
  // notification.
  if (text.empty() && s.model.SelectionStart() == s.model.SelectionEnd()) return false;
  ReplaceResult result = s.model.Replace(text, undoable);
  // Any result but kReplaced reports EN_MAXTEXT, yet kRefused alone stops here; the others still
  // count as a change and go on to Changed.
  if (result != ReplaceResult::kReplaced) NotifyParent(window, EN_MAXTEXT);
  if (result == ReplaceResult::kRefused) return false;
  Changed(window, s);
  return true;
}

void Copy(Hwnd window, const EditState& s) {
  // A masked control does not put its text on the clipboard, and an empty selection leaves the
  // clipboard's present content alone.
  if (s.password || s.model.SelectionStart() == s.model.SelectionEnd()) return;
  PutClipboardText(window, s.model.Selected());
}

void Paste(Hwnd window, EditState& s) {
  std::u16string text;
  if (!ReadOnly(window) && ClipboardText(window, &text)) Insert(window, s, text, true);
}

void Cut(Hwnd window, EditState& s) {
  // Masked text is refused here as well as in Copy; otherwise the selection would be deleted
  // without having been copied.
  if (ReadOnly(window) || s.password) return;
  Copy(window, s);
  Insert(window, s, u"", true);
}

void MoveCaret(Hwnd window, EditState& s, int32_t caret, bool extend) {
  // Extending keeps the anchor and moves the other end; otherwise both ends meet at caret, which
  // drops the selection.
  s.model.Select(extend ? s.model.Anchor() : caret, caret);
  ShowCaret(window, s);
  InvalidateRect(window, nullptr, false);
}

void KeyDown(Hwnd window, EditState& s, uint32_t key) {
  // A negative key state has its top bit set, which means the key is down.
  bool shift = KeyState(VK_SHIFT) < 0, control = KeyState(VK_CONTROL) < 0;
  EditModel& m = s.model;
  int32_t caret = m.Caret();
  bool empty = m.SelectionStart() == m.SelectionEnd();
  if (control) {
    switch (key) {
      case 'X': Cut(window, s); return;
      case 'C':
      case VK_INSERT: Copy(window, s); return;
      case 'V': Paste(window, s); return;
      case 'Z':
        if (m.Undo()) Changed(window, s);
        return;
      // MoveCaret first puts the caret at the end and scrolls there. Select then takes 0 as the
      // anchor and that caret as the other end, so the whole text is selected.
      case 'A': MoveCaret(window, s, static_cast<int32_t>(m.Text().size()), false), m.Select(0, m.Caret()); return;
      default: break;
    }
  }
  Measure measure(window);
  Layout layout = LayOut(window, s, measure);
  int32_t line = EditModel::LineOf(layout.lines, caret);
  const EditLine& l = layout.lines[static_cast<size_t>(line)];
  switch (key) {
    // Without Shift, an existing selection collapses to its edge instead of moving a character
    // further: with 2 to 5 selected, Left goes to 2 and Right to 5.
    case VK_LEFT: MoveCaret(window, s, !shift && !empty ? m.SelectionStart() : m.Previous(caret), shift); break;
    case VK_RIGHT: MoveCaret(window, s, !shift && !empty ? m.SelectionEnd() : m.Next(caret), shift); break;
    case VK_HOME: MoveCaret(window, s, control ? 0 : l.start, shift); break;
    case VK_END:
      MoveCaret(window, s, control ? static_cast<int32_t>(m.Text().size()) : l.start + l.length, shift);
      break;
    case VK_UP:
    case VK_DOWN: {
      int32_t target = line + (key == VK_UP ? -1 : 1);
      if (!Multiline(window) || target < 0 || target >= static_cast<int32_t>(layout.lines.size())) break;
      // Moves by pixels, not by character count: the caret's point is shifted one line height and
      // hit-tested again, so it lands at the nearest gap in a proportional font. The column is not
      // remembered across short lines.
      Point at = PositionOf(window, s, layout, measure, caret);
      at.y += (key == VK_UP ? -1 : 1) * layout.lineHeight;
      MoveCaret(window, s, IndexAt(window, s, layout, measure, at), shift);
      break;
    }
    case VK_DELETE:
      if (ReadOnly(window)) break;
      if (shift) {
        Cut(window, s);
        break;
      }
      // With no selection, the character after the caret is selected first, so Delete takes the
      // same Insert path as any other replacement and gets its undo and notifications.
      if (empty) m.Select(caret, m.Next(caret));
      Insert(window, s, u"", true);
      break;
    default: break;
  }
}

void Character(Hwnd window, EditState& s, char16_t c) {
  if (ReadOnly(window)) return;
  EditModel& m = s.model;
  if (c == u'\b') {
    // Backspace without a selection selects the character before the caret, then removes it as a
    // replacement by nothing.
    if (m.SelectionStart() == m.SelectionEnd()) m.Select(m.Previous(m.Caret()), m.Caret());
    Insert(window, s, u"", true);
    return;
  }
  if (c == u'\r' || c == u'\n') {
    // Either character starts a new line as the pair CR LF; a single-line control swallows both.
    if (Multiline(window)) Insert(window, s, u"\r\n", true);
    return;
  }
  if (c == u'\t' && !Multiline(window)) return;
  // Ctrl with a letter also arrives as a character, 3 for Ctrl+C, after KeyDown has acted on it;
  // it must not enter the text.
  if (c < 0x20 && c != u'\t') return;
  Insert(window, s, std::u16string(1, c), true);
}

void PaintEdit(Hwnd window, Hdc dc, EditState& s) {
  bool disabled = !IsWindowEnabled(window);
  Hgdi brush = ControlBrush(window, dc, disabled || ReadOnly(window) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  Rect client = ClientAreaOf(window);
  gdi::FillRect(dc, client, brush);
  // Read after ControlBrush, because a handler of the colour message may set the text colour in
  // dc, and that choice has to be picked up here.
  gdi::ColourRef text = disabled ? display::SystemColour(display::COLOR_GRAYTEXT) : gdi::TextColour(dc);
  Measure measure(window);
  Layout layout = LayOut(window, s, measure);
  // Measure selected the font into its own context, so dc needs it too, or the drawn text would
  // not match the measured widths. It precedes SaveDc, so the final SelectObject after RestoreDc
  // puts the earlier font back.
  Hgdi font = SelectControlFont(window, dc);
  gdi::SaveDc(dc);
  // Scrolled text and a partly visible last line would otherwise spill over the margins.
  gdi::IntersectClipRect(dc, layout.format.left, layout.format.top, layout.format.right, layout.format.bottom);
  bool showSelection = s.focused || (StyleOf(window) & ES_NOHIDESEL);
  int32_t selStart = s.model.SelectionStart(), selEnd = s.model.SelectionEnd();
  for (size_t i = static_cast<size_t>(std::max(0, s.firstLine)); i < layout.lines.size(); ++i) {
    int32_t y = layout.format.top + (static_cast<int32_t>(i) - s.firstLine) * layout.lineHeight;
    if (y >= layout.format.bottom) break;
    const EditLine& l = layout.lines[i];
    std::u16string_view lineText = LineText(layout, i);
    int32_t x = LineLeft(window, s, layout, i, measure);
    // Selection ends relative to this line. For a line starting at 10 with 5 characters, a
    // selection of 12 to 20 gives a = 2 and b = 5; a line outside the selection gets a equal to b
    // and draws no highlight.
    int32_t a = std::clamp(selStart - l.start, 0, l.length), b = std::clamp(selEnd - l.start, 0, l.length);
    if (!showSelection) a = b = 0;
    auto draw = [&](int32_t from, int32_t to, bool selected) {
      if (from >= to) return;
      std::u16string_view piece = lineText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
      // Each piece is placed by the width of the text before it, so the three pieces join up as
      // one line.
      int32_t left = x + measure.Width(lineText.substr(0, static_cast<size_t>(from)));
      gdi::SetBackMode(dc, selected ? gdi::OPAQUE : gdi::TRANSPARENT);
      gdi::SetBackColour(dc, display::SystemColour(display::COLOR_HIGHLIGHT));
      gdi::SetTextColour(dc, selected ? display::SystemColour(display::COLOR_HIGHLIGHTTEXT) : text);
      gdi::TextOut(dc, left, y, piece.data(), static_cast<int32_t>(piece.size()));
    };
    draw(0, a, false);
    draw(a, b, true);
    draw(b, l.length, false);
  }
  // The caret is part of the painted content, not a separate object, so moving it or changing the
  // focus has to invalidate the window.
  if (s.focused && selStart == selEnd) {
    Point caret = PositionOf(window, s, layout, measure, s.model.Caret());
    Hgdi pen = gdi::CreatePen(gdi::PS_SOLID, 1, text);
    Hgdi old = gdi::SelectObject(dc, pen);
    gdi::MoveTo(dc, caret.x, caret.y);
    gdi::LineTo(dc, caret.x, caret.y + layout.lineHeight);
    // The pen must be out of the context before it is deleted.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);
  }
  gdi::RestoreDc(dc, -1);
  gdi::SelectObject(dc, font);
}

// Answers the messages that need line positions from one fresh layout. A wParam of -1 means the
// caret's line or position in EM_LINEINDEX, EM_LINEFROMCHAR and EM_LINELENGTH.
int32_t LineMessage(Hwnd window, EditState& s, uint32_t message, uint32_t wParam, int32_t lParam) {
  Measure measure(window);
  Layout layout = LayOut(window, s, measure);
  int32_t count = static_cast<int32_t>(layout.lines.size());
  int32_t caretLine = EditModel::LineOf(layout.lines, s.model.Caret());
  switch (message) {
    case EM_GETLINECOUNT: return count;
    case EM_LINEINDEX: {
      int32_t line = static_cast<int32_t>(wParam) == -1 ? caretLine : static_cast<int32_t>(wParam);
      return line >= 0 && line < count ? layout.lines[static_cast<size_t>(line)].start : -1;
    }
    case EM_LINEFROMCHAR:
      return static_cast<int32_t>(wParam) == -1 ? caretLine
                                                : EditModel::LineOf(layout.lines, static_cast<int32_t>(wParam));
    case EM_LINELENGTH: {
      int32_t index = static_cast<int32_t>(wParam) == -1 ? s.model.Caret() : static_cast<int32_t>(wParam);
      return layout.lines[static_cast<size_t>(EditModel::LineOf(layout.lines, index))].length;
    }
    case EM_GETLINE: {
      if (static_cast<int32_t>(wParam) >= count || !lParam) return 0;
      auto* buffer = FromParam<char16_t>(lParam);
      // On entry the buffer's first element holds its capacity in characters, so it is read before
      // the copy overwrites it. No terminating 0 is written; the caller relies on the returned
      // count.
      uint16_t size = static_cast<uint16_t>(buffer[0]);
      const EditLine& l = layout.lines[wParam];
      int32_t copied = std::min<int32_t>(size, l.length);
      std::copy_n(s.model.Text().begin() + l.start, copied, buffer);
      return copied;
    }
    case EM_POSFROMCHAR: {
      if (static_cast<int32_t>(wParam) > static_cast<int32_t>(s.model.Text().size())) return -1;
      Point p = PositionOf(window, s, layout, measure, static_cast<int32_t>(wParam));
      return MakeLParam(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      int32_t index = IndexAt(window, s, layout, measure, {LowWord(lParam), HighWord(lParam)});
      return MakeLParam(index, EditModel::LineOf(layout.lines, index));
    }
    case EM_LINESCROLL:
      // lParam is a number of lines relative to the present one. The limit is count - 1, so the
      // last line may be scrolled to the top, further than VerticalScroll goes.
      s.firstLine = std::clamp(s.firstLine + lParam, 0, std::max(0, count - 1));
      UpdateScrollBar(window, s, layout);
      InvalidateRect(window, nullptr, true);
      return 1;
    default: return 0;
  }
}

void VerticalScroll(Hwnd window, EditState& s, uint32_t code) {
  Measure measure(window);
  Layout layout = LayOut(window, s, measure);
  int32_t visible = std::max(1, layout.format.Height() / std::max(1, layout.lineHeight));
  // The highest first line that still fills the view: 20 lines with 6 visible give 14, and a text
  // that fits gives 0. The cases below may overshoot, as the clamp after the switch brings them
  // back.
  int32_t last = std::max(0, static_cast<int32_t>(layout.lines.size()) - visible);
  switch (code & 0xFFFF) {
    case SB_LINEUP: --s.firstLine; break;
    case SB_LINEDOWN: ++s.firstLine; break;
    case SB_PAGEUP: s.firstLine -= visible; break;
    case SB_PAGEDOWN: s.firstLine += visible; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: s.firstLine = static_cast<int32_t>(code >> 16); break;
    case SB_TOP: s.firstLine = 0; break;
    case SB_BOTTOM: s.firstLine = last; break;
    default: return;
  }
  s.firstLine = std::clamp(s.firstLine, 0, last);
  UpdateScrollBar(window, s, layout);
  InvalidateRect(window, nullptr, true);
}

int32_t EditProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  // This shared reference keeps the state alive to the end of the message, even if a parent
  // destroys the window while handling a notification.
  std::shared_ptr<EditState> state = States().Find(window);
  // Messages before WM_NCCREATE or after WM_NCDESTROY find no state and get default handling.
  if (!state && message != WM_NCCREATE) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      auto s = States().Make(window);
      if (StyleOf(window) & ES_PASSWORD) s->password = u'*';
      const auto* create = FromParam<CreateStruct>(lParam);
      // The name may be an atom instead of a pointer to text, and then it must not be read as a
      // string.
      if (create && create->name && !IsAtom(create->name)) s->model.SetText(create->name);
      return DefaultWindowProc(window, message, wParam, lParam);
    }
    case WM_NCDESTROY: States().Remove(window); return 0;
    case WM_SETTEXT: {
      const char16_t* text = FromParam<const char16_t>(lParam);
      state->model.SetText(text ? text : u"");
      // The old offsets belong to the old text, so they are cleared before Changed scrolls to the
      // new caret.
      state->firstLine = state->scrollX = 0;
      DefaultWindowProc(window, message, wParam, lParam);
      Changed(window, *state);
      return 1;
    }
    case WM_GETTEXT: return CopyOut(state->model.Text(), FromParam<char16_t>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<int32_t>(state->model.Text().size());
    case WM_PAINT: {
      // A non-zero wParam is a context supplied by the sender; painting goes there without
      // BeginPaint, so the window is validated by hand.
      if (wParam) {
        PaintEdit(window, wParam, *state);
        ValidateRect(window, nullptr);
        return 0;
      }
      PaintStruct paint;
      Hdc dc = BeginPaint(window, &paint);
      PaintEdit(window, dc, *state);
      EndPaint(window, &paint);
      return 0;
    }
    // PaintEdit fills the whole client area itself, so erasing first would add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state->focused = message == WM_SETFOCUS;
      InvalidateRect(window, nullptr, false);
      NotifyParent(window, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      // The button press takes the capture, so moves without it are not part of a selection drag
      // begun here.
      if (message == WM_MOUSEMOVE && GetCapture() != window) return 0;
      if (message == WM_LBUTTONDOWN) {
        SetFocus(window);
        SetCapture(window);
      }
      Measure measure(window);
      Layout layout = LayOut(window, *state, measure);
      int32_t index = IndexAt(window, *state, layout, measure, {LowWord(lParam), HighWord(lParam)});
      // A plain press sets both anchor and caret; moves, and presses with Shift, extend from that
      // anchor.
      MoveCaret(window, *state, index, message == WM_MOUSEMOVE || (wParam & MK_SHIFT));
      return 0;
    }
    case WM_LBUTTONUP:
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK: {
      int32_t caret = state->model.Caret();
      state->model.Select(state->model.WordStart(caret), state->model.WordEnd(caret));
      InvalidateRect(window, nullptr, false);
      return 0;
    }
    case WM_KEYDOWN: KeyDown(window, *state, wParam); return 0;
    case WM_CHAR: Character(window, *state, static_cast<char16_t>(wParam)); return 0;
    case WM_CUT: Cut(window, *state); return 0;
    case WM_COPY: Copy(window, *state); return 0;
    case WM_PASTE: Paste(window, *state); return 0;
    case WM_CLEAR:
      if (!ReadOnly(window)) Insert(window, *state, u"", true);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!state->model.Undo()) return 0;
      Changed(window, *state);
      return 1;
    case WM_GETDLGCODE: {
      uint32_t code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Claims every key so that Enter reaches the control as a line break instead of pressing the
      // dialog's default button.
      if (Multiline(window) && (StyleOf(window) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return static_cast<int32_t>(code);
    }
    case WM_VSCROLL: VerticalScroll(window, *state, wParam); return 0;
    // A new width can wrap the text differently and put the caret's line out of view.
    case WM_SIZE: ShowCaret(window, *state); return DefaultWindowProc(window, message, wParam, lParam);
    case WM_ENABLE: InvalidateRect(window, nullptr, true); return 0;
    case EM_GETSEL: {
      uint32_t start = static_cast<uint32_t>(state->model.SelectionStart()),
               end = static_cast<uint32_t>(state->model.SelectionEnd());
      if (wParam) *reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(wParam)) = start;
      if (lParam) *FromParam<uint32_t>(lParam) = end;
      // The packed result caps each half at 0xFFFF, so longer texts need the two pointers for
      // exact values. A selection of 3 to 10 returns 0x000A0003.
      return static_cast<int32_t>(std::min(start, 0xFFFFu) | std::min(end, 0xFFFFu) << 16);
    }
    case EM_SETSEL: {
      int32_t size = static_cast<int32_t>(state->model.Text().size());
      int32_t start = static_cast<int32_t>(wParam), end = lParam;
      // A start of -1 drops the selection at the caret, and a negative end means the end of the
      // text, so 0 and -1 select everything.
      if (start == -1) {
        state->model.Select(state->model.Caret(), state->model.Caret());
      } else {
        state->model.Select(start, end < 0 ? size : end);
      }
      ShowCaret(window, *state);
      InvalidateRect(window, nullptr, false);
      return 0;
    }
    case EM_REPLACESEL: {
      const char16_t* text = FromParam<const char16_t>(lParam);
      // Read-only is not checked on this path, so a program can still replace text that the user
      // cannot edit; wParam decides whether it can be undone.
      Insert(window, *state, text ? text : u"", wParam != 0);
      return 0;
    }
    case EM_SCROLLCARET: ShowCaret(window, *state); InvalidateRect(window, nullptr, true); return 1;
    case EM_GETMODIFY: return state->model.Modified() ? 1 : 0;
    case EM_SETMODIFY: state->model.SetModified(wParam != 0); return 0;
    case EM_LIMITTEXT: state->model.SetLimit(static_cast<int32_t>(wParam)); return 0;
    case EM_GETLIMITTEXT: return state->model.Limit();
    case EM_CANUNDO: return state->model.CanUndo() ? 1 : 0;
    case EM_EMPTYUNDOBUFFER: state->model.ForgetUndo(); return 0;
    case EM_SETPASSWORDCHAR:
      state->password = static_cast<char16_t>(wParam);
      InvalidateRect(window, nullptr, true);
      return 0;
    case EM_GETPASSWORDCHAR: return state->password;
    case EM_SETREADONLY: {
      uint32_t style = StyleOf(window);
      // The window style is the one record of the read-only state, and ReadOnly reads it afresh on
      // each use.
      SetWindowWord(window, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
      InvalidateRect(window, nullptr, true);
      return 1;
    }
    case EM_GETFIRSTVISIBLELINE: return state->firstLine;
    case EM_SETRECT:
    case EM_SETRECTNP: {
      const Rect* rect = FromParam<const Rect>(lParam);
      // A null rectangle returns the control to the client area less its margins.
      state->formatSet = rect != nullptr;
      if (rect) state->format = *rect;
      if (message == EM_SETRECT) InvalidateRect(window, nullptr, true);
      return 0;
    }
    case EM_GETRECT:
      if (lParam) *FromParam<Rect>(lParam) = FormatRect(window, *state);
      return 0;
    case EM_SETMARGINS:
      // The flags in wParam select which margins change; the left one is in the low word of lParam
      // and the right one in the high word.
      if (wParam & EC_LEFTMARGIN) state->leftMargin = LowWord(lParam);
      if (wParam & EC_RIGHTMARGIN) state->rightMargin = HighWord(lParam);
      return 0;
    case EM_GETMARGINS: return MakeLParam(state->leftMargin, state->rightMargin);
    case EM_SETINPUTMODE: state->inputMode = static_cast<uint32_t>(lParam); return 1;
    case EM_GETINPUTMODE: return static_cast<int32_t>(state->inputMode);
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_LINESCROLL: return LineMessage(window, *state, message, wParam, lParam);
    default: return DefaultWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; without it double-clicking would not select
// a word.
void RegisterEditClass() { RegisterSystemClass(u"EDIT", CS_DBLCLKS | kRedrawOnResize, EditProcedure, 0, 0); }

}  // namespace platform::ui
