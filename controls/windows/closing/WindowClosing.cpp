// The closing sequence of a window: its closing code runs once per close,
// and the window stays open when that code gave the focus to one of its
// fields (the program's way of refusing the close); the parent is told;
// the user's OK command.
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kOkId = 1;

// The window a close message carries, as its 32-bit word.
int32_t CloseWord(const CWindow* window) noexcept { return int32_t(uintptr_t(window)); }

}  // namespace

void CWindow::RunClosing(bool* refused) noexcept {
  *refused = true;
  if (bClosing) return;
  bClosing = 1;
  nAddReference();
  const bool ok = bMayClose(false);
  if (bHasLiveWindow()) {
    if (!ok) bClosing = 0;
    *refused = !ok;
    if (ok) AnnounceClosingWithChildren();
    // The windows a child disabled come back before it goes, and the
    // parent is active again.
    if (ok && bOpenedAsChild) EnableDisabled();
    if (ok && !bPopup) GiveBackActivation();
  }
  nReleaseReference();
}

// The children go with their parent: they keep their fields' states too.
// Saving runs field code, so every child is held until all have saved.
void CWindow::AnnounceClosingWithChildren() noexcept {
  AnnounceClosing();
  std::vector<CWindow*> children;
  for (CWindow* window : ApplicationWindows())
    if (window != this && window->pParentWindow == this) children.push_back(window);
  for (CWindow* child : children) child->nAddReference();
  for (CWindow* child : children) child->AnnounceClosing();
  for (CWindow* child : children) child->nReleaseReference();
}

bool CWindow::bMayClose(bool byDefault) noexcept {
  if (!pCodeContext) return true;
  if (!bChildrenMayClose()) return false;
  if (!bHasLiveWindow()) return byDefault;
  if (nBehaviourFlag == 0) return true;
  FocusRequest dropped;
  TakePendingFocusRequest(&dropped);
  nAddReference();
  // A value the closing code returns becomes the window's return value.
  CTypedValue produced;
  RunEvent(kEventClosing, &produced);
  const bool alive = bHasLiveWindow();
  FocusRequest asked;
  TakePendingFocusRequest(&asked);
  const bool keptOpen = asked.object && asked.object != this && asked.object->pWindow == this;
  PutPendingFocusRequest(asked);
  if (alive && !produced.bIsEmpty()) vReturnValue = produced;
  nReleaseReference();
  if (!alive) return byDefault;
  return !keptOpen && bNotifyParentOfClose();
}

// A child's closing code runs field code that may close this window too,
// so every child is held until all have answered.
bool CWindow::bChildrenMayClose() noexcept {
  std::vector<CWindow*> children;
  for (CWindow* window : ApplicationWindows())
    if (window != this && window->pParentWindow == this && !window->bClosing && window->bHasLiveWindow())
      children.push_back(window);
  for (CWindow* child : children) child->nAddReference();
  bool agreed = true;
  for (CWindow* child : children) {
    if (!child->bHasLiveWindow()) continue;
    agreed = child->bMayClose(true) && bHasLiveWindow();
    if (!agreed) break;
    if (child->hWnd() && ui::WindowThread(child->hWnd()) != ui::WindowThread(hWnd()))
      ui::SendMessage(child->hWnd(), CWindowEventHandler::kMsgCloseFromThread, 0, 0);
  }
  for (CWindow* child : children) child->nReleaseReference();
  return agreed;
}

void CWindow::Close() noexcept {
  const ui::Hwnd window = hWnd();
  if (!window) return;
  if (ui::WindowThread(window) != platform::CurrentThreadId()) {
    ui::PostMessage(window, ui::WM_CLOSE, CWindowEventHandler::kCloseMark, CloseWord(this));
    return;
  }
  nAddReference();
  ui::SendMessage(window, ui::WM_CLOSE, CWindowEventHandler::kCloseMark, CloseWord(this));
  nReleaseReference();
}

void CWindow::CloseLater() noexcept {
  const ui::Hwnd window = hWnd();
  if (!window || bClosing) return;
  ui::PostMessage(window, ui::WM_CLOSE, CWindowEventHandler::kCloseMark, CloseWord(this));
  ui::PostMessage(window, ui::WM_NULL, 0, 0);
}

bool CWindow::bIsOkCommand(uint32_t wParam) noexcept {
  if ((wParam & 0xFFFF) != kOkId) return false;
  const bool notified = (wParam >> 16) != 0;
  if (nHandheldMode == 0 || bIsGenericCE()) return !notified;
  return notified;
}

void CWindow::CloseByUser() noexcept {
  nAddReference();
  FocusRequest taken;
  TakePendingFocusRequest(&taken);
  bRunEvent(kEventValidation);
  if (bHasLiveWindow() && !bHasPendingFocusRequest()) {
    PutPendingFocusRequest(taken);
    if (CField* button = pCodeContext ? pFindValidationButton() : nullptr) button->bRunEvent(CField::kEventAction);
    else Close();
  }
  nReleaseReference();
}
