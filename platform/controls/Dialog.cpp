// Dialogs and message boxes (declared in Dialog.h).
#include "platform/controls/Dialog.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlBase.h"
#include "platform/controls/Static.h"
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

constexpr char16_t kDialogClass[] = u"Dialog";
// Goes in the high word of the answer to DM_GETDEFID, marking the low word as a valid id.
constexpr uint32_t DC_HASDEFID = 0x534B;
constexpr uint32_t MSGF_DIALOGBOX = 0;
constexpr int32_t kBoxMargin = 8;
constexpr int32_t kBoxButtonWidth = 60;
constexpr int64_t kMostPixels = 1 << 16;
constexpr uint16_t kLargestDialogPoints = 72;
// Posted to a message box to close it with no button chosen (a number no
// application message takes).
constexpr uint32_t kCloseBoxMessage = 0x03F0;

// Made at WM_NCCREATE for dialogs and message boxes alike. EndDialog writes the ended flag and the
// result, and RunModal reads them on its next pass.
struct DialogState {
  bool ended = false;
  int32_t result = 0;
  Hgdi font = 0;
  // True when BuildDialog created the font for this dialog alone, so WM_NCDESTROY deletes it. The
  // shared default fonts leave it false, as other windows use them.
  bool ownFont = false;
  uint32_t defaultId = IDOK;
  int32_t baseX = 0;
  int32_t baseY = 0;
};

ControlStates<DialogState>& States() {
  static auto* states = new ControlStates<DialogState>;
  return *states;
}

// Null until BuildDialog or MessageBox stores the address after CreateWindow returns, so messages
// sent during creation get the class's own handling.
DialogProc ProcedureOf(Hwnd dialog) {
  return reinterpret_cast<DialogProc>(static_cast<uintptr_t>(WindowWord(dialog, DWL_DLGPROC)));
}

