/*
 * Stands for one cell of a table, known by table, row and column number, and holds no cell data
 * itself. Each property call first settles the row, then goes on to the table, which keeps the
 * cell's attributes, or to the column. Writing and reading settle the row differently: a write
 * turns the current-row mark into the caret's row, while a read leaves the mark alone and mostly
 * gets a default answer. The properties at the end ignore the row and act on the whole column. A
 * counted reference to the table is held for the object's lifetime.
 */
#include "controls/tables/cells/CellObject.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

CIndexedObject54* CIndexedObject54::pMake(CTable* table, int32_t row, int32_t column) noexcept {
  return new (std::nothrow) CIndexedObject54(table, row, column);
}

// An object made this way has no table, so its column lookup gives null and both row functions
// give -1: reads answer defaults and writes do nothing.
int32_t CIndexedObject54::nCreate(IFieldWindowPart** out) noexcept {
  *out = pMake(nullptr, 0, 0);
  return *out ? 0 : kCreateOutOfMemory;
}

void InstallCellObjectKind() noexcept { SetKindCreator(CIndexedObject54::kControlType, CIndexedObject54::nCreate); }

CIndexedObject54::CIndexedObject54(CTable* table, int32_t row, int32_t column) noexcept
    : table_(table), row_(row), column_(column) {
  if (table_) table_->nAddReference();
}

CIndexedObject54::~CIndexedObject54() {
  // The description made by pGetFont belongs to this object and goes with it.
  if (font_) ReleaseDescriptionFont(*font_);
  if (table_) table_->nReleaseReference();
}

// The mark is replaced for good: after the first write the object stays on that row even when the
// caret moves on, and reads start answering for it too. Minus one tells the caller to write
// nothing.
int32_t CIndexedObject54::nWrittenRow() noexcept {
  if (!table_ || row_ < 0) return -1;
  if (row_ == kCurrentRowMark) row_ = table_->nCaretRow();
  return row_;
}

// Being const, it cannot settle the mark, so it answers -1 until a write has done so. A negative
// stored row passes through as it is, which is why callers test for zero or above.
int32_t CIndexedObject54::nReadRow() const noexcept {
  return table_ && row_ != kCurrentRowMark ? row_ : -1;
}

// Looked up on every call instead of being kept, so callers must be ready for null each time.
CTableColumn* CIndexedObject54::pColumn() const noexcept { return table_ ? table_->pGetColumn(column_) : nullptr; }

ILanguageObject* CIndexedObject54::GetProperty0(CTypedValue* out) noexcept {
  CTableColumn* column = pColumn();
  if (!column) {
    out->SetString(u"");
    return this;
  }
  try {
    // Building the name can run out of memory, and an exception must not leave a noexcept
    // function, so failure answers an empty text. The row is used as stored, without settling the
    // mark.
    const std::u16string name = column->Name() + ElementNumberSuffix(row_);
    out->SetString(name.c_str());
  } catch (...) {
    out->SetString(u"");
  }
  return this;
}

void CIndexedObject54::SetColour(uint32_t property, CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  // The column is not checked here, because pMakeCellAttributes refuses a number outside the
  // table's columns.
  if (row >= 0) table_->SetCellAttribute(property, row, column_, *value);
}

void CIndexedObject54::GetColour(bool text, CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  out->SetInt32(row >= 0 ? table_->nCellColourAnswer(row, column_, text) : -1);
}

