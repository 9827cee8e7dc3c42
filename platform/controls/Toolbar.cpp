// The tool bar of command bars and menu bars (declared in CommonControls.h).
#include <algorithm>
#include <vector>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlBase.h"
#include "platform/controls/Dialog.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/ClassStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr int32_t kSeparatorWidth = 6;
// Also the fixed width of the adornments, which Layout places without asking ButtonWidth.
constexpr int32_t kMinimumButton = 24;
// Serves as a marker in the command field: Layout puts such a button at the right edge, Paint
// draws an X on it and Press closes the parent instead of sending WM_COMMAND.
constexpr int32_t kCloseCommand = -1;  // the close adornment

// The caller's ToolButton together with what the bar keeps for itself. The text is an own copy, so
// the caller's string need not outlive the call that adds the button.
struct Button {
  ToolButton button{};
  std::u16string text;
  Hmenu popup = 0;  // a menu button's sub-menu
  // A menu button whose entry the menu's owner draws, and the entry's value.
  bool ownerDrawn = false;
  uint32_t itemData = 0;
  int32_t width = 0;  // given by TBIF_SIZE (0: as its content asks)
  // The width the owner measured for an owner-drawn button, and the owner
  // that measured it (none until measured, or once the button changed).
  mutable int32_t measuredWidth = 0;
  // Mutable, like the width above, because layout and painting see the buttons as const and still
  // fill this cache. 0 means not measured.
  mutable Hwnd measuredBy = 0;
};

struct ToolState {
  std::vector<Button> buttons;
  Hmenu menu = 0;
  uint32_t imageList = 0;
  // Index of the button held down, -1 for none. It is set on WM_LBUTTONDOWN and cleared on
  // WM_LBUTTONUP.
  int32_t pressed = -1;
};

ControlStates<ToolState>& States() {
  static auto* states = new ControlStates<ToolState>;
  return *states;
}

// Measures with the font that Paint selects, so that the width given to a button fits its label.
// The old font goes back before the device context is released.
int32_t TextWidth(Hwnd bar, const std::u16string& text) {
  Hdc dc = ClientDc(bar);
  Hgdi font = SelectControlFont(bar, dc);
  gdi::Size size{};
  gdi::TextExtent(dc, text.c_str(), static_cast<int32_t>(text.size()), &size);
  gdi::SelectObject(dc, font);
  ReleaseDc(bar, dc);
  return size.cx;
}

// The width the bar's owner measures for an owner-drawn menu button: asked
// once, and again when the button or the bar's owner changed.
int32_t OwnerDrawnWidth(Hwnd bar, const Button& b) {
  const Hwnd owner = ParentOf(bar);
  // A bar without an owner must not match, since measuredBy 0 stands for unmeasured; such a bar
  // asks again on each layout.
  if (b.measuredBy == owner && owner) return b.measuredWidth;
  // The owner recognises the entry by its command and item value, and answers by writing itemWidth
  // into this record during the send.
  MeasureItemStruct measure{ODT_MENU, 0, static_cast<uint32_t>(b.button.command), 0, 0, b.itemData};
  SendMessage(owner, WM_MEASUREITEM, 0, ToParam(&measure));
  b.measuredWidth = static_cast<int32_t>(measure.itemWidth);
  b.measuredBy = owner;
  return b.measuredWidth;
}

// The size of a button's picture in the bar's image list (none: 0 by 0).
Size ImageSize(const ToolState& s, const Button& b) {
  Size size{};
  if (b.button.bitmap < 0 || b.button.bitmap >= ImageListCount(s.imageList)) return size;
  ImageListImageSize(s.imageList, &size.cx, &size.cy);
  return size;
}

// The order of the tests decides: hidden wins over everything, a separator ignores a width set
// through TBIF_SIZE, and such a width wins over the owner's measure. Otherwise a 16 wide picture
// with 30 wide text takes 16 + 30 + 8 = 54, and the picture alone takes 24.
int32_t ButtonWidth(Hwnd bar, const ToolState& s, const Button& b) {
  if (b.button.state & TBSTATE_HIDDEN) return 0;
  if (b.button.style & TBSTYLE_SEP) return kSeparatorWidth;
  if (b.width > 0) return b.width;
  if (b.ownerDrawn) return OwnerDrawnWidth(bar, b);
  const int32_t image = ImageSize(s, b).cx;
  const int32_t text = b.text.empty() && image > 0 ? 0 : TextWidth(bar, b.text);
  return std::max(kMinimumButton, image + text + 8);
}

