// The handheld presentations of a window: full screen with or without the
// task bar, the shell's dialog set-up, the input panel's room, and on a
// device of the standard shell the task bar window "HHTaskBar".
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Input.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kTaskBarRoom = 26;
constexpr int32_t kThinTaskBar = 6;
constexpr uint32_t kFullScreenOn = 17;   // show the task bar and the start icon
constexpr uint32_t kFullScreenMode2 = 8, kFullScreenMode2After = 1, kFullScreenMode3 = 10;
constexpr uint32_t kDoneAdornment = 0xF000;
constexpr uint32_t kMoveOnly = ui::SWP_NOZORDER | ui::SWP_NOACTIVATE;
constexpr uint32_t kSizeOnly = ui::SWP_NOMOVE | ui::SWP_NOZORDER;

int32_t ScreenWidth() noexcept { return ui::SystemMetric(ui::SM_CXSCREEN); }
int32_t ScreenHeight() noexcept { return ui::SystemMetric(ui::SM_CYSCREEN); }

uint32_t InitDialogFlags(int32_t mode, bool doneButton) noexcept {
  const uint32_t flags = mode == 2 ? 24u : mode == 3 ? 16u : 4u;
  return flags | (doneButton ? ui::SHIDIF_DONEBUTTON : 0u);
}

}  // namespace

// The window, or the first visible window with a system window up its
// parents, shows in mode 3.
bool CWindow::bInFullScreenChain() noexcept {
  if (nHandheldMode == 3) return true;
  for (CWindow* parent = pParentWindow; parent; parent = parent->pParentWindow)
    if (parent->hWnd() && ui::IsWindowVisible(parent->hWnd())) return parent->nHandheldMode == 3;
  return false;
}

void CWindow::ApplyHandheldMode(bool withCommandBar) noexcept {
  if (nHandheldMode == 0 || !hWnd()) return;
  if (bIsGenericCE()) return ApplyStandardShellMode(withCommandBar);
  const ui::Hwnd window = hWnd();
  const ui::Hwnd parent = pParentWindow ? pParentWindow->hWnd() : 0;
  if (nHandheldMode != 3) {
    ui::ShellFullScreen(window, kFullScreenOn);
    if (parent) ui::ShellFullScreen(parent, kFullScreenOn);
  }
  ui::ShellInitDialogInfo info{ui::SHIDIM_FLAGS, window, InitDialogFlags(nHandheldMode, bDoneButton != 0)};
  ui::ShellInitDialog(&info);
  if (nHandheldMode != 3) ui::ShellFullScreen(window, kFullScreenOn);
  if (nHandheldMode == 1) {
    ui::InputPanelState panel{sizeof(ui::InputPanelState), 0, {}, {}, 0, nullptr};
    if (ui::ShellInputPanelInfo(ui::SPI_GETSIPINFO, sizeof panel, &panel, 0) && (panel.flags & ui::SIPF_ON))
      ui::SetWindowPosition(window, 0, 0, 0, panel.visibleDesktop.Width(), panel.visibleDesktop.Height(), kSizeOnly);
  } else if (nHandheldMode == 2) {
    ui::BringWindowToTop(window);
    ui::SetForegroundWindow(window);
    ui::ShellFullScreen(window, kFullScreenMode2);
    ui::ShellFullScreen(window, kFullScreenMode2After);
  } else if (nHandheldMode == 3) {
    ui::SetWindowPosition(window, 0, 0, 0, ScreenWidth(), ScreenHeight(), ui::SWP_NOZORDER);
    ui::BringWindowToTop(window);
    ui::SetForegroundWindow(window);
    ui::ShellFullScreen(window, kFullScreenMode3);
  }
}

void CWindow::ApplyStandardShellMode(bool withCommandBar) noexcept {
  const int32_t height = nHandheldMode == 3 ? ScreenHeight() : ScreenHeight() - kTaskBarRoom;
  ui::SetWindowPosition(hWnd(), 0, 0, 0, ScreenWidth(), height, kMoveOnly);
  if (withCommandBar && ui::IsWindow(hMenuBar)) ShowCommandBar();
  const ui::Hwnd taskBar = ui::FindTopLevelWindow(u"HHTaskBar", nullptr);
  if (bInFullScreenChain()) {
    if (taskBar && ui::IsWindowVisible(taskBar)) ui::ShowWindow(taskBar, ui::SW_HIDE);
    return;
  }
  if (taskBar && !ui::IsWindowVisible(taskBar)) ui::ShowWindow(taskBar, ui::SW_SHOW);
  ui::Rect bar{};
  if (taskBar && ui::WindowRect(taskBar, &bar) && bar.Height() <= kThinTaskBar) {
    ui::Rect rect{};
    ui::WindowRect(hWnd(), &rect);
    ui::SetWindowPosition(hWnd(), 0, 0, 0, rect.Width(), ScreenHeight() - bar.Height(), kSizeOnly);
  }
}

// The command bar spans the screen, with the Done and close buttons the
// window's caption would have had.
void CWindow::ShowCommandBar() noexcept {
  ui::SetWindowPosition(hMenuBar, 0, 0, 0, ScreenWidth(), ui::CommandBarHeight(hMenuBar),
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  if (bDoneButton) ui::AddCommandBarAdornments(hMenuBar, kDoneAdornment, 0);
  if (bSystemMenu) ui::AddCommandBarAdornments(hMenuBar, 0, 0);
  ui::ShowCommandBar(hMenuBar, true);
}

void CWindow::ShowTaskBarAfterFullScreen() noexcept {
  if (!bIsGenericCE() || nHandheldMode != 3) return;
  if (CWindow* parent = pLiveParent(); parent && parent->nHandheldMode == 3) return;
  for (CWindow* other : ApplicationWindows())
    if (other != this && other->pLoopOwner == pLoopOwner) {
      if (other->nHandheldMode == 3) return;
      break;
    }
  const ui::Hwnd taskBar = ui::FindTopLevelWindow(u"HHTaskBar", nullptr);
  if (taskBar && !ui::IsWindowVisible(taskBar)) ui::ShowWindow(taskBar, ui::SW_SHOW);
}
