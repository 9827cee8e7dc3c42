// A window's fields follow its size: each new client size moves and resizes
// the anchored fields by the window's growth since its described size, and
// the status bar (or its gauge mode) stays at the bottom of the client area.
#include <algorithm>
#include <vector>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

void CWindow::OnClientSize(int32_t, int32_t) noexcept { OnResized(); }

int32_t CWindow::nUsableHeight() noexcept {
  return bScrollAreaActive() ? std::max(nClientHeight, nClientHeight2) : nClientHeight;
}

void CWindow::OnResized() noexcept {
  if (byFlags & kFlagFrozen) return;
  ui::Rect outer{};
  if (!hWnd() || !ui::WindowRect(hWnd(), &outer)) return;
  nWidth = outer.Width();
  nHeight = outer.Height();
  UpdateClientSize();
  int32_t dx = 0, dy = 0;
  GetGrowth(&dx, &dy);
  // Fields of a scroll area follow the virtual area, not the visible one.
  if (bScrollAreaActive()) dy = Saturated(int64_t(nUsableHeight()) - nClientHeight3);
  // A command bar's room (the fields were moved below it) is no growth.
  if (hMenuBar && bIsStandardShellDevice()) dy = Saturated(int64_t(dy) - ui::CommandBarHeight(hMenuBar));
  UpdateScrollBars();
  ResizeFields(hWnd(), dx, dy, true);
  OnFieldsResized(dx, dy);
  LayoutGaugeMode(false);
  if (hStatusWindow) {
    ui::Rect bar{};
    nStatusBarRect(&bar);
    ui::SetWindowPosition(hStatusWindow, ui::HWND_BOTTOM, bar.left, bar.top, bar.Width(), bar.Height(),
                          ui::SWP_NOACTIVATE);
  }
  FinishFirstLayout();
}

// The notices run field code: every field is held until all were told.
void CWindow::FinishFirstLayout() noexcept {
  if (!bFirstLayoutPending) return;
  const std::vector<CField*> fields = Fields;
  for (CField* field : fields) field->nAddReference();
  for (CField* field : fields) field->OnFirstLayout(kBeforeFirstLayout);
  for (CField* field : fields) field->OnFirstLayout(kDuringFirstLayout);
  bFirstLayoutPending = 0;
  for (CField* field : fields) field->OnFirstLayout(kAfterFirstLayout);
  for (CField* field : fields) field->nReleaseReference();
}
