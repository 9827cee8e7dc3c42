/*
 * Answers the messages sent to one window: a table pairs message numbers with methods, and each
 * method acts on window_ or passes the message on to the field's handler or the system's default.
 * A press, the moves after it and the release share the drag state, while the size messages share
 * the last size and a first-time flag. Closing by a system command, the Back key or minimising
 * meets in OnSysCommand, which runs the program's close request event first. Program code run from
 * here may destroy the window, so its handle is tested again after such calls.
 */
#include "controls/standard/windowhandler/WindowEventHandler.h"

#include <algorithm>
#include <string>

#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSettingChange = 0x001A, kSizing = 0x0214, kRelayout = 1742;
constexpr uint32_t kActivate = 0x0006, kSize = 0x0005, kClose = 0x0010, kTimer = 0x0113, kSysCommand = 0x0112, kVScroll = 0x0115,
                   kMouseMove = 0x0200, kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kHotKey = 0x0312;
// The system uses the low four bits of the command word itself, so they are masked off before
// comparing: 0xF063 is still the close command 0xF060.
constexpr uint32_t kCloseCommand = 0xF060, kCommandMask = 0xFFF0;
constexpr int32_t kFromTheSystem = int32_t(0xFFFF0000);
constexpr uint32_t kMinimised = 1, kMaximised = 2;
constexpr uint32_t kBackKey = 0x1B;
constexpr uint32_t kLeftButtonHeld = 0x1;
constexpr int32_t kShellDisplayMode = 1, kFullScreenMode = 3;
constexpr uint32_t kEditKind = 2;
constexpr uint32_t kBringToTop = 0x0001 | 0x0002 | 0x0010;  // no size, no move, no activation
constexpr uint32_t kTopMost = 0x00000008;

// A method here is reached by its message only through a row in this table, so a new handler needs
// one.
constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {kLeftButtonDown, CWindowEventHandler::Route<&CWindowEventHandler::OnButtonDown>},
    {kMouseMove, CWindowEventHandler::Route<&CWindowEventHandler::OnMouseMove>},
    {kLeftButtonUp, CWindowEventHandler::Route<&CWindowEventHandler::OnButtonUp>},
    {kTimer, CWindowEventHandler::Route<&CWindowEventHandler::OnTimer>},
    {kSize, CWindowEventHandler::Route<&CWindowEventHandler::OnSize>},
    {kRelayout, CWindowEventHandler::Route<&CWindowEventHandler::OnRelayout>},
    {kSizing, CWindowEventHandler::Route<&CWindowEventHandler::OnSizing>},
    {kClose, CWindowEventHandler::Route<&CWindowEventHandler::OnClose>},
    {kSysCommand, CWindowEventHandler::Route<&CWindowEventHandler::OnSysCommand>},
    {kVScroll, CWindowEventHandler::Route<&CWindowEventHandler::OnVScroll>},
    {kHotKey, CWindowEventHandler::Route<&CWindowEventHandler::OnHotKey>},
    {kActivate, CWindowEventHandler::Route<&CWindowEventHandler::OnActivate>},
    {kSettingChange, CWindowEventHandler::Route<&CWindowEventHandler::OnSettingChange>},
    {CWindowEventHandler::kMsgRefocus, CWindowEventHandler::Route<&CWindowEventHandler::OnRefocus>},
    {CWindowEventHandler::kMsgCloseFromThread, CWindowEventHandler::Route<&CWindowEventHandler::OnCloseFromThread>},
    {CWindowEventHandler::kMsgBuildProgressPart,
     CWindowEventHandler::Route<&CWindowEventHandler::OnBuildProgressPart>},
    {CWindowEventHandler::kMsgIsCurrentWindow, CWindowEventHandler::Route<&CWindowEventHandler::OnIsCurrentWindow>},
};

