// A window that becomes the active window becomes the application's
// current window: the one current before loses the focus, this one gains
// it, and the field that had the focus in it gets it back.
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

bool bOfAnotherThread(CWindow* window) noexcept {
  return window->hWnd() && ui::WindowThread(window->hWnd()) != platform::CurrentThreadId();
}

}  // namespace

bool CWindow::bMakeCurrent() noexcept {
  CApplication* application = pTheApplication();
  if (!application) return false;
  // A handheld window shows its title on the navigation bar.
  if (!TheBoxState().boxInProgress && nHandheldMode != 0 && bTitleBar && !pszTitle.empty())
    ui::SetNavigationBarText(hWnd(), pszTitle.c_str());
  // A window still opening becomes current without the focus events: its
  // opening runs them once it is open. Its destruction forgets it again.
  auto* current = dynamic_cast<CWindow*>(application->pCurrentWindow());
  if (!bOpened || TheBoxState().boxInProgress || (current && bOfAnotherThread(current))) {
    pMakeApplicationCurrent();
    return true;
  }
  if (current == this) return true;
  // A window that is closing loses the focus without its event.
  if (current && !current->bClosing && !current->bDestroyed) {
    current->nAddReference();
    current->bRunEvent(kEventFocusLost);
    current->nReleaseReference();
    if (!bHasLiveWindow() || application->pCurrentWindow() != current) return false;
  }
  pMakeApplicationCurrent();
  nAddReference();
  bRunEvent(kEventFocusGained);
  const bool alive = bHasLiveWindow();
  const bool stillCurrent = application->pCurrentWindow() == this;
  if (!alive && stillCurrent) application->SetCurrentWindow(nullptr);
  nReleaseReference();
  return alive && stillCurrent;
}

void CWindow::OnActivated() noexcept {
  if (!TheBoxState().boxInProgress && !bMakeCurrent()) return;
  if (hWnd()) ui::PostMessage(hWnd(), CWindowEventHandler::kMsgRefocus, 0, 0);
}

// The event handler's activation first; a window made active then becomes
// the current one.
int32_t CWindow::OnActivateMessage(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  constexpr uint32_t kActive = 1, kClickActive = 2;
  auto* window = dynamic_cast<CWindow*>(object);
  if (!window) return 0;
  window->nAddReference();
  WindowHandler handler = CWindowEventHandler::GetMessageHandler(ui::WM_ACTIVATE);
  const int32_t result =
      handler ? handler(object, wParam, lParam) : window->CallDefaultProc(ui::WM_ACTIVATE, wParam, lParam);
  const uint32_t how = wParam & 0xFFFF;
  if ((how == kActive || how == kClickActive) && window->bHasLiveWindow() && !window->bClosing && !window->bDestroyed)
    window->OnActivated();
  window->nReleaseReference();
  return result;
}
