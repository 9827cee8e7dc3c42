// A repeater reading a data file: the value of a live field left while its
// row is in edit goes into its item of the row's record, so the program
// reads it there at once; the record itself is written when the row is
// left.
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/tables/repeater/Repeater.h"

void CRepeater::WriteFieldToRecord(int32_t row, CField* field) noexcept {
  int32_t column = -1;
  if (!writeOnLeave || !rowModified || !bShowsDataFile() || row != nCaretRow() || bIsRowBeingAdded(row) ||
      !field->hWnd() || !pFindLinkedColumn(field, CPropertyColumn::kValueProperty, &column))
    return;
  auto* source = dynamic_cast<CContextListSource*>(pDataFileSource());
  const std::u16string file = RowSourceName(row);
  std::u16string item;
  if (!pGetColumnItem(column, source, &item, &file) || !bPositionOnRowRecord(source, row)) return;
  CTypedValue value;
  value.SetString(CellText(column, row).c_str());
  if (!source->bWriteItem(file.c_str(), item.c_str(), value)) KeepSourceError(source);
}