// Returns one rectangle per button at the same index, in client coordinates; painting, hit testing
// and Press all rely on that match. Hidden buttons get zero width but keep their entry. The result
// is not stored, so each call reflects the current buttons and bar size.
std::vector<Rect> Layout(Hwnd bar, const ToolState& s) {
  Rect client = ClientAreaOf(bar);
  std::vector<Rect> rects;
  int32_t x = 0;
  for (const Button& b : s.buttons) {
    const int32_t width = ButtonWidth(bar, s, b);
    rects.push_back({x, client.top, x + width, client.bottom});
    x += width;
  }
  // Adornments sit at the right end.
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    // Adornments are known by command alone, so a button with IDOK moves to the right end however
    // it was added.
    if (s.buttons[i].button.command != kCloseCommand && s.buttons[i].button.command != IDOK) continue;
    bool close = s.buttons[i].button.command == kCloseCommand;
    // In a client area 240 wide the close button takes 216 to 240 and OK takes 192 to 216. OK
    // keeps that place even when there is no close button.
    int32_t right = client.right - (close ? 0 : kMinimumButton);
    rects[i] = {right - kMinimumButton, client.top, right, client.bottom};
  }
  return rects;
}

// When several buttons share a command the first one is found, so messages that name a command act
// on that one only.
int32_t IndexOfCommand(const ToolState& s, int32_t command) {
  for (size_t i = 0; i < s.buttons.size(); ++i)
    if (s.buttons[i].button.command == command) return static_cast<int32_t>(i);
  return -1;
}

// Draws in list order, so where rectangles overlap the later button lies on top. The hit test in
// WM_LBUTTONDOWN follows the same rule.
void Paint(Hwnd bar, Hdc dc, const ToolState& s) {
  gdi::FillRect(dc, ClientAreaOf(bar), display::COLOR_BTNFACE + 1);
  std::vector<Rect> rects = Layout(bar, s);
  Hgdi font = SelectControlFont(bar, dc);
  gdi::SetBackMode(dc, gdi::TRANSPARENT);
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const Button& b = s.buttons[i];
    if ((b.button.state & TBSTATE_HIDDEN) || (b.button.style & TBSTYLE_SEP)) continue;
    // A button looks down while the stylus holds it, or for as long as its own state says checked
    // or pressed.
    bool down = static_cast<int32_t>(i) == s.pressed || (b.button.state & (TBSTATE_CHECKED | TBSTATE_PRESSED));
    bool enabled = b.button.state & TBSTATE_ENABLED;
    if (b.ownerDrawn) {
      // Follows the convention for menu items: the type is ODT_MENU, the control id is 0, and the
      // window field carries the menu handle.
      DrawItemStruct draw{ODT_MENU, 0, static_cast<uint32_t>(b.button.command), ODA_DRAWENTIRE,
                          (down ? ODS_SELECTED : 0u) | (enabled ? 0u : ODS_DISABLED), static_cast<Hwnd>(s.menu), dc,
                          rects[i], b.itemData};
      SendMessage(ParentOf(bar), WM_DRAWITEM, 0, ToParam(&draw));
      continue;
    }
    if (down) gdi::FillRect(dc, rects[i], display::COLOR_BTNSHADOW + 1);
    gdi::SetTextColour(dc, display::SystemColour(enabled ? display::COLOR_BTNTEXT : display::COLOR_GRAYTEXT));
    // The close button shows X whatever its text; an IDOK button shows "ok" only when it has no
    // text of its own.
    std::u16string label = b.button.command == kCloseCommand ? u"X" : b.button.command == IDOK && b.text.empty() ? u"ok" : b.text;
    Rect r = rects[i];
    // A picture of the image list comes first, the text after it.
    if (const Size image = ImageSize(s, b); image.cx > 0) {
      // A picture alone is centred: 16 wide in a 24 wide button starts 4 from the left. With a
      // label it starts 4 from the left edge, and the text is centred in the space that remains.
      const int32_t x = label.empty() ? r.left + (r.Width() - image.cx) / 2 : r.left + 4;
      DrawFromImageList(s.imageList, b.button.bitmap, dc, x, r.top + (r.Height() - image.cy) / 2);
      if (!label.empty()) r.left = x + image.cx;
    }
    gdi::DrawText(dc, label.c_str(), static_cast<int32_t>(label.size()), &r,
                  gdi::DT_SINGLELINE | gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
  }
  gdi::SelectObject(dc, font);
}

