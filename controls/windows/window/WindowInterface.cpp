#include "controls/windows/window/WindowInterface.h"

#include <new>

#include "controls/windows/window/Window.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

void* CWindow::pCreateExternalInterface() noexcept {
  void* companion = CField::CreateCompanion();
  if (!externalInterface_) externalInterface_.reset(new (std::nothrow) CWindowInterface(this));
  return companion;
}

uint32_t CWindowInterface::nTypeCode() const noexcept { return CWindow::kControlType; }

ui::Hwnd CWindowInterface::hWnd() const noexcept { return window_->hWnd(); }

bool CWindowInterface::bInFirstEventList(uint32_t event) noexcept { return window_->bInElementList(event, 0); }

namespace {

// A frame flag is stored and the styles follow it.
void SetFrameFlag(CWindow& window, uint32_t CWindow::*flag, bool on) noexcept {
  window.*flag = on ? 1 : 0;
  window.UpdateStyles();
}

}  // namespace

void CWindowInterface::SetStatusBar(bool shown) noexcept { window_->SetStatusBarShown(shown); }

void CWindowInterface::SetTitleBar(bool shown) noexcept { SetFrameFlag(*window_, &CWindow::bTitleBar, shown); }

void CWindowInterface::SetSystemMenu(bool shown) noexcept { SetFrameFlag(*window_, &CWindow::bSystemMenu, shown); }

void CWindowInterface::SetMinimizeBox(bool shown) noexcept { SetFrameFlag(*window_, &CWindow::bMinimizeBox, shown); }

void CWindowInterface::SetMaximizeBox(bool shown) noexcept { SetFrameFlag(*window_, &CWindow::bMaximizeBox, shown); }

void CWindowInterface::SetDoneButton(bool shown) noexcept { SetFrameFlag(*window_, &CWindow::bDoneButton, shown); }

void CWindowInterface::SetHelpButton(bool shown) noexcept { SetFrameFlag(*window_, &CWindow::bHelpButton, shown); }

void CWindowInterface::SetResizable(bool resizable) noexcept {
  window_->bResizable = resizable ? 1 : 0;
  if (hWnd()) window_->SyncStatusBar();
  window_->UpdateStyles();
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, true);
}

void CWindowInterface::SetBorderStyle(int32_t style) noexcept {
  window_->nBorderStyle = style;
  window_->UpdateStyles();
}

void CWindowInterface::SetParentWindow(const CWindowInterface* parent) noexcept {
  CWindow* window = parent ? parent->pWindow() : nullptr;
  if (window_->pParentWindow != window) window_->pParentWindow = window;
}

const char16_t* CWindowInterface::pszPopupMenuNameAt(uint32_t position) const noexcept {
  return window_->pszPopupMenuNameAt(position);
}

bool CWindowInterface::bRemovePopupMenu(const char16_t* name) noexcept { return window_->bRemovePopupMenu(name); }

void CWindowInterface::SetDpi(int32_t dpi) noexcept { window_->nDpiX = window_->nDpiY = dpi; }

int32_t CWindowInterface::nDpi() const noexcept { return window_->nDpiY; }

void CWindowInterface::SetCountdown(const char16_t* button, int32_t delay) noexcept {
  window_->pszCountdownButton = button ? button : u"";
  window_->nCountdownDelay = delay;
}

int32_t CWindowInterface::nCountdownDelay() const noexcept { return window_->nCountdownDelay; }

const std::u16string& CWindowInterface::CountdownButton() const noexcept { return window_->pszCountdownButton; }

void CWindowInterface::SetBareWindow() noexcept { window_->bBareWindow = 1; }

void CWindowInterface::PutOnTop() noexcept {
  if (hWnd()) ui::SetWindowPosition(hWnd(), ui::Hwnd(ui::HWND_TOPMOST), 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE);
}

void CWindowInterface::SetZoom(int32_t zoom) noexcept {
  if (zoom >= kSmallestZoom && zoom <= kLargestZoom) window_->nZoom = zoom;
}

int32_t CWindowInterface::nZoom() const noexcept { return window_->nZoom; }

void CWindowInterface::ForEachObject(const std::function<void(ILanguageObject*)>& function, int32_t mode) noexcept {
  window_->ForEachObject(
      [&function](CField* object) {
        ILanguageObject* language = object->pGetLanguageObject();
        if (!language) return;
        function(language);
        language->nReleaseReference();
      },
      mode);
}
