/*
 * Keeps the windows around an open child disabled and decides when a window may be enabled again.
 * DisableOthers records what it disabled in DisabledWindows, and EnableDisabled consumes that
 * list. Changes to a library window of another thread travel as a posted message, which
 * OnEnableRequest applies. Each walk up the parents is capped, so a looping chain still ends.
 */
#include "controls/windows/closing/Modality.h"

#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int kDeepestOwnerChain = 64;

bool bIsAncestorOf(ui::Hwnd ancestor, ui::Hwnd window) noexcept {
  for (int depth = 0; window && depth < kDeepestOwnerChain; ++depth) {
    window = ui::ParentOf(window);
    if (window == ancestor) return true;
  }
  return false;
}

}  // namespace

void EnableWindowAnyThread(ui::Hwnd window, bool enable) noexcept {
  // The request is posted, so the call returns before the state changes. A foreign window would
  // not know the message and is changed directly.
  if (ui::WindowThread(window) != platform::CurrentThreadId() && pWindowFromHwnd(window))
    ui::PostMessage(window, CWindow::kMsgEnableRequest, enable ? 1 : 0, 0);
  else
    ui::EnableWindow(window, enable);
}

bool bIsPopupOwnedBy(ui::Hwnd window, ui::Hwnd owner) noexcept {
  if (!window || window == owner) return false;
  const ui::Hwnd desktop = ui::DesktopWindow();
  for (int depth = 0; window && window != desktop && depth < kDeepestOwnerChain; ++depth) {
    const uint32_t style = ui::WindowWord(window, ui::GWL_STYLE);
    // Each window climbed through must be a popup, the starting one included; the owner's own
    // style is not read, since the match returns first.
    if (!(style & ui::WS_POPUP) || (style & ui::WS_CHILD)) return false;
    window = ui::ParentOf(window);
    if (window == owner) return true;
  }
  return false;
}

// Only windows that were enabled are disabled and listed: one disabled by
// another window stays as that window left it.
void CWindow::DisableOthers(ui::Hwnd parent) noexcept {
  auto disable = [this](ui::Hwnd window) {
    if (!ui::IsWindowEnabled(window)) return;
    EnableWindowAnyThread(window, false);
    DisabledWindows.push_back(window);
  };
  disable(parent);
  for (CWindow* other : ApplicationWindows()) {
    const ui::Hwnd window = other->hWnd();
    // This window may itself be a popup of the parent and would otherwise be disabled by its own
    // opening.
    if (!window || window == hWnd() || window == parent) continue;
    if (bIsPopupOwnedBy(window, parent) || bIsAncestorOf(window, parent)) disable(window);
  }
}

void CWindow::EnableDisabled() noexcept {
  std::vector<ui::Hwnd> windows;
  // The list is emptied before any window is enabled, so a repeated call finds nothing left to do.
  windows.swap(DisabledWindows);
  for (ui::Hwnd window : windows)
    if (ui::IsWindow(window)) EnableWindowAnyThread(window, true);
}

void CWindow::CountOpenDescendant(int32_t step) noexcept {
  if (!bOpenedAsChild) return;
  // pLiveParent needs the native window, so the count must be changed while this window still has
  // one.
  CWindow* ancestor = pLiveParent();
  for (int depth = 0; ancestor && depth < kDeepestOwnerChain; ++depth) {
    ancestor->nOpenDescendants += step;
    ancestor = ancestor->pLiveParent();
  }
}

void CWindow::UpdateEnabled() noexcept {
  if (nOpenDescendants > 0) {
    int32_t belowChildren = 0;
    for (CWindow* other : ApplicationWindows())
      if (other->pParentWindow == this) belowChildren += other->nOpenDescendants;
    // With a count of 2 and 1 below the children, the extra one is a direct child still open, so
    // the window is left as it is. With 1 and 1, it is enabled.
    if (nOpenDescendants > belowChildren) return;
  }
  if (hWnd()) EnableWindowAnyThread(hWnd(), true);
}

int32_t CWindow::OnEnableRequest(uint32_t enable) noexcept {
  if (hWnd()) ui::EnableWindow(hWnd(), enable != 0);
  return 0;
}
