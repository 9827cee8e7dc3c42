// The destruction of a window's system window.
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fields/GlobalEventProcedures.h"
#include "controls/windows/events/WindowAttachment.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

void CWindow::OnDestroy() noexcept {
  bDestroyed = 1;
  AnnounceClosing();
  // The procedures its code attached to every field, and those aimed at
  // it or its fields, go with the window.
  while (bRemoveRegistrationOf(this)) {
  }
  DetachWindowFromCode(*this);
  hMenuBar = 0;
  if (idCountdownTimer) ui::KillTimer(hWnd(), idCountdownTimer);
  idCountdownTimer = 0;
  CountOpenDescendant(-1);
  // The parent is reached by its system window, which owns this one: the
  // parent object may be gone already.
  const ui::Hwnd parent = pParentWindow ? ui::ParentOf(hWnd()) : 0;
  ui::Message waiting{};
  if (parent && ui::IsWindow(parent) &&
      ui::PeekMessage(&waiting, hWnd(), kMsgHandOnToParent, kMsgHandOnToParent, ui::PM_REMOVE))
    ui::PostMessage(parent, kMsgHandOnToParent, waiting.wParam, waiting.lParam);
  LeaveWait();
  if (CApplication* application = pTheApplication()) {
    // The application's reference on its current window may be the last
    // one: the window lives on until its system window is forgotten.
    if (application->pCurrentWindow() == this) {
      nAddReference();
      SetReleaseOnDestroy(true);
    }
    application->RemoveWindow(this);
  }
  if (bOpenedAsChild) EnableDisabled();
  ShowTaskBarAfterFullScreen();
}