// Each half is read as a signed 16-bit number, since a captured mouse can be left of or above the
// window: a low half of 0xFFFF is -1, not 65535.
int32_t X(int32_t lParam) { return int16_t(lParam & 0xFFFF); }
int32_t Y(int32_t lParam) { return int16_t(uint32_t(lParam) >> 16); }

}  // namespace

WindowHandler CWindowEventHandler::GetMessageHandler(uint32_t message) noexcept {
  return pFindHandler(kHandlers, message);
}

int32_t CWindowEventHandler::Default(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  // The qualified call picks the field's own lookup instead of an override in the window, which
  // could lead back to this handler. Where the field has no handler, the system's default answers.
  if (WindowHandler base = window_->CField::pGetWindowHandlerFor(message)) return base(window_, wParam, lParam);
  return window_->CallDefaultProc(message, wParam, lParam);
}

// Whatever the press did, the mouse move that follows it is not the user's.
int32_t CWindowEventHandler::OnButtonDown(uint32_t wParam, int32_t lParam) noexcept {
  const int32_t result = HandlePress(wParam, lParam);
  // The window under the cursor is looked up after the press is handled, because the press may
  // have changed which window that is.
  SkipNextMouseMove(ui::WindowAtPoint(ui::CursorPosition()));
  return result;
}

// A tap on a field's frame is the field's, and a tap held still opens the
// window's context menu; otherwise a movable window that is neither full
// screen nor a popup follows the stylus from the tap.
int32_t CWindowEventHandler::HandlePress(uint32_t wParam, int32_t lParam) noexcept {
  if (window_->nForwardBorderClick(wParam, X(lParam), Y(lParam), window_->hWnd())) return 0;
  if (!window_->bShowContextMenu(lParam, false)) return 0;
  if (!window_->bMovableByDrag || window_->nHandheldMode != 0 || window_->bPopup) return 0;
  ui::Point point{X(lParam), Y(lParam)};
  // The drag is measured in screen coordinates. Client coordinates would shift with the window
  // while it follows the stylus.
  ui::ClientToScreen(window_->hWnd(), &point);
  ui::Rect rect{};
  ui::WindowRect(window_->hWnd(), &rect);
  pointX_ = point.x, pointY_ = point.y;
  startX_ = rect.left, startY_ = rect.top;
  dragging_ = true;
  // The capture keeps the moves and the release coming when the stylus leaves the window.
  ui::SetCapture(window_->hWnd());
  // Raised above its neighbours without being resized, moved or activated; a topmost window is
  // left where it is.
  if (!(ui::WindowWord(window_->hWnd(), ui::GWL_EXSTYLE) & kTopMost))
    ui::SetWindowPosition(window_->hWnd(), 0, 0, 0, 0, 0, kBringToTop);
  return 0;
}

int32_t CWindowEventHandler::OnMouseMove(uint32_t wParam, int32_t lParam) noexcept {
  if (!dragging_) return 0;
  // The release can be missed, for example when another window took it. A move without the button
  // held then ends the drag, or the window would stick to the stylus.
  if (!(wParam & kLeftButtonHeld)) {
    dragging_ = false;
    if (ui::GetCapture() == window_->hWnd()) ui::ReleaseCapture();
    return 0;
  }
  ui::Point point{X(lParam), Y(lParam)};
  ui::ClientToScreen(window_->hWnd(), &point);
  // Counted from the start of the drag, not from the last move, so no error adds up: a window at
  // 100 pressed at 150 goes to 120 when the stylus is at 170.
  window_->MoveTo(startX_ + point.x - pointX_, startY_ + point.y - pointY_);
  // The uncovered parents are painted at once during the drag. A parent of another thread is
  // passed over, as painting it would depend on that thread.
  for (ui::Hwnd parent = ui::ParentOf(window_->hWnd()); parent; parent = ui::ParentOf(parent))
    if (ui::WindowThread(parent) == ui::WindowThread(window_->hWnd())) ui::UpdateWindow(parent);
  return 0;
}

