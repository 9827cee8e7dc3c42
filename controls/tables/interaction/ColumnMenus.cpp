// The context menu over a table: over a cell, the popup menu its column's
// editor names (alone, or merged with the table's automatic options by a
// "+" at either end of the name); elsewhere, or for a column without one,
// the table's own menu.
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/standard/menus/Menu.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

int32_t CTable::OnContextMenu(int32_t x, int32_t y) noexcept {
  if (headerMouseState != kHeaderIdle) SetHeaderMouseState(kHeaderIdle);
  // From the keyboard there is no point: the table's own menu shows.
  if (x == -1 && y == -1) return bShowContextMenuAt(this, x, y);
  ui::Point point{x, y};
  if (hWnd()) ui::ScreenToClient(hWnd(), &point);
  contextRow = nRowAtPoint(point.x, point.y);
  contextColumn = contextRow >= 0 ? nColumnAtX(horizontal ? point.y : point.x, contextRow) : -1;
  const CTableColumn* column = pGetColumn(contextColumn);
  CField* editor = column ? column->pCell() : nullptr;
  if (!editor) return bShowContextMenuAt(this, x, y);
  if (editor->pszBaseText9 == kNoContextMenu) return 1;
  const ui::Hmenu menu = pGetColumnPopupMenu(contextColumn);
  if (!menu) return bShowContextMenuAt(this, x, y);
  nAddReference();
  BeginMenuOption();
  TrackMenu(menu, x, y);
  ui::DestroyMenu(menu);
  nReleaseReference();
  return 1;
}

void CTable::ShowAutoMenuAt(int32_t x, int32_t y) noexcept {
  contextRow = contextColumn = -1;
  menuFromButton = true;
  bShowContextMenuAt(this, x, y);
  menuFromButton = false;
}

ui::Hmenu CTable::pGetColumnPopupMenu(int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  CField* editor = own ? own->pCell() : nullptr;
  if (!editor || pszBaseText9 == kNoContextMenu || pszBaseText9 == kNoAutoMenu) return 0;
  if (editor->pszBaseText9.empty() || !hWnd()) return 0;
  return pBuildNamedContextMenu(this, editor->pszBaseText9, 0);
}

// In creation order, the first visible column's menu that has the shortcut.
bool CTable::bRunMenuShortcut(uint32_t key) noexcept {
  auto* window = dynamic_cast<CWindow*>(pWindow);
  if (!window || !hWnd()) return false;
  for (const CTableColumn* column : columns) {
    const CField* editor = column->visible ? column->pCell() : nullptr;
    CMenu* menu = editor && !editor->pszBaseText9.empty() ? window->pFindPopupMenuLoose(editor->pszBaseText9) : nullptr;
    if (CMenuItem* option = menu ? menu->pFindByShortcut(key, CMenuItem::kNotSelf) : nullptr)
      return window->bRunMenuOption(option, key);
  }
  return false;
}