Button ButtonOf(const ToolButton& source) {
  Button b;
  b.button = source;
  // Only values above 0xFFFF are taken as pointers to text. Smaller ones are not addresses, so
  // reading them would fault; the text then stays empty.
  if (static_cast<uint32_t>(source.string) > 0xFFFF)
    if (const auto* text = reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(source.string))))
      b.text = text;
  return b;
}

// Carries out a completed tap. A button with a sub-menu opens it, the close button asks the parent
// to close, and any other sends its command. The index must be valid for s.buttons.
void Press(Hwnd bar, ToolState& s, int32_t index) {
  Button& b = s.buttons[static_cast<size_t>(index)];
  Hwnd parent = ParentOf(bar);
  if (b.popup) {
    Rect r = Layout(bar, s)[static_cast<size_t>(index)];
    Point corner{r.left, r.top};
    // Layout works in client coordinates but the menu is placed on the screen, so the corner is
    // converted first.
    ClientToScreen(bar, &corner);
    Rect screen;
    WindowRect(bar, &screen);
    // A bar at the bottom of the screen opens its menu upwards from the button's top, since there
    // is no room below. On a screen 320 high this holds once the bar's bottom is 319 or more;
    // otherwise the menu hangs from the button's lower edge.
    bool bottom = screen.bottom >= SystemMetric(SM_CYSCREEN) - 1;
    TrackPopupMenu(b.popup, bottom ? TPM_BOTTOMALIGN : TPM_TOPALIGN, corner.x, bottom ? corner.y : corner.y + r.Height(),
                   parent);
    return;
  }
  if (b.button.command == kCloseCommand) {
    // Posted, so the parent handles it after this procedure has returned and does not destroy the
    // bar in the middle of its own message.
    PostMessage(parent, WM_CLOSE, 0, 0);
    return;
  }
  // Toggled before the command is sent, so a parent that asks TB_ISBUTTONCHECKED in its handler
  // gets the new state.
  if (b.button.style & TBSTYLE_CHECK) b.button.state ^= TBSTATE_CHECKED;
  // Kept as the last step: the handler may add or delete buttons, after which the reference b may
  // no longer be valid.
  SendMessage(parent, WM_COMMAND, static_cast<uint32_t>(b.button.command) & 0xFFFF, static_cast<int32_t>(bar));
}

