// Columns that follow another control of the window: a value link binds
// the column to the item the control shows; position links make the
// column's cells follow the table's own moves.
#include <cstdint>
#include <string>

#include "common/text/TextCompare.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// The item the control is bound to, written "file.item", else its text.
std::u16string ControlItem(const CField& control) {
  const CFieldBinding& binding = control.Binding;
  if (!binding.pszFile.empty() && !binding.pszItem.empty()) return binding.pszFile + u"." + binding.pszItem;
  return binding.text;
}

// A cell's whole number: its leading digits after an optional sign.
int64_t CellNumber(const std::u16string& text) {
  size_t i = text.find_first_not_of(u' ');
  if (i == std::u16string::npos) return 0;
  const bool negative = text[i] == u'-';
  if (negative || text[i] == u'+') ++i;
  int64_t number = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && number < (int64_t(1) << 40); ++i)
    number = number * 10 + (text[i] - u'0');
  return negative ? -number : number;
}

std::u16string NumberText(int64_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

CTableColumn* CTable::pFindLinkedColumn(CField* control, int32_t kind, int32_t* index) noexcept {
  for (int32_t c = 0; control && c < nColumnCount(); ++c) {
    CTableColumn* column = pGetColumn(c);
    if (column && column->linkedControl == control && column->linkedKind == kind) {
      if (index) *index = c;
      return column;
    }
  }
  if (index) *index = -1;
  return nullptr;
}

bool CTable::bHasLinkedColumn(CField* control, int32_t kind) noexcept {
  return pFindLinkedColumn(control, kind, nullptr) != nullptr;
}

void CTable::LinkColumnToControl(int32_t number, CField* control, int32_t kind) noexcept {
  CTableColumn* column = pGetColumn(number);
  if (!column) return;
  if (control) control->nAddReference();
  if (column->linkedControl) column->linkedControl->nReleaseReference();
  column->linkedControl = control;
  column->linkedControlName = control ? control->pszGetName() : u"";
  column->linkedKind = kind;
  if (kind == kLinkValue) SetLinkedColumnBinding(control);
  if (hWnd()) column->RepaintTable();
}

void CTable::SetLinkedColumnBinding(CField* control) noexcept {
  CTableColumn* column = pFindLinkedColumn(control, kLinkValue, nullptr);
  if (!column || fillMode == kFillByProgram) return;
  if (const std::u16string item = ControlItem(*control); !item.empty()) column->SetBinding(item);
}

bool CTable::bControlSharesBrowsedFile(CField* control) noexcept {
  if (!control || linkedFile.empty()) return false;
  if (bShowsVariable()) return control->Binding.text == linkedFile;
  if (fillMode == kFillByProgram) return false;
  return nCompareWideFlags(control->Binding.pszFile.c_str(), -1, linkedFile.c_str(), -1,
                           kCmpIgnoreCase | kCmpIgnoreAccents) == 0;
}

// A cell that holds no number counts as 0 and takes the move.
void CTable::MoveTo(int32_t x, int32_t y) noexcept {
  const int32_t dx = x - nX, dy = y - nY;
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    const CTableColumn* column = pGetColumn(c);
    const int32_t shift = !column ? 0 : column->linkedKind == kLinkX ? dx : column->linkedKind == kLinkY ? dy : 0;
    if (!shift) continue;
    for (int32_t row = 0; row < nGetRowCount(); ++row)
      bWriteCellText(c, row, NumberText(CellNumber(CellText(c, row)) + shift), false);
  }
  CListBox::MoveTo(x, y);
}
