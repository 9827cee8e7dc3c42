/*
 * Plays the part of the device shell for programs that look its functions up by name or ordinal in
 * two built-in modules. One process-wide state holds the task bar, panel button, input panel flags
 * and navigation text; the calls change or read it under a single lock. Screen areas are not
 * stored but worked out on request from that state, the device profile and the system metrics.
 * Dialog set-up and menu bars use the resulting sizes on real windows, while several other calls
 * simply answer success.
 */
#include "platform/ui/Shell.h"

#include <mutex>

#include "platform/LastError.h"
#include "platform/builtin/BuiltInModules.h"
#include "platform/controls/CommonControls.h"
#include "platform/devices/DeviceSearch.h"
#include "platform/display/DeviceProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// `lock` guards all the fields below it. It is not recursive, so a function that holds it must not
// call another one here that takes it.
struct ShellState {
  std::mutex lock;
  bool taskBarHidden = false;
  bool inputPanelButtonHidden = false;
  uint32_t panelFlags = SIPF_DOCKED;
  std::u16string navigationText;
};

// Created at first use and never deleted, so calls made while static objects are being destroyed
// still find it.
ShellState& State() {
  static auto* state = new ShellState;
  return *state;
}

// 80 pixels at 96 dpi, scaled in whole numbers: 120 dpi gives 100 and 192 dpi gives 160.
int32_t PanelHeight() { return 80 * display::CurrentDeviceProfile().dpi / 96; }

// Works out the panel and the desktop left free by it; takes the state lock itself, so the caller
// must not hold it. The panel sits directly above the menu bar: on a screen 320 high with a menu
// bar of 26 and a panel of 80 it spans 214 to 294. The free desktop then ends at 214 while SIPF_ON
// is set and at 294 otherwise.
InputPanelState PanelState() {
  const display::DeviceProfile& profile = display::CurrentDeviceProfile();
  std::lock_guard lock(State().lock);
  InputPanelState s{sizeof(InputPanelState), State().panelFlags, {}, {}, 0, nullptr};
  // A hidden task bar gives its strip at the top to the desktop.
  int32_t top = State().taskBarHidden ? 0 : TaskBarHeight();
  int32_t menuBar = SystemMetric(SM_CYMENU);
  s.panel = {0, profile.height - menuBar - PanelHeight(), profile.width, profile.height - menuBar};
  s.visibleDesktop = {0, top, profile.width, (s.flags & SIPF_ON) ? s.panel.top : profile.height - menuBar};
  return s;
}

// "coredll.dll" and "aygshell.dll".
const BuiltInExport kCoreExports[] = {
    {"GradientFill", 0, reinterpret_cast<void*>(&gdi::GradientFill)},
    {"StretchDIBits", 0, reinterpret_cast<void*>(&gdi::StretchDibBits)},
    {"SipShowIM", 0, reinterpret_cast<void*>(&ShowInputPanel)},
    {"SipGetInfo", 0, reinterpret_cast<void*>(&InputPanelInfo)},
    {"SipSetInfo", 0, reinterpret_cast<void*>(&SetInputPanelInfo)},
    {"UnregisterFunc1", 0, reinterpret_cast<void*>(&UnregisterShellKey)},
    {"FindFirstDevice", 0, reinterpret_cast<void*>(&devices::FindFirstDevice)},
    {"FindNextDevice", 0, reinterpret_cast<void*>(&devices::FindNextDevice)},
};
// An entry is found by name or by number: those with a null name can be looked up by their ordinal
// alone.
const BuiltInExport kShellExports[] = {
    {"SHFullScreen", 0, reinterpret_cast<void*>(&ShellFullScreen)},
    {"SHInitDialog", 0, reinterpret_cast<void*>(&ShellInitDialog)},
    {"SHCreateMenuBar", 0, reinterpret_cast<void*>(&CreateMenuBar)},
    {"SHSipPreference", 0, reinterpret_cast<void*>(&ShellInputPanelPreference)},
    {"SHRecognizeGesture", 0, reinterpret_cast<void*>(&RecognizeGesture)},
    {"SHSipInfo", 0, reinterpret_cast<void*>(&ShellInputPanelInfo)},
    {"SHDoneButton", 0, reinterpret_cast<void*>(&ShellDoneButton)},
    {"SHSetAppKeyWndAssoc", 0, reinterpret_cast<void*>(&ShellSetAppKeyWindow)},
    {"SHSetNavBarText", 0, reinterpret_cast<void*>(&SetNavigationBarText)},
    {nullptr, 84, reinterpret_cast<void*>(&ShellHandleActivate)},
    {nullptr, 83, reinterpret_cast<void*>(&ShellHandleSettingChange)},
    {nullptr, 97, reinterpret_cast<void*>(&ShellSendBackToFocus)},
};

}  // namespace

void RegisterShellModules() {
  RegisterBuiltInModule(u"coredll.dll", kCoreExports, std::size(kCoreExports));
  RegisterBuiltInModule(u"aygshell.dll", kShellExports, std::size(kShellExports));
}

// The show bits are tested after the hide bits, so show wins when a call passes both. Bits not
// tested here, such as those for the start icon, change nothing and the call still answers 1.
int32_t ShellFullScreen(Hwnd window, uint32_t flags) noexcept {
  if (!IsWindow(window)) return 0;
  std::lock_guard lock(State().lock);
  if (flags & SHFS_HIDETASKBAR) State().taskBarHidden = true;
  if (flags & SHFS_SHOWTASKBAR) State().taskBarHidden = false;
  if (flags & SHFS_HIDESIPBUTTON) State().inputPanelButtonHidden = true;
  if (flags & SHFS_SHOWSIPBUTTON) State().inputPanelButtonHidden = false;
  return 1;
}