int32_t CWindowEventHandler::OnButtonUp(uint32_t, int32_t) noexcept {
  dragging_ = false;
  // Released only while this window still holds it, so a capture taken by another window is left
  // alone.
  if (ui::GetCapture() == window_->hWnd()) ui::ReleaseCapture();
  return 0;
}

int32_t CWindowEventHandler::OnTimer(uint32_t id, int32_t lParam) noexcept {
  return window_->OnCountdownTimer(id) ? 0 : Default(kTimer, id, lParam);
}

// The edge being dragged and the new window rectangle, which the window
// may scroll back for.
int32_t CWindowEventHandler::OnSizing(uint32_t edge, int32_t lParam) noexcept {
  const int32_t result = Default(kSizing, edge, lParam);
  // The message carries the rectangle's address as a 32-bit number; going through the unsigned
  // type keeps a high address from being sign-extended.
  const auto* rect = reinterpret_cast<const ui::Rect*>(uintptr_t(uint32_t(lParam)));
  if (rect && window_->hWnd()) window_->OnSizingBottom(*rect, int32_t(edge));
  return result;
}

int32_t CWindowEventHandler::OnSize(uint32_t type, int32_t lParam) noexcept {
  const int32_t result = Default(kSize, type, lParam);
  // The default handling has already run and may have ended the window.
  if (window_->bDestroying || !window_->hWnd()) return result;
  const int32_t width = ui::LowWord(lParam), height = ui::HighWord(lParam);
  const bool first = firstSize_;
  firstSize_ = false;
  // The new size is recorded before any of the early returns, so the next message is compared with
  // the latest size. The same size sent twice runs no second resize event.
  const bool changed = width != lastWidth_ || height != lastHeight_;
  lastWidth_ = width, lastHeight_ = height;
  if (type == kMinimised) {
    // Minimising is treated as a request to close. It is posted, so it runs only after this size
    // message is finished.
    ui::PostMessage(window_->hWnd(), kSysCommand, kCloseCommand, kFromTheSystem);
    return result;
  }
  // A window that first shows at its design size is laid out as designed;
  // one shown at another size runs its resize event at once.
  if (first && type != kMaximised && bAtDesignSize(width, height)) return result;
  if (changed) {
    // Sent, not posted: the fields are in their new places before the program's resize event runs.
    ui::SendMessage(window_->hWnd(), kRelayout, 0, 0);
    // The event may close the window; the extra reference keeps the object alive until the event
    // returns.
    window_->nAddReference();
    window_->bRunEvent(kEventResize);
    window_->nReleaseReference();
  }
  return result;
}

bool CWindowEventHandler::bAtDesignSize(int32_t width, int32_t height) noexcept {
  return width == window_->nClientWidth3 && height == window_->nClientHeight3;
}

int32_t CWindowEventHandler::OnRelayout(uint32_t, int32_t) noexcept {
  window_->OnResized();
  return 0;
}

// Answers whether the window still exists after the event, since the program may have closed it
// there.
bool CWindowEventHandler::bHandleCloseRequest() noexcept {
  window_->bRunEvent(kEventCloseRequest);
  return window_->hWnd() != 0;
}

int32_t CWindowEventHandler::OnClose(uint32_t wParam, int32_t lParam) noexcept {
  // A close that carries the mark, or this handler's own address, is already agreed and skips the
  // close request event. The tests run from left to right, so the event runs only for other
  // closes.
  const bool asked = wParam == kCloseMark || uint32_t(lParam) == uint32_t(uintptr_t(this)) || bHandleCloseRequest();
  if (!asked || window_->bDestroying || !window_->hWnd()) return 0;
  // Read now, because the window cannot be asked for its parent once it is destroyed.
  const ui::Hwnd parent = ui::ParentOf(window_->hWnd());
  bool refused = false;
  window_->RunClosing(&refused);
  // The program can refuse the close, or its closing code may already have destroyed the window;
  // the default close must not run in either case.
  if (refused || !window_->hWnd()) return 0;
  window_->CallDefaultProc(kClose, wParam, lParam);
  // The sequence is over: the destroyed window is known by its destroyed
  // flag, and the object may open again.
  window_->bClosing = 0;
  if (parent && ui::IsWindow(parent)) ui::UpdateWindow(parent);
  return 0;
}