int32_t ButtonMessage(Hwnd bar, ToolState& s, uint32_t message, uint32_t wParam, int32_t lParam) {
  int32_t count = static_cast<int32_t>(s.buttons.size());
  // Looked up for every message, but meaningful only where wParam is a command. For insert, add,
  // delete and item rectangle it is a position or a count.
  int32_t byCommand = IndexOfCommand(s, static_cast<int32_t>(wParam));
  // Sets or clears one state bit of the button the command names and repaints. Returns 1, or 0
  // when no button has the command.
  auto setState = [&](uint8_t bit, bool on) {
    if (byCommand < 0) return 0;
    uint8_t& state = s.buttons[static_cast<size_t>(byCommand)].button.state;
    state = on ? static_cast<uint8_t>(state | bit) : static_cast<uint8_t>(state & ~bit);
    InvalidateRect(bar, nullptr, true);
    return 1;
  };
  switch (message) {
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_INSERTBUTTONW: {
      const auto* button = FromParam<const ToolButton>(lParam);
      if (!button) return 0;
      // A position past the end appends: with 3 buttons, position 9 becomes 3.
      int32_t at = std::clamp(static_cast<int32_t>(wParam), 0, count);
      s.buttons.insert(s.buttons.begin() + at, ButtonOf(*button));
      InvalidateRect(bar, nullptr, true);
      return 1;
    }
    case TB_ADDBUTTONSW: {
      const auto* buttons = FromParam<const ToolButton>(lParam);
      // Here wParam is the number of records at lParam. A null pointer adds nothing and the
      // message returns 0.
      for (uint32_t i = 0; buttons && i < wParam; ++i) s.buttons.push_back(ButtonOf(buttons[i]));
      InvalidateRect(bar, nullptr, true);
      return buttons ? 1 : 0;
    }
    case TB_DELETEBUTTON:
      if (static_cast<int32_t>(wParam) >= count) return 0;
      s.buttons.erase(s.buttons.begin() + static_cast<int32_t>(wParam));
      InvalidateRect(bar, nullptr, true);
      return 1;
    case TB_BUTTONCOUNT: return count;
    case TB_COMMANDTOINDEX: return byCommand;
    case TB_GETITEMRECT:
      if (static_cast<int32_t>(wParam) >= count || !lParam) return 0;
      *FromParam<Rect>(lParam) = Layout(bar, s)[wParam];
      return 1;
    case TB_SETIMAGELIST: {
      // The old handle goes back to the caller; the bar swaps handles and does not free an image
      // list.
      uint32_t previous = s.imageList;
      s.imageList = static_cast<uint32_t>(lParam);
      return static_cast<int32_t>(previous);
    }
    case TB_ENABLEBUTTON: return setState(TBSTATE_ENABLED, LowWord(lParam) != 0);
    case TB_CHECKBUTTON: return setState(TBSTATE_CHECKED, LowWord(lParam) != 0);
    case TB_PRESSBUTTON: return setState(TBSTATE_PRESSED, LowWord(lParam) != 0);
    case TB_HIDEBUTTON: return setState(TBSTATE_HIDDEN, LowWord(lParam) != 0);
    case TB_ISBUTTONENABLED: return byCommand >= 0 && (s.buttons[static_cast<size_t>(byCommand)].button.state & TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return byCommand >= 0 && (s.buttons[static_cast<size_t>(byCommand)].button.state & TBSTATE_CHECKED);
    case TB_SETBUTTONINFOW:
    case TB_GETBUTTONINFOW: {
      auto* info = FromParam<ToolButtonInfo>(lParam);
      // A failed query returns -1 because 0 is a valid button index; a failed set returns 0.
      if (!info || byCommand < 0) return message == TB_GETBUTTONINFOW ? -1 : 0;
      Button& b = s.buttons[static_cast<size_t>(byCommand)];
      bool set = message == TB_SETBUTTONINFOW;
      // One helper serves both messages, so each mask bit is listed once for reading and writing.
      // The casts are there because the fields of the two records may differ in type.
      auto exchange = [set](auto& field, auto& value) {
        if (set) field = static_cast<std::remove_reference_t<decltype(field)>>(value);
        else value = static_cast<std::remove_reference_t<decltype(value)>>(field);
      };
      // Changing the command here does not disturb the steps below, as b was already found under
      // the old one.
      if (info->mask & TBIF_COMMAND) exchange(b.button.command, info->command);
      if (info->mask & TBIF_IMAGE) exchange(b.button.bitmap, info->image);
      if (info->mask & TBIF_STATE) exchange(b.button.state, info->state);
      if (info->mask & TBIF_STYLE) exchange(b.button.style, info->style);
      if (info->mask & TBIF_LPARAM) exchange(b.button.data, info->lParam);
      if (info->mask & TBIF_SIZE) exchange(b.width, info->cx);
      if (info->mask & TBIF_TEXT) {
        if (set) {
          b.text = info->text ? info->text : u"";
        } else if (info->text && info->textSize > 0) {
          CopyOut(b.text, info->text, static_cast<uint32_t>(info->textSize));
        }
      }
      // A new command, text or size may change what the owner would measure, so the cached width
      // is dropped and the next layout asks again.
      if (set) b.measuredBy = 0;
      InvalidateRect(bar, nullptr, true);
      return set ? 1 : byCommand;
    }
    default: return 0;
  }
}

int32_t ToolbarProcedure(Hwnd bar, uint32_t message, uint32_t wParam, int32_t lParam) {
  // Holding a reference keeps the state alive while Press or a paint runs the parent's code, even
  // if that code destroys the bar.
  std::shared_ptr<ToolState> state = States().Find(bar);
  if (!state && message != WM_NCCREATE) return DefaultWindowProc(bar, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: States().Make(bar); return DefaultWindowProc(bar, message, wParam, lParam);
    case WM_NCDESTROY: States().Remove(bar); return 0;
    case WM_PAINT: {
      PaintStruct paint;
      Hdc dc = wParam ? wParam : BeginPaint(bar, &paint);
      Paint(bar, dc, *state);
      if (wParam) {
        ValidateRect(bar, nullptr);
      } else {
        EndPaint(bar, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
      std::vector<Rect> rects = Layout(bar, *state);
      state->pressed = -1;
      // The loop does not stop at the first hit, so the last matching button wins. Adornments
      // added after the other buttons thus win over buttons that reach beneath them. Disabled
      // buttons and separators cannot be pressed.
      for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains({LowWord(lParam), HighWord(lParam)}) && (state->buttons[i].button.state & TBSTATE_ENABLED) &&
            !(state->buttons[i].button.style & TBSTYLE_SEP))
          state->pressed = static_cast<int32_t>(i);
      // With the capture the bar also receives the release when the stylus has left it; otherwise
      // the button would stay down.
      if (state->pressed >= 0) SetCapture(bar);
      InvalidateRect(bar, nullptr, false);
      return 0;
    }
    case WM_LBUTTONUP: {
      int32_t pressed = state->pressed;
      // Cleared before Press, which may run a menu or the parent's handler, so the button no
      // longer shows as held meanwhile.
      state->pressed = -1;
      if (GetCapture() == bar) ReleaseCapture();
      InvalidateRect(bar, nullptr, false);
      // The tap counts only if the release lies on the button that was pressed; sliding off
      // cancels it.
      if (pressed >= 0 && Layout(bar, *state)[static_cast<size_t>(pressed)].Contains({LowWord(lParam), HighWord(lParam)}))
        Press(bar, *state, pressed);
      return 0;
    }
    default:
      // Relies on the numbering of the messages: those handled by ButtonMessage lie between these
      // two, and one in the range without a case returns 0.
      if (message >= TB_ENABLEBUTTON && message <= TB_ADDBUTTONSW) return ButtonMessage(bar, *state, message, wParam, lParam);
      return DefaultWindowProc(bar, message, wParam, lParam);
  }
}

}  // namespace

Hwnd CreateCommandBar(Hinstance instance, Hwnd parent, uint32_t id) noexcept {
  Rect client;
  if (!ClientRect(parent, &client)) return 0;
  // The bar lies along the top of the parent's client area, as wide as that area is now and as
  // high as a menu line.
  return CreateWindow(0, TOOLBARCLASSNAME, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.Width(), SystemMetric(SM_CYMENU),
                      parent, id, instance, nullptr);
}

int32_t CommandBarHeight(Hwnd bar) noexcept {
  Rect r;
  return WindowRect(bar, &r) ? r.Height() : 0;
}

bool ShowCommandBar(Hwnd bar, bool show) noexcept {
  if (!IsWindow(bar)) return false;
  ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
  return true;
}

bool AddCommandBarAdornments(Hwnd bar, uint32_t flags, uint32_t) noexcept {
  std::shared_ptr<ToolState> state = States().Find(bar);
  if (!state) return false;
  // The order of these two does not affect their places, since Layout positions them by command.
  // The close button is added whatever the flags are.
  if (flags & CMDBAR_OK) state->buttons.push_back(ButtonOf({0, IDOK, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0}));
  state->buttons.push_back(ButtonOf({0, kCloseCommand, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0}));
  InvalidateRect(bar, nullptr, true);
  return true;
}

bool InsertCommandBarMenu(Hwnd bar, Hmenu menu, int32_t button) noexcept {
  std::shared_ptr<ToolState> state = States().Find(bar);
  const std::shared_ptr<MenuObject> entries = MenuSlots().Find(menu);
  // Both the bar and the menu must exist; this is checked before anything changes, so a failure
  // leaves the bar as it was.
  if (!state || !entries) return false;
  state->menu = menu;
  // The entries are gathered first and inserted as one block, which keeps their order. File and
  // Edit put at position 1 of New, Open give New, File, Edit, Open.
  std::vector<Button> added;
  for (size_t i = 0; i < entries->items.size(); ++i) {
    const auto position = static_cast<int32_t>(i);
    Button b = ButtonOf({0, 0, TBSTATE_ENABLED, TBSTYLE_DROPDOWN, {}, 0, 0});
    b.text = MenuItemText(menu, static_cast<uint32_t>(i), MF_BYPOSITION);
    // An entry without a sub-menu leaves this 0, and Press then sends the entry's command.
    b.popup = SubMenu(menu, position);
    b.button.command = MenuItemId(menu, position);
    b.ownerDrawn = (entries->items[i].flags & MF_OWNERDRAW) != 0;
    b.itemData = entries->items[i].data;
    added.push_back(b);
  }
  int32_t at = std::clamp(button, 0, static_cast<int32_t>(state->buttons.size()));
  state->buttons.insert(state->buttons.begin() + at, added.begin(), added.end());
  InvalidateRect(bar, nullptr, true);
  return true;
}

Hmenu CommandBarMenu(Hwnd bar) noexcept {
  std::shared_ptr<ToolState> state = States().Find(bar);
  return state ? state->menu : 0;
}

void RegisterToolbarClasses() {
  // Redrawing on resize is needed because the adornments are placed from the right edge and move
  // with the width. Both class names share one procedure and one state store.
  RegisterSystemClass(TOOLBARCLASSNAME, kRedrawOnResize, ToolbarProcedure, 0, 0);
  RegisterSystemClass(u"menu_worker", kRedrawOnResize, ToolbarProcedure, 0, 0);
}

}  // namespace platform::ui