// Messages whose answer is the dialog procedure's result, not DWL_MSGRESULT.
bool AnswersDirectly(uint32_t message) {
  return message == WM_INITDIALOG || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// Averages the width of 52 letters and rounds it: a sample 338 pixels wide gives 338 / 26 = 13,
// then (13 + 1) / 2 = 7. Both units are at least 1, so scaling by them cannot flatten a whole
// dialog to nothing.
void BaseUnitsOf(Hgdi font, int32_t* x, int32_t* y) {
  Hdc dc = ClientDc(0);
  Hgdi old = gdi::SelectObject(dc, font);
  gdi::Size size{};
  const char16_t sample[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  gdi::TextExtent(dc, sample, 52, &size);
  gdi::TextMetric m{};
  gdi::TextMetrics(dc, &m);
  gdi::SelectObject(dc, old);
  ReleaseDc(0, dc);
  *x = std::max(1, (size.cx / 26 + 1) / 2);
  *y = std::max(1, m.height);
}

Hgdi SystemDialogFont() {
  static Hgdi font = [] {
    gdi::LogFont f{};
    // Eight points as a character height: at 96 dpi, -768 / 72 truncates to -10.
    f.height = -8 * display::CurrentDeviceProfile().dpi / 72;
    f.weight = gdi::FW_NORMAL;
    std::memcpy(f.faceName, u"System", sizeof(u"System"));
    return gdi::CreateFont(f);
  }();
  return font;
}

// Dialog units to pixels, kept within the coordinates windows can have.
Rect Pixels(const DialogState& s, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  // Computed in 64 bits, so a large template value is clamped instead of overflowing.
  auto scale = [](int64_t units, int64_t base, int64_t per) {
    return static_cast<int32_t>(std::clamp<int64_t>(units * base / per, -kMostPixels, kMostPixels));
  };
  // A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY. The far edges are
  // scaled from the sums, so neighbouring controls meet without rounding gaps: with baseX 7, x 5
  // and cx 5 give edges 8 and 17, where the next control at x 10 also starts.
  return {scale(x, s.baseX, 4), scale(y, s.baseY, 8), scale(int64_t{x} + cx, s.baseX, 4), scale(int64_t{y} + cy, s.baseY, 8)};
}

// Tries the remembered default id first, provided that control reports itself as a push button,
// then the first child that reports itself as the default. Answers 0 when neither exists.
Hwnd DefaultButton(Hwnd dialog) {
  std::shared_ptr<DialogState> state = States().Find(dialog);
  if (state)
    if (Hwnd byId = DialogItem(dialog, state->defaultId))
      if (SendMessage(byId, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return byId;
  for (Hwnd child = RelatedWindow(dialog, GW_CHILD); child; child = RelatedWindow(child, GW_HWNDNEXT))
    if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return child;
  return 0;
}

void Command(Hwnd dialog, int32_t id, Hwnd control) {
  // The high word stays 0, which equals BN_CLICKED, so the dialog sees the same command as from a
  // tapped button. The control may be 0 when no such button exists.
  SendMessage(dialog, WM_COMMAND, static_cast<uint32_t>(id) & 0xFFFF, static_cast<int32_t>(control));
}

// Gathers the direct children that are visible, enabled and have WS_TABSTOP, in window order, and
// steps through them as a ring.
Hwnd NextTabStop(Hwnd dialog, Hwnd from, bool backwards) {
  std::vector<Hwnd> stops;
  for (Hwnd child = RelatedWindow(dialog, GW_CHILD); child; child = RelatedWindow(child, GW_HWNDNEXT))
    if ((StyleOf(child) & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && IsWindowEnabled(child))
      stops.push_back(child);
  if (stops.empty()) return 0;
  auto at = std::find(stops.begin(), stops.end(), from);
  // Also the way to ask for the first stop: BuildDialog passes 0, which matches no child.
  if (at == stops.end()) return stops.front();
  size_t i = static_cast<size_t>(at - stops.begin());
  // Going back adds size - 1 instead of subtracting, which keeps the unsigned index from wrapping
  // below zero: from 0 among 3 stops, (0 + 2) % 3 = 2.
  return stops[(i + (backwards ? stops.size() - 1 : 1)) % stops.size()];
}

// The dialog procedure gets a message first, and a nonzero answer ends the handling; the defaults
// below serve what it leaves.
int32_t DialogClassProcedure(Hwnd dialog, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (message == WM_NCCREATE) States().Make(dialog);
  if (message == WM_NCDESTROY) {
    std::shared_ptr<DialogState> state = States().Find(dialog);
    if (state && state->ownFont) gdi::DeleteObject(state->font);
    // The state is gone before the procedure sees WM_NCDESTROY, so the handling below has to cope
    // with a null state.
    States().Remove(dialog);
  }
  if (DialogProc procedure = ProcedureOf(dialog)) {
    int32_t result = procedure(dialog, message, wParam, lParam);
    // For most messages nonzero only means "handled", and the real answer is what the procedure
    // left in DWL_MSGRESULT.
    if (result) return AnswersDirectly(message) ? result : static_cast<int32_t>(WindowWord(dialog, DWL_MSGRESULT));
  }
  // Looked up after the procedure ran, since it may have destroyed the dialog.
  std::shared_ptr<DialogState> state = States().Find(dialog);
  switch (message) {
    // Closing becomes a Cancel command, so the procedure decides whether the dialog ends.
    case WM_CLOSE: Command(dialog, IDCANCEL, DialogItem(dialog, IDCANCEL)); return 0;
    case WM_ERASEBKGND: {
      Rect client = ClientAreaOf(dialog);
      // Here wParam is the DC. A system colour's index plus one stands for its brush.
      gdi::FillRect(wParam, client, display::COLOR_STATIC + 1);
      return 1;
    }
    case WM_GETFONT: return state ? static_cast<int32_t>(state->font) : 0;
    case WM_SETFONT:
      if (state) state->font = wParam;
      return 0;
    // With default id 1 the answer is 0x534B0001.
    case DM_GETDEFID: return state ? MakeLParam(static_cast<int32_t>(state->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) state->defaultId = wParam;
      return 1;
    // Controls ask these through ControlBrush. The brush has the same colour as the erased
    // background, so labels blend into the dialog.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
      gdi::SetTextColour(wParam, display::SystemColour(display::COLOR_STATICTEXT));
      gdi::SetBackColour(wParam, display::SystemColour(display::COLOR_STATIC));
      return static_cast<int32_t>(SystemColourBrush(display::COLOR_STATIC));
    default: return DefaultWindowProc(dialog, message, wParam, lParam);
  }
}

// Builds the window hidden, then its state, then the controls, and only then sends WM_INITDIALOG,
// so the procedure finds all its items in place. Answers 0 if the dialog or one of its controls
// cannot be made.
Hwnd BuildDialog(Hinstance instance, const DialogTemplate& t, Hwnd owner, DialogProc procedure, int32_t parameter) {
  Hgdi font = SystemDialogFont();
  bool ownFont = false;
  if ((t.style & DS_SETFONT) && !t.fontFace.empty()) {
    gdi::LogFont f{};
    // Keeps a template's size between 1 and 72 points; 9 points at 96 dpi become a height of -12.
    int32_t points = std::clamp<int32_t>(t.pointSize, 1, kLargestDialogPoints);
    f.height = -points * display::CurrentDeviceProfile().dpi / 72;
    f.weight = gdi::FW_NORMAL;
    // At most 31 characters are copied, so the zeroed structure still ends the name with a
    // terminator.
    std::copy_n(t.fontFace.begin(), std::min<size_t>(t.fontFace.size(), 31), f.faceName);
    font = gdi::CreateFont(f);
    ownFont = true;
  }
  // A local copy of the base units, because the dialog's size depends on them before the window
  // and its state exist.
  DialogState units;
  BaseUnitsOf(font, &units.baseX, &units.baseY);
  Rect frame = Pixels(units, t.x, t.y, t.cx, t.cy);
  // WS_VISIBLE is held back until the controls are made and initialised. A dialog that is not a
  // child becomes a popup.
  uint32_t style = (t.style & ~(WS_VISIBLE | DS_SETFONT)) | (t.style & WS_CHILD ? 0 : WS_POPUP);
  // The template measures the client area, so the frame grows here by its borders and caption.
  AdjustWindowRect(&frame, style, false, t.exStyle);
  if (t.style & DS_CENTER) {
    // Subtracting the old corner makes the move absolute: a frame 300 wide at -3 on an 800 pixel
    // screen moves by 253, to 250.
    frame = frame.Offset((SystemMetric(SM_CXSCREEN) - frame.Width()) / 2 - frame.left,
                         (SystemMetric(SM_CYSCREEN) - frame.Height()) / 2 - frame.top);
  }
  const char16_t* className = t.className.empty() ? kDialogClass : t.className.c_str();
  Hwnd dialog = CreateWindow(t.exStyle, className, t.title.c_str(), style, frame.left, frame.top, frame.Width(),
                             frame.Height(), owner, 0, instance, nullptr);
  if (!dialog) {
    if (ownFont) gdi::DeleteObject(font);
    return 0;
  }
  SetWindowWord(dialog, DWL_DLGPROC, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(procedure)));
  if (std::shared_ptr<DialogState> state = States().Find(dialog)) {
    // Filled before the controls are made, so that destroying the dialog after a failed control
    // also deletes its own font through WM_NCDESTROY.
    state->font = font;
    state->ownFont = ownFont;
    state->baseX = units.baseX;
    state->baseY = units.baseY;
  }
  for (const DialogItemTemplate& item : t.items) {
    Rect r = Pixels(units, item.x, item.y, item.cx, item.cy);
    Hwnd control = CreateWindow(item.exStyle, item.className.c_str(), item.title.c_str(), item.style | WS_CHILD,
                                r.left, r.top, r.Width(), r.Height(), dialog, item.id, instance, nullptr);
    if (!control) {
      DestroyWindow(dialog);
      return 0;
    }
    SendMessage(control, WM_SETFONT, font, 0);
  }
  Hwnd focus = NextTabStop(dialog, 0, false);
  // A nonzero answer accepts the suggested focus; zero means the procedure has placed the focus
  // itself.
  if (SendMessage(dialog, WM_INITDIALOG, focus, parameter) && focus) SetFocus(focus);
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// Runs a dialog until EndDialog; the owner is disabled meanwhile and told
// WM_ENTERIDLE (MSGF_DIALOGBOX) whenever the dialog waits.
int32_t RunModal(Hwnd dialog, Hwnd owner) {
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  // Remembers whether the owner was disabled already, so an owner that something else disabled is
  // not enabled at the end.
  bool ownerWasDisabled = owner ? EnableWindow(owner, false) : true;
  int32_t result = 0;
  bool idle = false;
  while (true) {
    std::shared_ptr<DialogState> state = States().Find(dialog);
    // Missing state means the window was destroyed without EndDialog, and the result is then 0.
    if (!state || state->ended) {
      result = state ? state->result : 0;
      break;
    }
    Message m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      // The owner hears of idleness once per quiet spell. The loop then looks at the queue again
      // before it blocks, since the owner's handler may have posted something.
      if (!idle && owner) {
        idle = true;
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, static_cast<int32_t>(dialog));
      } else {
        WaitMessage();
      }
      continue;
    }
    idle = false;
    if (m.message == WM_QUIT) {
      // Posted again so that the loop outside this one also ends; the dialog itself answers 0.
      PostQuitMessage(static_cast<int32_t>(m.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, &m)) {
      TranslateMessage(m);
      DispatchMessage(m);
    }
  }
  // Enabled before the dialog is destroyed, because a disabled owner could not take the activation
  // and another window might get it.
  if (owner && !ownerWasDisabled) EnableWindow(owner, true);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

struct BoxButton {
  int32_t id;
  const char16_t* label;
};

// The order is the order from left to right, and MessageBox's default index counts in it. An
// unlisted type gets a single OK.
std::vector<BoxButton> ButtonsOf(uint32_t type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
  }
}

int32_t BoxProcedure(Hwnd dialog, uint32_t message, uint32_t wParam, int32_t) {
  if (message == WM_INITDIALOG) return 1;
  if (message == kCloseBoxMessage) {
    EndDialog(dialog, 0);
    return 1;
  }
  // Takes real clicks as well as the commands that IsDialogMessage makes for Enter and Escape. The
  // button's id becomes the answer of the box.
  if (message == WM_COMMAND && (wParam >> 16) == BN_CLICKED) {
    int32_t id = static_cast<int32_t>(wParam & 0xFFFF);
    bool known = DialogItem(dialog, static_cast<uint32_t>(id)) != 0;
    if (id == IDCANCEL && !known) return 1;  // no Cancel button: Escape does nothing
    EndDialog(dialog, id);
    return 1;
  }
  return 0;
}

// The message boxes on display, which another thread may ask to close.
class CShownBoxes {
 public:
  void Add(Hwnd box) {
    std::lock_guard hold(m_lock);
    m_boxes.push_back(box);
  }
  void Remove(Hwnd box) {
    std::lock_guard hold(m_lock);
    std::erase(m_boxes, box);
  }
  void CloseAll() {
    std::lock_guard hold(m_lock);
    // Posted, not sent: a send would wait for the box's thread while holding the lock that thread
    // needs in Remove.
    for (Hwnd box : m_boxes) PostMessage(box, kCloseBoxMessage, 0, 0);
  }

 private:
  std::mutex m_lock;
  std::vector<Hwnd> m_boxes;
};

CShownBoxes& ShownBoxes() {
  static auto* boxes = new CShownBoxes;
  return *boxes;
}

void CloseHookedBoxes(void*) { CloseShownMessageBoxes(); }

int32_t ShowHookedBox(void*, uint32_t owner, std::u16string_view text, std::u16string_view caption, uint32_t flags) {
  // A view need not end in a terminator, so both texts are copied into strings first.
  return MessageBox(owner, std::u16string(text).c_str(), std::u16string(caption).c_str(), flags);
}

}  // namespace

// Marks the dialog as ended and leaves the window standing; RunModal destroys it after leaving its
// loop. Until then the procedure can still read its controls.
bool EndDialog(Hwnd dialog, int32_t result) noexcept {
  std::shared_ptr<DialogState> state = States().Find(dialog);
  if (!state) {
    SetLastError(kErrorInvalidWindowHandle);
    return false;
  }
  state->ended = true;
  state->result = result;
  PostMessage(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return true;
}

Hwnd CreateDialog(Hinstance instance, const uint8_t* bytes, size_t size, Hwnd owner, DialogProc procedure,
                  int32_t parameter) noexcept {
  DialogTemplate t;
  if (!ParseDialogTemplate(bytes, size, &t)) return 0;
  return BuildDialog(instance, t, owner, procedure, parameter);
}

// Answers -1 when the template cannot be parsed or the window cannot be made, else what EndDialog
// was given.
int32_t RunDialog(Hinstance instance, const uint8_t* bytes, size_t size, Hwnd owner, DialogProc procedure,
                  int32_t parameter) noexcept {
  DialogTemplate t;
  if (!ParseDialogTemplate(bytes, size, &t)) return -1;
  // RunModal shows the window itself, so BuildDialog must not do it earlier.
  t.style &= ~WS_VISIBLE;
  Hwnd dialog = BuildDialog(instance, t, owner, procedure, parameter);
  if (!dialog) return -1;
  return RunModal(dialog, owner);
}

// Looks at direct children only; with duplicate ids the first in window order wins.
Hwnd DialogItem(Hwnd dialog, uint32_t id) noexcept {
  for (Hwnd child = RelatedWindow(dialog, GW_CHILD); child; child = RelatedWindow(child, GW_HWNDNEXT))
    if (WindowWord(child, GWL_ID) == id) return child;
  return 0;
}

uint32_t DialogItemId(Hwnd control) noexcept { return WindowWord(control, GWL_ID); }

bool SetDialogItemText(Hwnd dialog, uint32_t id, const char16_t* text) noexcept {
  Hwnd item = DialogItem(dialog, id);
  return item && SetWindowText(item, text);
}

int32_t DialogItemText(Hwnd dialog, uint32_t id, char16_t* buffer, int32_t size) noexcept {
  Hwnd item = DialogItem(dialog, id);
  return item ? WindowText(item, buffer, size) : 0;
}

int32_t SendDialogItemMessage(Hwnd dialog, uint32_t id, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  Hwnd item = DialogItem(dialog, id);
  // A missing item gives 0, which a caller cannot tell from a message answered with 0.
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

// Handles Tab, Enter and Escape for a dialog and its descendants. True means the message is used
// up, and RunModal then neither translates nor dispatches it.
bool IsDialogMessage(Hwnd dialog, Message* message) noexcept {
  if (!message || !IsWindow(dialog) || (message->window != dialog && !IsDescendant(dialog, message->window)))
    return false;
  if (message->message != WM_KEYDOWN && message->message != WM_CHAR) return false;
  uint32_t key = message->wParam;
  bool dialogKey = message->message == WM_KEYDOWN ? (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)
                                                  : (key == u'\r' || key == 0x1B || key == u'\t');
  if (!dialogKey) return false;
  // The control that would get the key is asked first, with the message itself, so it can claim
  // the key.
  uint32_t code = static_cast<uint32_t>(
      SendMessage(message->window, WM_GETDLGCODE, key, static_cast<int32_t>(reinterpret_cast<uintptr_t>(message))));
  if (code & DLGC_WANTALLKEYS) return false;
  if (message->message == WM_CHAR) return true;  // the key did its work already
  if (key == VK_TAB) {
    if (code & DLGC_WANTTAB) return false;
    // A negative key state means Shift is down, which reverses the direction.
    if (Hwnd next = NextTabStop(dialog, GetFocus(), KeyState(VK_SHIFT) < 0)) SetFocus(next);
  } else if (key == VK_ESCAPE) {
    Command(dialog, IDCANCEL, DialogItem(dialog, IDCANCEL));
  } else {
    Hwnd button = DefaultButton(dialog);
    // Without a default button, Enter still sends IDOK, with no control.
    uint32_t id = button ? WindowWord(button, GWL_ID) : IDOK;
    Command(dialog, static_cast<int32_t>(id), button);
  }
  return true;
}

// Converts in place from dialog units to pixels: with base units 6 and 13, {4, 8, 8, 16} becomes
// {6, 13, 12, 26}.
bool MapDialogRect(Hwnd dialog, Rect* rect) noexcept {
  std::shared_ptr<DialogState> state = States().Find(dialog);
  if (!state || !rect) return false;
  *rect = Pixels(*state, rect->left, rect->top, rect->Width(), rect->Height());
  return true;
}

int32_t DialogBaseUnits() noexcept {
  int32_t x = 0, y = 0;
  BaseUnitsOf(SystemDialogFont(), &x, &y);
  // The width goes in the low word and the height in the high one, both measured with the system
  // font, not that of a particular dialog.
  return MakeLParam(x, y);
}

int32_t MessageBox(Hwnd owner, const char16_t* text, const char16_t* caption, uint32_t type) noexcept {
  std::vector<BoxButton> buttons = ButtonsOf(type);
  // Bits 8 and 9 pick the default button: 0x100 means the second. A number past the end falls back
  // to the last button.
  size_t defaultIndex = std::min<size_t>((type >> 8) & 3, buttons.size() - 1);
  int32_t screenWidth = SystemMetric(SM_CXSCREEN);
  // Wide enough for the buttons, at least 160, but within the screen less its margins: three
  // buttons need 3 * 68 + 8 = 212, while one needs 76 and gets 160.
  int32_t width = std::min(screenWidth - 2 * kBoxMargin,
                           std::max<int32_t>(160, static_cast<int32_t>(buttons.size()) * (kBoxButtonWidth + kBoxMargin) + kBoxMargin));
  Hgdi font = DefaultControlFont();
  Hdc dc = ClientDc(0);
  Hgdi old = gdi::SelectObject(dc, font);
  Rect textRect{0, 0, width - 2 * kBoxMargin, 0};
  std::u16string body = text ? text : u"";
  // DT_CALCRECT draws nothing; it sets the rectangle to the height of the wrapped text.
  gdi::DrawText(dc, body.c_str(), static_cast<int32_t>(body.size()), &textRect, gdi::DT_WORDBREAK | gdi::DT_CALCRECT);
  gdi::TextMetric m{};
  gdi::TextMetrics(dc, &m);
  gdi::SelectObject(dc, old);
  ReleaseDc(0, dc);
  int32_t buttonHeight = m.height + 8;
  // The three margins lie above the text, between text and buttons, and below the buttons.
  int32_t clientHeight = textRect.Height() + buttonHeight + 3 * kBoxMargin;
  Rect frame{0, 0, width, clientHeight};
  uint32_t style = WS_POPUP | WS_CAPTION | WS_BORDER;
  AdjustWindowRect(&frame, style, false, 0);
  frame = frame.Offset((screenWidth - frame.Width()) / 2 - frame.left,
                       (SystemMetric(SM_CYSCREEN) - frame.Height()) / 2 - frame.top);
  Hwnd box = CreateWindow(WS_EX_TOPMOST, kDialogClass, caption ? caption : u"", style, frame.left, frame.top,
                          frame.Width(), frame.Height(), owner, 0, nullptr, nullptr);
  if (!box) return 0;
  SetWindowWord(box, DWL_DLGPROC, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&BoxProcedure)));
  // SS_NOPREFIX shows an ampersand in the text as it is. The id 0xFFFF matches no button, so
  // looking up an answer does not find the label.
  Hwnd label = CreateWindow(0, u"STATIC", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kBoxMargin,
                            kBoxMargin, width - 2 * kBoxMargin, textRect.Height(), box, 0xFFFF, nullptr, nullptr);
  SendMessage(label, WM_SETFONT, font, 0);
  // Aligns the row to the right: at width 212, three buttons start at 8, 76 and 144, and the last
  // ends 8 pixels before the edge.
  int32_t x = width - static_cast<int32_t>(buttons.size()) * (kBoxButtonWidth + kBoxMargin);
  Hwnd focus = 0;
  for (size_t i = 0; i < buttons.size(); ++i, x += kBoxButtonWidth + kBoxMargin) {
    uint32_t kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    Hwnd button = CreateWindow(0, u"BUTTON", buttons[i].label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x,
                               clientHeight - kBoxMargin - buttonHeight, kBoxButtonWidth, buttonHeight, box,
                               static_cast<uint32_t>(buttons[i].id), nullptr, nullptr);
    SendMessage(button, WM_SETFONT, font, 0);
    if (i == defaultIndex) focus = button;
  }
  if (std::shared_ptr<DialogState> state = States().Find(box)) {
    // The font is shared, so ownFont stays false and closing the box leaves it intact.
    state->font = font;
    state->defaultId = static_cast<uint32_t>(buttons[defaultIndex].id);
  }
  if (focus) SetFocus(focus);
  try {
    ShownBoxes().Add(box);
  } catch (...) {
    // Shown all the same; only a close from elsewhere misses it.
  }
  const int32_t answer = RunModal(box, owner);
  ShownBoxes().Remove(box);
  return answer;
}

void CloseShownMessageBoxes() noexcept { ShownBoxes().CloseAll(); }

void InstallInteractiveMessageBoxes(bool install) {
  InstallMessageBoxHook(install ? MessageBoxHook{ShowHookedBox, nullptr, CloseHookedBoxes} : MessageBoxHook{});
}

void RegisterDialogClass() {
  // The extra window bytes hold the words at DWL_DLGPROC and DWL_MSGRESULT, which the class
  // procedure reads.
  RegisterSystemClass(kDialogClass, CS_DBLCLKS, DialogClassProcedure, DLGWINDOWEXTRA, 0);
}

}  // namespace platform::ui