int32_t CWindowEventHandler::OnSysCommand(uint32_t wParam, int32_t lParam) noexcept {
  // Other commands go straight to the system's default, past the field's handlers.
  if ((wParam & kCommandMask) != kCloseCommand) return window_->CallDefaultProc(kSysCommand, wParam, lParam);
  if (bHandleCloseRequest()) window_->Close();
  return 0;
}

int32_t CWindowEventHandler::OnVScroll(uint32_t wParam, int32_t) noexcept {
  const ui::Hwnd window = window_->hWnd();
  if (!window_->bScrollAreaActive() || !window) return 0;
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE | ui::SIF_POS, 0, 0, 0, 0, 0};
  if (!ui::ScrollInfoOf(window, ui::SB_VERT, &info)) return 0;
  const int32_t clientHeight = window_->nClientHeight;
  // The last position that still fills the client area: a range of 0 to 500 with a height of 200
  // gives 300. The lower bound matters for short content, where 100 - 200 would put the limit
  // below the minimum and break the clamp.
  const int32_t highest = std::max(info.minimum, info.maximum - clientHeight);
  // A page is four fifths of the height, so 160 of 200, which leaves a strip of the old page in
  // view.
  const int32_t page = clientHeight * 4 / 5;
  int32_t position = info.position;
  switch (wParam & 0xFFFF) {
    case ui::SB_LINEUP: position -= kLineScroll; break;
    case ui::SB_LINEDOWN: position += kLineScroll; break;
    case ui::SB_PAGEUP: position -= page; break;
    case ui::SB_PAGEDOWN: position += page; break;
    case ui::SB_THUMBPOSITION: case ui::SB_THUMBTRACK: position = int16_t(wParam >> 16); break;
    case ui::SB_TOP: position = info.minimum; break;
    case ui::SB_BOTTOM: position = highest; break;
    default: break;
  }
  position = std::clamp(position, info.minimum, highest);
  // At either end of the range nothing moves and nothing is redrawn.
  if (position == info.position) return 0;
  // The fields move with their places (the status bar stays).
  ui::SetScrollPosition(window, ui::SB_VERT, position, true);
  // The content moves by the difference from the old position: from 100 to 160 passes 60. The
  // position is clamped first, so the fields move exactly as far as the scroll bar does.
  window_->ScrollContent(0, position - info.position);
  window_->nScrollY = position;
  return 0;
}

// The Back key closes the window unless a field of its own takes it: an
// edit field gets it through the shell (it erases there), a combo box
// closes its open list.
int32_t CWindowEventHandler::OnHotKey(uint32_t wParam, int32_t lParam) noexcept {
  // The key code is in the high half of lParam; other hot keys go to the system's default.
  if ((uint32_t(lParam) >> 16) != kBackKey) return window_->CallDefaultProc(kHotKey, wParam, lParam);
  CField* focused = window_->pGetCurrentField();
  const uint32_t kind = focused ? focused->nGetControlType() : 0;
  if (kind == kEditKind) {
    ui::ShellSendBackToFocus(kHotKey, wParam, lParam);
    return 0;
  }
  // Both the kind and the cast must agree before the field is used as a combo box. The key ends
  // here whatever the combo box answers, so the window stays open.
  if (auto* combo = kind == control_types::kCombo ? dynamic_cast<CComboBox*>(focused) : nullptr) {
    combo->bCloseDropDown(CComboBox::kCloseByEscape);
    return 0;
  }
  // Takes the same way as the close command, so the program's close request event runs first.
  ui::PostMessage(window_->hWnd(), kSysCommand, kCloseCommand, kFromTheSystem);
  return 0;
}

