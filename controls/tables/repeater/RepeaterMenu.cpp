// The repeater's automatic context menu: the selected items, the value of
// the template field under the menu's point and every item are copied as
// text; the table's cut, paste and column copies are not offered.
#include <string>

#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/tables/repeater/Repeater.h"

namespace ui = platform::ui;

// The context cell is the value attribute of the template field under the
// point, in the item there.
void CRepeater::AddAutoOptions(ui::Hmenu menu) noexcept {
  const ui::Point point = ContextMenuPoint();
  contextRow = hWnd() ? nRowAtPoint(point.x, point.y) : -1;
  contextColumn = -1;
  if (CField* field = contextRow >= 0 ? pTemplateFieldAt(point.x, point.y, nullptr, nullptr) : nullptr)
    pFindLinkedColumn(field, CPropertyColumn::kValueProperty, &contextColumn);
  const size_t selected = SelectedRows().size();
  const uint32_t rows = bSeveralPerLine() ? (selected > 1 ? kMessageCopyItems : kMessageCopyItem)
                                          : (selected > 1 ? kMessageCopyRows : kMessageCopyRow);
  CAutoMenuOption::pAddOption(this, menu, rows, kCommandCopySelected, selected > 0, 0, false);
  std::u16string cell;
  GetContextCellText(&cell);
  AddCopyCellItem(menu, cell);
  AddCopyAllItem(menu);
}
