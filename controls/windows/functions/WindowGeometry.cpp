#include "controls/windows/functions/WindowGeometry.h"

#include <algorithm>
#include <string>

#include "common/text/WideFold.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/opening/OpenText.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

bool bOpen(CWindow& window) noexcept { return window.hWnd() && !window.bDestroyed && ui::IsWindow(window.hWnd()); }

ui::Rect OuterRect(CWindow& window) noexcept {
  ui::Rect outer{window.nX, window.nY, window.nX + window.nWidth, window.nY + window.nHeight};
  if (bOpen(window)) ui::WindowRect(window.hWnd(), &outer);
  return outer;
}

bool bParked(CWindow& window) noexcept {
  const ui::Rect outer = OuterRect(window);
  return outer.left == CWindow::kParkedAt && outer.top == CWindow::kParkedAt;
}

void Activate(CWindow& window) noexcept {
  if (bOpen(window)) ui::SetActiveWindow(window.hWnd());
}

void PlaceInZOrder(CWindow& window, ui::Hwnd after) noexcept {
  if (bOpen(window))
    ui::SetWindowPosition(window.hWnd(), after, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOACTIVATE);
}

// Sizes from the code stay within the largest window size.
int32_t nBoundedSize(int32_t value) noexcept { return std::clamp(value, 0, CWindow::kNoMaximumSize); }

void Park(CWindow& window) noexcept {
  if (bParked(window)) return;
  const ui::Rect outer = OuterRect(window);
  window.nSavedX = outer.left;
  window.nSavedY = outer.top;
  window.MoveTo(CWindow::kParkedAt, CWindow::kParkedAt);
}

}  // namespace

std::u16string pszMainWindowName() {
  CWindow* window = pGetMainWindow();
  if (!window) return {};
  std::u16string name;
  window->GetDisplayName(name);
  for (char16_t& unit : name) unit = nFoldUnit(unit, false, kToUpper);
  return name;
}

void SetWindowRect(CWindow& window, int32_t left, int32_t top, int32_t width, int32_t height) noexcept {
  if (left != -1 || top != -1) {
    const ui::Rect outer = OuterRect(window);
    window.MoveTo(nBoundedWindowPlace(left != -1 ? left : outer.left),
                  nBoundedWindowPlace(top != -1 ? top : outer.top));
  }
  if (width == -1 && height == -1) return;
  const int32_t newWidth = nBoundedSize(width == -1 ? window.nWidth : width);
  const int32_t newHeight = nBoundedSize(height == -1 ? window.nHeight : height);
  const ui::Rect outer = OuterRect(window);
  if (outer.Width() == newWidth && outer.Height() == newHeight) return;
  if (bOpen(window))
    ui::SetWindowPosition(window.hWnd(), 0, 0, 0, newWidth, newHeight,
                          ui::SWP_NOMOVE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  else
    window.nWidth = newWidth, window.nHeight = newHeight;
  if (window.bScrollAreaActive()) window.UpdateScrollBars();
}

int32_t nWindowMeasure(CWindow& window, WindowMeasure measure) noexcept {
  const ui::Rect outer = OuterRect(window);
  ui::Rect client{0, 0, window.nClientWidth, window.nClientHeight};
  ui::Point interior{outer.left, outer.top};
  if (bOpen(window)) {
    ui::ClientRect(window.hWnd(), &client);
    interior = {0, 0};
    ui::ClientToScreen(window.hWnd(), &interior);
  }
  switch (measure) {
    case WindowMeasure::kHeight: return window.nHeight;
    case WindowMeasure::kWidth: return window.nWidth;
    case WindowMeasure::kScreenLeft: return outer.left;
    case WindowMeasure::kScreenTop: return outer.top;
    case WindowMeasure::kInteriorHeight: return client.Height();
    case WindowMeasure::kInteriorWidth: return client.Width();
    case WindowMeasure::kInteriorLeft: return interior.x;
    case WindowMeasure::kInteriorTop: return interior.y;
  }
  return 0;
}

int32_t nWindowState(CWindow* window) noexcept {
  if (!window || !bOpen(*window)) return kStateClosed;
  if (bParked(*window)) return kStateParked;
  return window->nState;
}

void SetWindowStateOf(CWindow& window, int32_t state, CXError* error) noexcept {
  switch (state) {
    case kStateNormal:
      if (bParked(window)) window.MoveTo(window.nSavedX, window.nSavedY);
      window.nState = kStateNormal;
      Activate(window);
      return;
    case 1:
    case 4:
      window.nState = state;
      Activate(window);
      return;
    case kStateMinimised: window.nState = kStateMinimised; return;
    case kStateClosed:
      if (bOpen(window)) window.CloseLater();
      return;
    case kStateParked: Park(window); return;
    case kStateToTop: PlaceInZOrder(window, ui::HWND_TOP); return;
    case kStateTopmost: PlaceInZOrder(window, ui::HWND_TOPMOST); return;
    case kStateNotTopmost: PlaceInZOrder(window, ui::HWND_NOTOPMOST); return;
    case kStateBroughtUp:
      window.nState = kStateNormal;
      if (bOpen(window)) ui::BringWindowToTop(window.hWnd());
      Activate(window);
      return;
    default: RaiseControlsError(error, kErrInvalidWindowState, state);
  }
}

void RefreshWindow(CWindow& window) noexcept {
  if (bOpen(window) && !(window.byFlags & CField::kFlagFrozen)) ui::UpdateWindow(window.hWnd());
}

std::u16string pszScreenSize() {
  const auto decimal = [](int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  };
  return u"0\t0\t" + decimal(ui::SystemMetric(ui::SM_CXSCREEN)) + u"\t" + decimal(ui::SystemMetric(ui::SM_CYSCREEN));
}
