// A table showing a language variable: the cells of a row are the values
// of a row of members, in column order, and an edited row is written back
// into its element when it is left.
#include "common/strings/CRefString.h"
#include "controls/lists/content/ListContent.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/content/ListVariable.h"
#include "controls/lists/content/RowValueArray.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"

std::u16string CTable::MakeItemData(const CRowValueArray& values) noexcept {
  std::u16string line;
  for (int32_t c = 0; c < values.nCount(); ++c) {
    if (c) line += u'\t';
    CRefString text;
    const CTypedValue* value = values.pAt(c);
    if (!value->bIsNull() && value->nGetRefString(&text) == 0 && text.pszGet()) line += text.pszGet();
  }
  return line;
}

bool CTable::bShowsVariable() const noexcept {
  return fillMode == kFillVariable || (fillMode != kFillByProgram && !linkedFile.empty() && linkedFile[0] == u':');
}

bool CTable::WriteRowThroughRecord(int32_t row) noexcept {
  const CListRow* record = pGetRowRecord(row);
  const std::u16string* text = pszGetRowText(row);
  const std::u16string name = CListContent::VariableNameOf(linkedFile);
  IListVariable* variable = record && record->element >= 0 && text && !name.empty() ? pFindVariable(name, nullptr) : nullptr;
  if (!variable) {
    SetPendingError(kErrRowWithoutRecord, row + 1, pszGetName());
    return false;
  }
  const std::u16string cells = *text;
  bool written = true;
  for (int32_t c = 0; c < nColumnCount() && written; ++c) {
    CTypedValue value;
    value.SetString(PieceOf(&cells, c).c_str());
    written = variable->bWriteElement(record->element, c, value);
  }
  variable->Release();
  // An element gone since the rows were read keeps the row's change.
  if (!written) SetPendingError(kErrRowWithoutRecord, row + 1, pszGetName());
  else rowModified = 0;
  return written;
}