ILanguageObject* CIndexedObject54::SetProperty20(CTypedValue* value) noexcept {
  SetColour(20, value);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty20(CTypedValue* out) noexcept {
  GetColour(true, out);
  return this;
}

ILanguageObject* CIndexedObject54::SetProperty21(CTypedValue* value) noexcept {
  SetColour(21, value);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty21(CTypedValue* out) noexcept {
  GetColour(false, out);
  return this;
}

ILanguageObject* CIndexedObject54::SetProperty157(CTypedValue* value) noexcept {
  int32_t how = 0;
  const int32_t row = nWrittenRow();
  // The row is settled even when the value turns out not to be a number; then nothing is merged.
  if (row >= 0 && value->nGetInt32(&how) == 0) table_->MergeCell(row, column_, how);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty157(CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  out->SetInt32(row >= 0 ? table_->nCellMergeState(row, column_) : 0);
  return this;
}

ILanguageObject* CIndexedObject54::SetProperty1(CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  if (CTableColumn* column = row >= 0 ? pColumn() : nullptr) column->bWriteCellValue(row, value);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty1(CTypedValue* out) noexcept {
  CTableColumn* column = pColumn();
  // Unlike the other reads, this passes the row on untested, so the column also receives -1 for an
  // unsettled mark.
  if (column) column->GetCellValue(nReadRow(), out);
  else out->SetString(u"");
  return this;
}

ILanguageObject* CIndexedObject54::SetProperty22(CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  if (row >= 0 && pColumn()) table_->SetCellState(row, column_, IntOf(value));
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty22(CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  // The cell's own state wins, then the column's cell, then 0. A cell given state 0 answers 0 even
  // in a column whose cell has state 4, because only -1 falls through.
  const int32_t own = row >= 0 ? table_->nCellState(row, column_) : -1;
  if (own >= 0) {
    out->SetInt32(own);
    return this;
  }
  const CTableColumn* column = pColumn();
  out->SetInt32(column && column->pCell() ? column->pCell()->nState : 0);
  return this;
}

void* CIndexedObject54::pGetFont() noexcept {
  const int32_t row = nReadRow();
  LogFontRecord font;
  uint32_t colour = 0;
  if (row < 0 || !pColumn() || !table_->bGetCellFont(row, column_, &font, &colour)) return nullptr;
  // The description is kept in the member, so it outlasts this call and the destructor can release
  // it.
  return pDescribeFont(font_, font, colour);
}

// The untyped pointer must lead to a LogFontRecord; null is ignored, and so is the last argument.
void CIndexedObject54::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  const int32_t row = nWrittenRow();
  if (logFont && row >= 0 && pColumn())
    table_->SetCellFont(row, column_, *static_cast<const LogFontRecord*>(logFont), colour);
}

int32_t CIndexedObject54::nGetStateDirect() noexcept {
  CTypedValue state;
  GetProperty22(&state);
  int32_t n = 0;
  state.nGetInt32(&n);
  return n;
}

platform::ui::Rect CIndexedObject54::CellRect() noexcept {
  const int32_t row = nReadRow();
  if (row < 0 || !pColumn()) return {};
  // The rectangle is asked for by the column's place in the column order, not by its number, so
  // the number is translated first.
  return table_->GetCellRect(row, table_->nFindInColumnOrder(column_));
}

int32_t CIndexedObject54::nGetXDirect() noexcept { return CellRect().left; }

int32_t CIndexedObject54::nGetYDirect() noexcept { return CellRect().top; }

int32_t CIndexedObject54::nGetHeightDirect() noexcept { return CellRect().Height(); }

// Width comes from the column and needs no row, so it is answered even while the row is unsettled,
// when position and height give 0.
int32_t CIndexedObject54::nGetWidthDirect() noexcept {
  CTableColumn* column = pColumn();
  return column ? column->nGetWidthDirect() : 0;
}

int32_t CIndexedObject54::bGetExistsDirect() noexcept {
  CTableColumn* column = pColumn();
  return column ? column->bGetExistsDirect() : 0;
}

ILanguageObject* CIndexedObject54::GetProperty46(CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  if (row >= 0 && pColumn()) table_->GetCellDisplayValue(row, column_, out);
  else out->SetString(u"");
  return this;
}

void CIndexedObject54::GetValueDirect(IValueReceiver* receiver) noexcept {
  CTypedValue value;
  GetProperty1(&value);
  // The receiver is handed a local value that ends with this call.
  receiver->bTakeValue(value, nullptr);
}

ILanguageObject* CIndexedObject54::KeepValue(uint32_t property, CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  if (row >= 0 && pColumn()) table_->SetCellValueOf(property, row, column_, *value);
  return this;
}

// Three sources in order: the value kept for this cell, for property 164 the list of the column's
// combo cell, and last a fixed default. With nothing kept, 56 and 57 answer 0, 175 answers -1 and
// the others an empty text.
ILanguageObject* CIndexedObject54::GetKept(uint32_t property, CTypedValue* out) noexcept {
  constexpr uint32_t kMinimum = 56, kMaximum = 57, kStoredValues = 164, kUnset = 175;
  const int32_t row = nReadRow();
  if (const CTypedValue* kept = row >= 0 && pColumn() ? table_->pCellValueOf(property, row, column_) : nullptr) {
    out->Assign(*kept);
    return this;
  }
  CTableColumn* column = pColumn();
  // The kind is tested before the column's cell is asked, so a column of another kind falls to the
  // empty text below.
  if (property == kStoredValues && column && column->nCellKind() == CTableColumn::kComboCell && column->pCell())
    return column->pCell()->GetProperty164(out);
  if (property == kMinimum || property == kMaximum) out->SetInt32(0);
  else if (property == kUnset) out->SetInt32(-1);
  else out->SetString(u"");
  return this;
}

// The column's properties: a cell without a column reads an empty text
// and writes nothing.
#define KP_COLUMN_GET(id)                                                      \
  ILanguageObject* CIndexedObject54::GetProperty##id(CTypedValue* out) noexcept { \
    if (CTableColumn* column = pColumn()) return column->GetProperty##id(out);   \
    out->SetString(u"");                                                         \
    return this;                                                                 \
  }
// A write through one cell changes the property for the column's every row, since neither the row
// nor the cell's attribute record is involved.
#define KP_COLUMN_SET(id)                                                          \
  ILanguageObject* CIndexedObject54::SetProperty##id(CTypedValue* value) noexcept { \
    CTableColumn* column = pColumn();                                              \
    return column ? column->SetProperty##id(value) : this;                         \
  }

// Only the listed directions pass to the column here: 2 is forwarded for reading alone, 11 and 73
// for writing alone.
KP_COLUMN_GET(2)
KP_COLUMN_SET(5) KP_COLUMN_GET(5)
KP_COLUMN_SET(7) KP_COLUMN_GET(7)
KP_COLUMN_SET(11)
KP_COLUMN_SET(17) KP_COLUMN_GET(17)
KP_COLUMN_SET(23) KP_COLUMN_GET(23)
KP_COLUMN_SET(28) KP_COLUMN_GET(28)
KP_COLUMN_SET(73)

#undef KP_COLUMN_GET
#undef KP_COLUMN_SET