int32_t CWindowEventHandler::OnSettingChange(uint32_t wParam, int32_t lParam) noexcept {
  // OnActivate hands the shell the same activation_ record; the shell keeps its state in it
  // between the two messages, so it must live as long as the handler.
  if (window_->nHandheldMode == kShellDisplayMode)
    ui::ShellHandleSettingChange(window_->hWnd(), wParam, lParam, &activation_);
  return Default(kSettingChange, wParam, lParam);
}

// The shell keeps a window of display mode 1 up to date, and a full-screen
// window hides the task bar and the input panel's button again.
int32_t CWindowEventHandler::OnActivate(uint32_t wParam, int32_t lParam) noexcept {
  constexpr uint32_t kActive = 1, kClickActive = 2;
  if (window_->nHandheldMode == kShellDisplayMode)
    ui::ShellHandleActivate(window_->hWnd(), wParam, lParam, &activation_, 0);
  if (window_->nHandheldMode == kFullScreenMode) {
    ui::ShellFullScreen(window_->hWnd(), ui::SHFS_HIDETASKBAR);
    ui::ShellFullScreen(window_->hWnd(), ui::SHFS_HIDESIPBUTTON);
  }
  const int32_t result = Default(kActivate, wParam, lParam);
  // A window already closing loses the activation on the way, which must not start a second close.
  if (window_->bClosing) return result;
  // The low half says how the activation changed; the high half is the minimised flag and would
  // spoil the comparison.
  const uint32_t how = wParam & 0xFFFF;
  if (how != kActive && how != kClickActive) OnDeactivate(ui::Hwnd(uint32_t(lParam)));
  // OnDeactivate may have closed the window, so the handle is tested before the result is passed
  // on.
  return window_->hWnd() && ui::IsWindow(window_->hWnd()) ? result : 0;
}

// A popup closes whichever window takes the activation from it, but for a
// window of its own while it waits disabled (a child it runs modally).
void CWindowEventHandler::OnDeactivate(ui::Hwnd other) noexcept {
  if (!pTheApplication() || !window_->bPopup) return;
  CHwndMap* map = pHwndMap();
  // Only a handle found in the map is turned into a window object; a foreign window leaves taker
  // null.
  const bool ours = other && map && map->pLookUp(other);
  const CWindow* taker = ours ? pWindowFromHwnd(other) : nullptr;
  // An enabled popup closes in every case. A disabled one stays when the activation goes to a
  // window outside the map or to its own child, and closes when it goes to another window of the
  // application.
  if (!window_->bIsEnabled() && (!ours || (taker && taker->pParentWindow == window_))) return;
  window_->Close();
}

int32_t CWindowEventHandler::OnRefocus(uint32_t, int32_t) noexcept {
  const ui::Hwnd focus = ui::GetFocus();
  // The focus is asked for now, not taken from the message, so a focus that has moved elsewhere
  // since is not acted on.
  const bool focused = focus && (focus == window_->hWnd() || ui::IsDescendant(window_->hWnd(), focus));
  if (focused && !bRefocusSuppressed) window_->OnFocusReceived();
  return 0;
}

// Another thread asks the window to close: the close runs on its own thread.
int32_t CWindowEventHandler::OnCloseFromThread(uint32_t, int32_t) noexcept {
  // Closes directly, without the close request event that OnSysCommand runs first.
  window_->Close();
  return 0;
}

int32_t CWindowEventHandler::OnBuildProgressPart(uint32_t, int32_t) noexcept {
  window_->EnterGaugeMode();
  return 0;
}

int32_t CWindowEventHandler::OnIsCurrentWindow(uint32_t, int32_t) noexcept {
  const CApplication* application = pTheApplication();
  // The cast makes both sides pointers to the same base type before they are compared. Without an
  // application the answer is 0.
  return application && application->pCurrentWindow() == static_cast<ILanguageObject*>(window_) ? 1 : 0;
}
