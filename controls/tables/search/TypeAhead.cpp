// Which columns a table searches, and the type-ahead: a character typed on
// the table opens the search box on the search column with that character
// and goes to the first row whose cell starts with it.
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

// A null cell, or one that is no CEdit, fails the cast and answers false, so a column without an
// editor needs no test by the caller.
bool bIsPlainTextEditor(CField* cell) {
  const auto* edit = dynamic_cast<CEdit*>(cell);
  return edit && !edit->bMultiline && edit->nInputKind == CEdit::kText;
}

}  // namespace

bool CTable::bIsColumnSearchable(int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  if (!own || nSelectionMode() == 0) return false;
  switch (own->nCellKind()) {
    case CTableColumn::kEditCell: {
      const auto* edit = dynamic_cast<CEdit*>(own->pCell());
      // An edit-kind column whose cell is no CEdit stays searchable; only a password field is
      // refused.
      return !edit || !edit->bPassword;
    }
    case CTableColumn::kCheckCell:
    case CTableColumn::kImageCell: return false;
    case CTableColumn::kComboCell: return fillMode != kFillBrowse && fillMode != kFillMemory;
    default: return true;
  }
}

int32_t CTable::nTypeAheadColumn() noexcept {
  if (nGetControlType() == control_types::kTreeView) return -1;
  // A visible sort column wins even when its editor is not plain text; the stricter test applies
  // only to the fallback below.
  if (const CTableColumn* sorted = pGetColumn(sortColumn); sorted && sorted->visible && bIsColumnSearchable(sortColumn))
    return sortColumn;
  // Candidates go in display order: with no sort column, order 2, 0, 1, a numeric editor in 2 and
  // a plain text one in 0, column 0 is taken.
  for (const int32_t column : displayOrder) {
    const CTableColumn* own = pGetColumn(column);
    if (own && own->visible && bIsPlainTextEditor(own->pCell()) && bIsColumnSearchable(column)) return column;
  }
  return -1;
}

int32_t CTable::nTypeAhead(char16_t character) noexcept {
  if (typingSearchDisabled || searchBoxShown) return -1;
  const int32_t column = nTypeAheadColumn();
  if (column < 0) return -1;
  CTableHold hold(this);
  // Null text makes the call stop once the box is open, without a search. It returns nothing and
  // can fail, or lose the window in an event, hence the checks that follow.
  OpenSearchWithText(pGetColumn(column), 1, nullptr);
  if (!searchBox || !searchBoxShown || !bHasLiveWindow()) return -1;
  // Set only after the opening, which empties the box.
  searchBox->SetControlText(std::u16string(1, character), false);
  // The caret goes behind the one character, so the next one typed is appended to it.
  ui::SendMessage(searchBox->hWnd(), ui::EM_SETSEL, 1, 1);
  ui::UpdateWindow(searchBox->hWnd());
  return nSearchFromSearchBox(sortColumn);
}
