// The property values the program gave single cells, shown by the cells'
// editors while their row is in edit: each editor keeps its own value of
// such a property aside and gets it back when the row leaves edit.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"

void CTable::ApplyCellProperties() noexcept {
  if (!cellProperties) return;
  const int32_t row = nCaretRow();
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    CTableColumn* column = pGetColumn(c);
    column->savedEditorValues.clear();
    CField* editor = pEditorOf(c);
    const SCellAttributes* cell = editor ? pGetCellAttributes(row, c, nullptr) : nullptr;
    if (!cell) continue;
    for (const auto& [id, given] : cell->values) {
      CTypedValue own, value;
      if (!bGetPropertyThroughTable(editor, id, &own)) continue;
      try {
        column->savedEditorValues.emplace_back(id, own);
      } catch (...) {
        // An editor that could not keep its own value keeps it shown.
        continue;
      }
      value.Assign(given);
      bSetPropertyThroughTable(editor, id, &value, nullptr);
    }
  }
}

void CTable::RestoreCellProperties() noexcept {
  namespace ui = platform::ui;
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    CTableColumn* column = pGetColumn(c);
    CField* editor = pEditorOf(c);
    if (editor && !column->savedEditorValues.empty()) {
      ui::SendMessage(editor->hWnd(), ui::WM_SETREDRAW, 0, 0);
      ++placingEditors;
      for (auto& [id, own] : column->savedEditorValues) bSetPropertyThroughTable(editor, id, &own, nullptr);
      --placingEditors;
      ui::SendMessage(editor->hWnd(), ui::WM_SETREDRAW, 1, 0);
      ui::InvalidateRect(editor->hWnd(), nullptr, true);
    }
    column->savedEditorValues.clear();
  }
}

void CTable::PlaceEditorsWithCellProperties() noexcept {
  RestoreCellProperties();
  ApplyCellProperties();
  PlaceEditors(true);
}
