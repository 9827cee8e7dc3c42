/*
 * Implements a combo box whose drop-down is a table. CreateListPart makes the table, and the other
 * methods reach it through pTable(), whose cast relies on that. Everything that needs a row's text
 * or searches for one goes through nDisplayedColumn, which finds the column by its stored name.
 * Descriptions are written and read in two forms, the table combo's own and that of a plain combo
 * box, chosen by bDescribeAsCombo.
 */
#include "controls/lists/combo/table/TableCombo.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/combo/table/ComboLanguageObject.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"

namespace {

// The drop-down table selects one row at a time.
constexpr int32_t kDropSelectionMode = 3;
// Search flags of the table: prefix, whole text.
constexpr uint32_t kSearchPrefix = 0, kSearchWhole = 1;

}  // namespace

int32_t CComboVariant70::nCreate(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CComboVariant70>(out); }

// Registers the creator for this control type with the factory, so it has to run before the
// factory is asked for one.
void InstallTableComboKind() noexcept { SetKindCreator(CComboVariant70::kControlType, CComboVariant70::nCreate); }

// Keeping the drop-down size is on from the start; reading a description replaces it.
CComboVariant70::CComboVariant70() noexcept { bKeepDropSize = 1; }

MadeAppearance CComboVariant70::CreateAppearance() noexcept { return pMakeListAppearance(); }

// Defined here, where CComboLanguageObject is a complete type, so that the owning pointer can
// delete it.
CComboVariant70::~CComboVariant70() = default;

// The list part is always made here, so it is always a table.
CTable* CComboVariant70::pTable() const noexcept { return static_cast<CTable*>(pList); }

CListBox* CComboVariant70::CreateListPart() noexcept {
  IFieldWindowPart* part = nullptr;
  if (CTable::nCreate(&part) < 0 || !part) return nullptr;
  auto* table = static_cast<CTable*>(part);
  // The table takes the combo's client width when that is known and the described width while it
  // is still 0.
  table->nDescWidth = nClientWidth ? nClientWidth : nDescWidth;
  table->nDescHeight = 0;
  return table;
}

void CComboVariant70::InitListPart() noexcept {
  // The base sets up the part first, so the table's single-row selection is applied last and
  // stands.
  CComboBox::InitListPart();
  pTable()->SetSelectionMode(kDropSelectionMode);
  pTable()->multipleSelection = 0;
}

CComboLanguageObject* CComboVariant70::pComboLanguageObject() noexcept {
  // Made at the first request and kept for the combo's lifetime. If memory runs out the result is
  // null, and the next call tries again.
  if (!languageObject_) languageObject_.reset(new (std::nothrow) CComboLanguageObject(this));
  return languageObject_.get();
}

// The combo's own part, then the displayed column, the drop-down width
// option and the first drop-size option.
bool CComboVariant70::bWriteDescription(CBinaryStream& stream) noexcept {
  // The order is the record's format and must match ReadDescription. The chain stops at the first
  // part that fails.
  return CComboBox::bWriteDescription(stream) && bWriteDescText(stream, pszDisplayedColumn) &&
         bWriteInts(stream, {nDropWidth70, bKeepDropSize});
}

void CComboVariant70::ReadDescription(CBinaryStream& stream) noexcept {
  CComboBox::ReadDescription(stream);
  // After a failed base part the stream position means nothing, so the table combo's fields keep
  // their values.
  if (bHasPendingError()) return;
  bReadDescText(stream, pszDisplayedColumn);
  nDropWidth70 = ReadInt(stream);
  bKeepDropSize = ReadInt(stream) != 0 ? 1 : 0;
  // One check after the last read covers all three fields; by then they may already hold values
  // from a record that was too short.
  if (stream.bReadPastEnd()) SetPendingError(kErrRecordOverrun, stream.nPosition(), 0);
}