bool bInputPanelButtonShown() noexcept {
  std::lock_guard lock(State().lock);
  return !State().inputPanelButtonHidden;
}

int32_t ShellInitDialog(ShellInitDialogInfo* info) noexcept {
  if (!info || !IsWindow(info->dialog)) return 0;
  // `flags` counts only when the mask says it is filled in. Without one of the two sizing flags
  // the dialog keeps its place and the call still succeeds.
  if ((info->mask & SHIDIM_FLAGS) && (info->flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))) {
    // PanelState has released the lock again by the time the window is moved, so code that runs
    // because of the move can call the shell functions.
    Rect area = PanelState().visibleDesktop;
    // Without a menu bar the dialog reaches the bottom of the screen, even over an open panel; its
    // top still stays below a visible task bar.
    if (info->flags & SHIDIF_FULLSCREENNOMENUBAR) area.bottom = SystemMetric(SM_CYSCREEN);
    SetWindowPosition(info->dialog, 0, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 1;
}

int32_t ShowInputPanel(uint32_t flags) noexcept {
  std::lock_guard lock(State().lock);
  // Only the SIPF_ON bit changes. Flags of 0x3 (docked and on) become 0x2 on SIPF_OFF, so the
  // panel stays docked for the next time it is shown.
  State().panelFlags = (State().panelFlags & ~SIPF_ON) | (flags & SIPF_ON);
  return 1;
}

int32_t InputPanelInfo(InputPanelState* info) noexcept {
  // The caller must set `size` beforehand; a structure of another layout is refused before
  // anything is written to it.
  if (!info || info->size != sizeof(InputPanelState)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  *info = PanelState();
  return 1;
}

int32_t SetInputPanelInfo(const InputPanelState* info) noexcept {
  if (!info || info->size != sizeof(InputPanelState)) return 0;
  std::lock_guard lock(State().lock);
  // Replaces the whole set of flags, unlike ShowInputPanel. The rectangles passed in are ignored,
  // as PanelState computes them afresh.
  State().panelFlags = info->flags;
  return 1;
}

int32_t ShellInputPanelInfo(uint32_t action, uint32_t, void* value, uint32_t) noexcept {
  if (action == SPI_GETSIPINFO) return InputPanelInfo(static_cast<InputPanelState*>(value));
  if (action == SPI_SETSIPINFO) return SetInputPanelInfo(static_cast<const InputPanelState*>(value));
  SetLastError(kErrorInvalidParameter);
  return 0;
}

int32_t ShellInputPanelPreference(Hwnd, uint32_t state) noexcept {
  constexpr uint32_t kSipUp = 1;
  // Any state other than 1 puts the panel down.
  return ShowInputPanel(state == kSipUp ? SIPF_ON : SIPF_OFF);
}

int32_t RecognizeGesture(GestureInfo* info) noexcept {
  if (!info || info->size != sizeof(GestureInfo) || !IsWindow(info->client)) return 0;
  Point screen = info->down;
  // The press arrives in client coordinates, but RecognizeHold is given a screen point.
  ClientToScreen(info->client, &screen);
  return RecognizeHold(screen) ? GN_CONTEXTMENU : 0;
}

int32_t SetNavigationBarText(Hwnd, const char16_t* text) noexcept {
  std::lock_guard lock(State().lock);
  // A null text clears the bar's text. The string keeps its own copy, so the caller's buffer may
  // go afterwards.
  State().navigationText = text ? text : u"";
  return 1;
}

std::u16string NavigationBarText() noexcept {
  std::lock_guard lock(State().lock);
  return State().navigationText;
}

int32_t CreateMenuBar(MenuBarInfo* info) noexcept {
  if (!info || info->size != sizeof(MenuBarInfo) || !IsWindow(info->parent)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  if (!(info->flags & (SHCMBF_EMPTYBAR | SHCMBF_HMENU))) {
    SetLastError(kErrorFileNotFound);  // bars from module resources are not available
    return 0;
  }
  int32_t height = SystemMetric(SM_CYMENU), width = SystemMetric(SM_CXSCREEN);
  uint32_t style = WS_POPUP | ((info->flags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
  // The bar spans the full width and ends at the screen's lower edge: with a height of 26 on a
  // screen of 320 its top is at 294.
  Hwnd bar = CreateWindow(WS_EX_TOPMOST, u"menu_worker", u"", style, 0, SystemMetric(SM_CYSCREEN) - height, width,
                          height, info->parent, 0, info->instance, nullptr);
  if (!bar) return 0;
  // With SHCMBF_HMENU `toolBarId` carries a menu handle. If SHCMBF_EMPTYBAR is set as well, the
  // menu is still inserted.
  if (info->flags & SHCMBF_HMENU) InsertCommandBarMenu(bar, info->toolBarId, 0);
  // Written on success only; after a failure the field holds what the caller had there.
  info->menuBar = bar;
  return 1;
}

int32_t UnregisterShellKey(uint32_t, uint32_t) noexcept { return 1; }

int32_t ShellDoneButton(Hwnd window, uint32_t) noexcept { return IsWindow(window) ? 1 : 0; }
int32_t ShellSetAppKeyWindow(uint8_t, Hwnd) noexcept { return 1; }
int32_t ShellHandleActivate(Hwnd, uint32_t, int32_t, void*, uint32_t) noexcept { return 1; }
int32_t ShellHandleSettingChange(Hwnd, uint32_t, int32_t, void*) noexcept { return 1; }

// Sends rather than posts, so the caller gets the focus window's own answer. With no focus window
// the message is dropped and the answer is 0.
int32_t ShellSendBackToFocus(uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  Hwnd focus = GetFocus();
  return focus ? SendMessage(focus, message, wParam, lParam) : 0;
}

}  // namespace platform::ui
