#include "controls/windows/editor/ScreenWindow.h"

#include "controls/windows/window/Window.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

bool bMakeScreenWindow(CWindow& window, const CField& owner) noexcept {
  window.nDescX = window.nDescY = 0;
  window.nOpenPosition = CWindow::kAtStoredPosition;
  window.nDescWord = 0;       // made hidden: Show shows it
  window.bNotRegistered = 1;  // not one of the application's windows: it keeps no loop waiting
  window.pParentWindow = dynamic_cast<CWindow*>(owner.pWindow);
  if (!window.hWnd() && !window.CreateSystemWindow(false)) return false;
  ui::SetWindowPosition(window.hWnd(), 0, 0, 0, ui::SystemMetric(ui::SM_CXSCREEN), ui::SystemMetric(ui::SM_CYSCREEN),
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  return true;
}
