/*
 * Answers the language's reads and writes on one table row by passing the row index on to the
 * table's row and cell operations, so the values themselves stay in the table. A name is looked up
 * among the columns first, whose cell objects are kept and handed out again, then among the
 * controls repeated on the rows, of which one element is kept at a time. CTable::pGetRowObject is
 * the way in: it turns a number from 1 into an index from 0, checks that the row exists and makes
 * the object. A reference on the table is held from construction to destruction.
 */
#include "controls/tables/cells/RowObject.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellObject.h"
#include "controls/tables/rows/RowElement.h"
#include "controls/tables/rows/RowPropertyStore.h"
#include "controls/tables/table/Table.h"

CTableRowObject* CTableRowObject::pMake(CTable* table, int32_t row) noexcept {
  return new (std::nothrow) CTableRowObject(table, row);
}

// The table must not be null: unlike a cell object, a row has no detached form, and the methods
// use table_ unchecked.
CTableRowObject::CTableRowObject(CTable* table, int32_t row) noexcept : table_(table), row_(row) {
  table_->nAddReference();
}

// The table's reference goes last, so the table still stands while the cells and the element made
// for it are released.
CTableRowObject::~CTableRowObject() {
  for (auto& [column, cell] : cells_) cell->nReleaseReference();
  if (element_) element_->nReleaseReference();
  table_->nReleaseReference();
}

// A row reports the same kind as a cell object, 53.
uint32_t CTableRowObject::nGetControlType() noexcept { return CIndexedObject54::kObjectKind; }

ILanguageObject* CTableRowObject::GetProperty0(CTypedValue* out) noexcept {
  try {
    const char16_t* own = table_->pszGetName();
    const std::u16string name = std::u16string(own ? own : u"") + ElementNumberSuffix(row_);
    out->SetString(name.c_str());
  } catch (...) {
    out->SetString(u"");
  }
  return this;
}

ILanguageObject* CTableRowObject::GetProperty1(CTypedValue* out) noexcept {
  if (!table_->GetRowValueText(row_, out, false)) out->SetString(u"");
  return this;
}

ILanguageObject* CTableRowObject::SetProperty20(CTypedValue* value) noexcept {
  table_->SetRowCellsColour(row_, CTable::nCellColourOf(*value), true);
  return this;
}

ILanguageObject* CTableRowObject::GetProperty20(CTypedValue* out) noexcept {
  out->SetInt32(table_->nCellColourAnswer(row_, 0, true));
  return this;
}

ILanguageObject* CTableRowObject::SetProperty21(CTypedValue* value) noexcept {
  table_->SetRowCellsColour(row_, CTable::nCellColourOf(*value));
  return this;
}

ILanguageObject* CTableRowObject::SetProperty10(CTypedValue* value) noexcept {
  table_->SetRowHeightFromLanguage(row_, IntOf(value));
  return this;
}

int32_t CTableRowObject::nGetHeightDirect() noexcept { return table_->nRowHeightForLanguage(row_); }

ILanguageObject* CTableRowObject::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(table_->nCellColourAnswer(row_, 0, false));
  return this;
}

ILanguageObject* CTableRowObject::SetProperty22(CTypedValue* value) noexcept {
  table_->SetRowState(row_, IntOf(value));
  return this;
}

ILanguageObject* CTableRowObject::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(table_->nRowState(row_));
  return this;
}

ILanguageObject* CTableRowObject::SetProperty211(CTypedValue* value) noexcept {
  table_->SetRowGreyed(row_, BoolOf(value));
  return this;
}

ILanguageObject* CTableRowObject::GetProperty211(CTypedValue* out) noexcept {
  out->SetBoolean(table_->bIsRowGreyed(row_));
  return this;
}

// Column 0 speaks for the row. bGetCellFont refuses an index outside the ordinary rows, so a
// calculation row's object answers null here.
void* CTableRowObject::pGetFont() noexcept {
  LogFontRecord font;
  uint32_t colour = 0;
  if (!table_->bGetCellFont(row_, 0, &font, &colour)) return nullptr;
  return pDescribeFont(font_, font, colour);
}

void CTableRowObject::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  if (!logFont) return;
  for (int32_t column = 0; column < table_->nColumnCount(); ++column)
    table_->SetCellFont(row_, column, *static_cast<const LogFontRecord*>(logFont), colour);
}

// A column wins over a repeated control of the same name. The reference that comes with a new cell
// object belongs to cells_, and the caller gets the pointer without one of its own; asking again
// for the same column returns the same object.
ILanguageObject* CTableRowObject::pFindByName(const char16_t* name, uint32_t) noexcept {
  const int32_t column = name ? table_->nFindColumnIndex(name) : -1;
  CTableColumn* own = table_->pGetColumn(column);
  if (!own) return pRowElement(name);
  for (auto& [number, cell] : cells_)
    if (number == column) return cell;
  ILanguageObject* cell = own->pCellObject(row_);
  if (!cell) return nullptr;
  try {
    cells_.emplace_back(column, cell);
  } catch (...) {
    // A cell that could not be stored would have no owner, so its reference is given back before
    // failing.
    cell->nReleaseReference();
    return nullptr;
  }
  return cell;
}

ILanguageObject* CTableRowObject::pRowElement(const char16_t* name) noexcept {
  IRowPropertyStore* store = table_->pRowPropertyStore();
  CField* control = store && name ? store->pRowControl(name) : nullptr;
  if (!control) return nullptr;
  // The former element is released when another control is found, so a pointer handed out earlier
  // holds only until then unless its user took a reference. A name that matches no control leaves
  // element_ as it is.
  if (element_) element_->nReleaseReference();
  element_ = CRowElement::pMake(table_, control, row_);
  return element_;
}

ILanguageObject* CTable::pGetRowObject(int32_t number, CXError* error) noexcept {
  const int32_t row = number - 1;
  // With 10 rows, number 10 gives index 9 and exists; number 11 gives index 10 and is accepted
  // only if a calculation row has that index.
  const bool exists = (row >= 0 && row < nGetRowCount()) || (calculationRows && pCalculationRow(row));
  if (!exists) {
    RaiseControlsError(error, kErrNoSuchRow, number, pszGetName(), nGetRowCount());
    return nullptr;
  }
  return nRowObjectAnswer(row);
}

ILanguageObject* CTable::nRowObjectAnswer(int32_t row) noexcept { return CTableRowObject::pMake(this, row); }
