// The button at the right end of the header that opens the table's
// automatic menu: as wide as a vertical scroll bar and as high as the
// header, offered with the table's menu unless the columns would run
// under it while the rows do not scroll.
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

bool CTable::bMenuButtonShown() const noexcept {
  if (!tableMenu || headerHeight <= 0 || pszBaseText9 == kNoContextMenu) return false;
  if (!hWnd() || !ui::IsWindowVisible(hWnd())) return false;
  const uint32_t rowsBar = horizontal ? ui::WS_HSCROLL : ui::WS_VSCROLL;
  if (ui::WindowWord(hWnd(), ui::GWL_STYLE) & rowsBar) return true;
  return nAcross() - ui::SystemMetric(ui::SM_CXVSCROLL) >= nColumnsWidth(0, int32_t(displayOrder.size()), 0);
}

ui::Rect CTable::MenuButtonRect() const noexcept {
  const int32_t across = nAcross();
  return Oriented({across - ui::SystemMetric(ui::SM_CXVSCROLL), 0, across, headerHeight});
}

void CTable::InvalidateMenuButton() noexcept {
  if (!hWnd()) return;
  ui::Rect button = MenuButtonRect();
  Invalidate(&button, 0);
}
