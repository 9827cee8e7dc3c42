// What a closing window tells its parent: the parent's child-closing event,
// and the activation handed back to the parent.
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CWindow* CWindow::pLiveParent() noexcept {
  if (!pParentWindow || !hWnd()) return nullptr;
  CWindow* live = pWindowFromHwnd(ui::ParentOf(hWnd()));
  // The stored pointer is only compared with the window found through the native parent, and never
  // followed, so it may be stale.
  return live == pParentWindow && !live->bDestroyed ? live : nullptr;
}

// Returns whether this window outlived the parent's event, true when no event runs; bMayClose
// takes it as leave to close.
bool CWindow::bNotifyParentOfClose() noexcept {
  if (!bNotifiesParent || bOpenedAsChild) return true;
  CWindow* parent = pLiveParent();
  if (!parent || parent->bRunningChildClosing || !parent->pCodeContext) return true;
  nAddReference();
  parent->nAddReference();
  // Stops a second child that closes during the event from running it again. Both windows are
  // referenced because the event's code may destroy either.
  parent->bRunningChildClosing = 1;
  parent->bRunEvent(kEventChildClosing);
  parent->bRunningChildClosing = 0;
  if (!parent->bHasLiveWindow() && pParentWindow == parent) pParentWindow = nullptr;
  parent->nReleaseReference();
  // Read before the release, which may drop the last reference to this object.
  const bool alive = bHasLiveWindow();
  nReleaseReference();
  return alive;
}

bool CWindow::bHasEnabledChild() noexcept {
  for (CWindow* window : ApplicationWindows())
    if (window != this && window->pParentWindow == this && window->hWnd() && ui::IsWindowEnabled(window->hWnd()))
      return true;
  return false;
}

void CWindow::GiveBackActivation() noexcept {
  const ui::Hwnd own = hWnd(), parent = own ? ui::ParentOf(own) : 0;
  if (!own || !(ui::IsWindowEnabled(own) || bHasEnabledChild()) || bIsMessageBoxWindow()) return;
  if (!parent || !ui::IsWindow(parent) || !ui::IsWindowEnabled(parent)) return;
  CWindow* parentWindow = pLiveParent();
  if (!parentWindow || parentWindow->bRunsModally) {
    // The closing window is parked at zero size before the parent is activated, and its stored
    // position follows.
    ui::MoveWindow(own, kParkedAt, kParkedAt, 0, 0, true);
    nX = nY = kParkedAt;
    ui::SetActiveWindow(parent);
    if (ui::IsWindow(own)) ui::SendMessage(parent, CWindowEventHandler::kMsgRefocus, 0, 0);
    // Activation and the sent message can run code that closes windows, so the parent is looked up
    // again.
    if (parentWindow = pLiveParent(); parentWindow) {
      if (parentWindow->nHandheldMode == 1 && nHandheldMode != 1) parentWindow->ApplyHandheldMode(true);
      ui::BringWindowToTop(parent);
      ui::SetForegroundWindow(parent);
      // A full-screen child may have hidden the input panel's button.
      if (parentWindow->nHandheldMode == 1) ui::ShellFullScreen(parent, ui::SHFS_SHOWSIPBUTTON);
    }
    return;
  }
  // Beside a live parent that is not modal, activation is handed over only if this window holds
  // it; otherwise the user's current window would lose it.
  if (ui::GetActiveWindow() != own) return;
  ui::SetActiveWindow(parent);
  ui::PostMessage(parent, ui::WM_ACTIVATE, ui::WA_ACTIVE, int32_t(parent));
}