// Copied as a plain combo, the table goes as a list box (kind 7), with a
// list box's appearance.
bool CComboVariant70::WriteListDescription(CBinaryStream& stream) noexcept {
  if (!pList) return false;
  if (!bDescribeAsCombo) return pTable()->bWriteDescription(stream);
  IFieldAppearance* list = pMakeListAppearance();
  if (!list) return false;
  // The list appearance stands in for the table's own only within this scope, while the record is
  // written.
  CAppearanceSetAside asList(pTable()->pAppearance, list);
  const uint32_t start = stream.nPosition();
  // The qualified call writes just the list box part of the table, leaving out what a table would
  // add.
  const bool ok = pTable()->CListBox::bWriteDescription(stream);
  const uint32_t end = stream.nPosition();
  // The record begins with the part's kind word, which is overwritten with the list box's. For a
  // record from 40 to 300 the position goes back to 40, four bytes are replaced, and it returns to
  // 300 so that later writes follow the record.
  return ok && stream.bSetPosition(start) && stream.WriteInt32(kListKind) && stream.bSetPosition(end);
}

// The drop-down is always a table: the part's kind word is not looked at.
void CComboVariant70::ReadListDescription(CBinaryStream& stream) noexcept {
  // The word still has to be read, so that the description after it starts at the right position.
  ReadInt(stream);
  if (!pList) {
    // An error that is already pending is kept, since it tells of the first failure.
    if (!bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition(), 0);
    return;
  }
  if (!bDescribeAsCombo) return pTable()->ReadDescription(stream);
  IFieldAppearance* list = pMakeListAppearance();
  if (!list) return SetPendingError(kErrRecordOverrun, stream.nPosition(), 0);
  CAppearanceSetAside asList(pTable()->pAppearance, list);
  // Reads the list box layout that WriteListDescription produces in the plain form; the table's
  // own reader would expect more.
  pTable()->CListBox::ReadDescription(stream);
}

// Gives -1 without a list part or a column name. An index of 0 or more therefore also proves that
// the table exists, and the callers use pTable() on the strength of it without a test of their
// own.
int32_t CComboVariant70::nDisplayedColumn() noexcept {
  return pList && !pszDisplayedColumn.empty() ? pTable()->nFindColumnIndex(pszDisplayedColumn) : -1;
}

CTableColumn* CComboVariant70::pDisplayedColumn() noexcept {
  const int32_t column = nDisplayedColumn();
  return column < 0 ? nullptr : pTable()->pGetColumn(column);
}

int32_t CComboVariant70::nAddRow(const std::u16string& text, uint32_t flags) noexcept {
  return pList ? pTable()->nAddRowFromText(text, flags) : -1;
}

void CComboVariant70::ModifyRow(int32_t row, const std::u16string& text) noexcept {
  if (!pList) return;
  pTable()->nModifyRowText(text, row);
  // The combo shows its own copy of the selected row's text, so a change to that row has to be
  // shown again.
  if (row == nSelectedRow) DisplaySelectedRow();
  if (hWnd()) Invalidate(nullptr, 1);
}

int32_t CComboVariant70::nFindRow(const CTypedValue& value, uint32_t flags, int32_t start) noexcept {
  const int32_t column = nDisplayedColumn();
  if (column < 0) return -1;
  // The cached value is applied before the search, which then runs over the table as it stands
  // afterwards.
  pTable()->ApplyCachedValue();
  // Only the lowest flag counts: flags of 3 search for the whole text (1), flags of 2 for a prefix
  // (0).
  return pTable()->nFindInColumn(value, column, flags & 1, start);
}

// Searches for the whole text from row 0, so of several equal rows the first is found. The cell
// drawing uses it to turn a value into a row.
int32_t CComboVariant70::nFindRowForText(const std::u16string& text) noexcept {
  const int32_t column = nDisplayedColumn();
  if (column < 0) return -1;
  CTypedValue value;
  value.SetString(text.c_str());
  return pTable()->nFindInColumn(value, column, kSearchWhole, 0);
}

// The table's prefix search ignores case, so no second try is needed.
int32_t CComboVariant70::nFindRowByText(const std::u16string& text) noexcept {
  const int32_t column = nDisplayedColumn();
  // Empty text would be a prefix of every row, so it is refused instead of selecting the first
  // one.
  if (column < 0 || text.empty()) return -1;
  CTypedValue value;
  value.SetString(text.c_str());
  return pTable()->nFindInColumn(value, column, kSearchPrefix, 0);
}

