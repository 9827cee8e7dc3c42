// The modal run of a window: the application's current window while it
// runs, the get or peek loop until message 8877 finds no window waiting on
// it, and the passing of its loop to a window that still waits.
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

std::vector<CWindow*> ApplicationWindows() noexcept {
  std::vector<CWindow*> windows;
  CApplication* application = pTheApplication();
  if (!application) return windows;
  std::vector<ILanguageObject*> listed;
  application->CollectWindows(listed);
  for (ILanguageObject* object : listed)
    if (auto* window = dynamic_cast<CWindow*>(object)) windows.push_back(window);
  return windows;
}

CWindow* CWindow::pMakeApplicationCurrent() noexcept {
  CApplication* application = pTheApplication();
  if (!application || application->pCurrentWindow() == this) return this;
  auto* current = dynamic_cast<CWindow*>(application->pCurrentWindow());
  pPreviousCurrent = current;
  hPreviousCurrent = current ? current->hWnd() : 0;
  application->SetCurrentWindow(this);
  return this;
}

int32_t CWindow::RunModal() noexcept {
  if (!pFindOpenCombo()) ui::ReleaseCapture();
  pMakeApplicationCurrent();
  CApplication* application = pTheApplication();
  ApplicationHostState* host = application ? &application->Host() : nullptr;
  if (host && (host->noticePending || bFirstWindowNotified) && !bIsMessageWindow())
    ui::PostMessage(hWnd(), kMsgFirstWindowShown, 0, 0);
  if (host && host->noticePending && !bIsMessageWindow()) TellFirstWindowShown();
  if (application && application->bHasTickTimer()) PeekMessageLoop();
  else GetMessageLoop();
  if (application) {
    CWindow* previous = hPreviousCurrent && ui::IsWindow(hPreviousCurrent) ? pPreviousCurrent : nullptr;
    application->SetCurrentWindow(previous);
  }
  CWindow* next = nWaitCount > 0 ? pFindWaitingWindow() : nullptr;
  if (next && next->bHasLiveWindow()) {
    TransferLoopOwner(this, next);
    next->RunModal();
  }
  return 1;
}

// The end-of-initialisation notice goes with the first window shown.
void CWindow::TellFirstWindowShown() noexcept {
  ApplicationHostState& host = pTheApplication()->Host();
  host.noticePending = false;
  bFirstWindowNotified = 1;
  host.noticeName = pszGetName();
  if (host.initialisationNotice) host.initialisationNotice(host.noticeUser, 0, nullptr);
}

void CWindow::GetMessageLoop() noexcept {
  CApplication* application = pTheApplication();
  bool idle = application && application->bIdleProcessing;
  // A window closed while it opened (by an end on an error in its
  // initialisation) would wait for messages that never come.
  if (!bHasLiveWindow()) return;
  ui::Message message{};
  if (ui::GetMessage(&message, 0, 0, 0) == 0) return;
  while (message.message != kMsgLoopOwnerClosed || nWaitCount > 0) {
    if (!TranslateAndDispatch(message) || !bHasLiveWindow()) return;
    if (application && application->bHasTickTimer()) {
      PeekMessageLoop();
      return;
    }
    if (message.message == kMsgIdleValue) idle = true;
    if (idle && !bIdleStep(message)) return;
    if (ui::GetMessage(&message, 0, 0, 0) == 0) return;
  }
}

void CWindow::PeekMessageLoop() noexcept {
  CApplication* application = pTheApplication();
  bool idle = application && application->bIdleProcessing;
  for (;;) {
    if (application) application->RunDueTimers();
    ui::Message message{};
    if (ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) {
      if (message.message == kMsgLoopOwnerClosed && nWaitCount <= 0) return;
      if (!TranslateAndDispatch(message)) return;
      if (message.message == kMsgIdleValue) idle = true;
    } else {
      platform::Sleep(1);
    }
    if (!bHasLiveWindow()) return;
    if (idle && !bIdleStep(message)) return;
  }
}

// The code context's idle calls belong to the machine, which takes none
// from this library yet: the step only checks that the window lives.
bool CWindow::bIdleStep(const ui::Message&) noexcept { return bHasLiveWindow(); }

CWindow* CWindow::pFindWaitingWindow() noexcept {
  for (CWindow* window : ApplicationWindows())
    if (window != this && window->pLoopOwner == pLoopOwner) return window;
  return nullptr;
}

void CWindow::TransferLoopOwner(CWindow* from, CWindow* to) noexcept {
  for (CWindow* window : ApplicationWindows()) {
    if (window->pLoopOwner != from) continue;
    if (window != from) from->nReleaseReference();
    window->pLoopOwner = to;
    if (window != to) to->nAddReference();
  }
  to->nWaitCount = from->nWaitCount;
  from->nWaitCount = 0;
}
