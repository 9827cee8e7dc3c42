// A window's status bar: the platform's status window, subclassed by the
// window's hook, its text, and the room it takes at the window's bottom.
#include <algorithm>
#include <new>

#include "controls/windows/statusbar/StatusBarHook.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kStatusStyle = ui::WS_CHILD | ui::WS_VISIBLE | 0x0003;  // CCS_BOTTOM

}  // namespace

void CWindow::SyncStatusBar() noexcept {
  if (!hWnd()) return;
  if (bStatusBar && !hStatusWindow && !pStatusGauge) {
    hStatusWindow = ui::CreateStatusWindow(kStatusStyle, u"", hWnd(), 0);
    if (!hStatusWindow) return;
    if (!pStatusHook) pStatusHook = new (std::nothrow) CStatusBarHook(this);
    if (pStatusHook) pStatusHook->Attach(hStatusWindow);
    if (nBorderStyle == kNoBorder) {
      ui::Rect rect{};
      nStatusBarRect(&rect);
      ui::SetWindowPosition(hStatusWindow, 0, rect.left, rect.top, rect.Width(), rect.Height(),
                            ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
    }
    return;
  }
  if (!bStatusBar && hStatusWindow) DropStatusWindow();
}

void CWindow::ListChildWindows(std::vector<ui::Hwnd>& children) noexcept {
  CField::ListChildWindows(children);
  const ui::Hwnd bar = bStatusBar && pStatusHook ? pStatusHook->hWnd() : 0;
  if (!bar) return;
  const auto at = std::find(children.begin(), children.end(), bar);
  if (at != children.end()) std::rotate(at, at + 1, children.end());
}

void CWindow::SetStatusBarShown(bool shown) noexcept {
  bStatusBar = shown ? 1 : 0;
  if (hWnd()) {
    SyncStatusBar();
    OnResized();
  }
  UpdateStyles();
}

void CWindow::DropStatusWindow() noexcept {
  if (pStatusHook) pStatusHook->Detach();
  if (hStatusWindow && ui::IsWindow(hStatusWindow)) ui::DestroyWindow(hStatusWindow);
  hStatusWindow = 0;
}

void CWindow::SetStatusText(const std::u16string& text, bool keep) noexcept {
  if (!keep && bStatusTextKept && text.empty()) return;
  EndGaugeMode();
  bStatusTextKept = keep;
  pszStatusText = text;
  if (!bStatusBar) return;
  if (!hStatusWindow) SyncStatusBar();
  if (!hStatusWindow) return;
  ui::SendMessage(hStatusWindow, ui::SB_SETTEXTW, 0, int32_t(reinterpret_cast<uintptr_t>(pszStatusText.c_str())));
  ui::UpdateWindow(hStatusWindow);
}

int32_t CWindow::nStatusBarHeight() noexcept {
  ui::Rect rect{};
  return hStatusWindow && ui::WindowRect(hStatusWindow, &rect) ? rect.Height() : 0;
}

int32_t CWindow::nStatusBarRect(ui::Rect* rect) noexcept {
  const int32_t height = nStatusBarHeight();
  ui::Rect client{};
  if (hWnd()) ui::ClientRect(hWnd(), &client);
  // A scrolling window keeps its bar at the bottom of its scroll area.
  const int32_t bottom = bScrollAreaActive() && bVerticalBarShown ? nClientHeight2 : client.Height();
  *rect = {0, bottom - height, client.Width(), bottom};
  return height;
}