void CComboVariant70::GetRowText(int32_t row, std::u16string* out) noexcept {
  // Cleared first, so without a displayed column the caller gets empty text and not what the
  // string held before.
  out->clear();
  const int32_t column = nDisplayedColumn();
  if (column >= 0) pTable()->GetCellText(row, column, *out, CTable::kTextDisplay);
}

void CComboVariant70::SetValue(const CTypedValue& value) noexcept {
  constexpr uint32_t kFillForValue = 1;
  if (!pList) return;
  CTable* table = pTable();
  // The table is filled before the value is set, so that there are rows to find it in. That is
  // done only for a value that is not empty, in a table not filled by program and not yet bound,
  // while the combo is visible; otherwise the value goes to the table as it stands.
  if (!value.bIsEmpty() && table->nGetFillMode() != CListBox::kFillByProgram && !table->Content().bBound() &&
      bIsVisibleInPlane())
    table->nBoundOperation(kFillForValue, nullptr, nullptr);
  CTypedValue copy(value);
  table->SetProperty1(&copy);
  // Comes after the table has taken the value, because the combo displays the row that is selected
  // by then.
  DisplaySelectedRow();
}

ILanguageObject* CComboVariant70::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kAnyKind = 0, kColumnKind = 4;
  // Columns are tried first, so for an open kind a column wins over a combo of the same name. They
  // are passed over only when another kind is asked for and the name is the combo's own.
  if (name && pList && (kind == kAnyKind || kind == kColumnKind || !bIsNamed(name)))
    if (CTableColumn* column = pTable()->pFindColumnByName(name)) return column;
  return CComboBox::pFindByName(name, kind);
}

// A fixed combo shows the displayed column's cell of its selected row.
ILanguageObject* CComboVariant70::GetProperty46(CTypedValue* out) noexcept {
  if (bEditable) return CComboBox::GetProperty46(out);
  std::u16string text;
  if (pList) {
    // Applying the cached value can move the selection, so it comes before nSelectedRow is read.
    pTable()->ApplyCachedValue();
    if (nSelectedRow >= 0) GetRowText(nSelectedRow, &text);
  }
  out->SetString(text.c_str());
  return this;
}

ILanguageObject* CComboVariant70::SetProperty20(CTypedValue* value) noexcept {
  constexpr uint32_t kNoColour = 0xFF000000, kNoColourAlt = 0xFFFFFFFF;
  // The base takes the value in every case; only the extra step for the table's rows depends on
  // the tests below.
  CComboBox::SetProperty20(value);
  const uint32_t colour = uint32_t(IntOf(value));
  // The two "no colour" values leave the table's row colours as they are.
  if (bEditable || !pList || colour == kNoColour || colour == kNoColourAlt) return this;
  CTableAppearance& look = pTable()->Appearance();
  // Both row styles get the colour, so rows drawn in either one match.
  look.RowStyle(0).nFontColour = look.RowStyle(1).nFontColour = colour;
  return this;
}

ILanguageObject* CComboVariant70::SetProperty40(CTypedValue* value) noexcept {
  // An editable combo passes the value to both its edit and the displayed column; GetProperty40
  // later answers from the column alone.
  if (bEditable && pEdit) pEdit->SetProperty40(value);
  if (CTableColumn* column = pDisplayedColumn()) column->SetProperty40(value);
  return this;
}

// The displayed column answers; 0 without one.
ILanguageObject* CComboVariant70::GetProperty40(CTypedValue* out) noexcept {
  // The 0 is set first and stays as the answer when no column can replace it.
  out->SetInt32(0);
  if (CTableColumn* column = pDisplayedColumn()) column->GetProperty40(out);
  return this;
}

ILanguageObject* CComboVariant70::GetProperty104(CTypedValue* out) noexcept {
  // The table answers for the combo; without a list part the answer is 0.
  if (pList) pTable()->GetProperty104(out);
  else out->SetInt32(0);
  return this;
}
