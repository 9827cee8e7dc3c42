/*
 * Builds a table column around an embedded cell field and answers questions about its cells. The
 * cell kind fixed at construction decides which field is made, and the value type and display text
 * later switch on that same kind, so field and kind have to change together. The table pointer may
 * be null, and the row, cell and full-name code checks for that. Row cells are handed out as
 * separate language objects that name a row and column index of the table.
 */
#include "controls/standard/tablecolumn/TableColumn.h"

#include <algorithm>
#include <new>

#include "common/heapstrings/HeapString.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "controls/standard/tablecolumn/ColumnInterface.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/tables/cells/CellObject.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/treeview/TreeCell.h"
#include "controls/tables/treeview/TreeViewTable.h"

namespace {

// The size error 10027 names for a cell reference that cannot be made.
constexpr int32_t kCellReferenceBytes = 64;

bool bIsTrue(const CTypedValue& value) {
  int32_t number = 0;
  return value.nGetInt32(&number) == 0 && number != 0;
}

}  // namespace

// Works on a copy because the conversion changes the value in place. A value that already has text
// skips the conversion, and one that cannot be converted gives an empty string.
std::u16string CTableColumn::TextOf(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) == 0 && text) return text;
  if (copy.nConvert(kTypeOwnWideText, 0, nullptr) != 0) return {};
  return copy.nGetTextW(&text) == 0 && text ? std::u16string(text) : std::u16string();
}

int32_t CTableColumn::nCreate(IFieldWindowPart** out) noexcept {
  *out = pMake(nullptr, {}, kEditCell);
  return *out ? 0 : int32_t(0x8007000E);
}

void InstallTableColumnKind() noexcept { SetKindCreator(CTableColumn::kControlType, CTableColumn::nCreate); }

CTableColumn* CTableColumn::pMake(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept {
  return new (std::nothrow) CTableColumn(table, name, cellKind);
}

CTableColumn::CTableColumn(CTable* table, const std::u16string& name, uint32_t cellKind) noexcept
    : table_(table), cellKind_(cellKind) {
  // A nameless column skips SetName, and Name() then turns a null name into an empty string.
  if (!name.empty()) SetName(name.c_str());
  if (cellKind == kCheckCell) width_ = initialWidth_ = kNarrowWidth;
  MakeCell();
}

CTableColumn::~CTableColumn() {
  // The font is released here because the description that refers to it is destroyed only after
  // this body ends.
  if (fontDescription_) ReleaseDescriptionFont(*fontDescription_);
  delete interface_;
  if (linkedControl) linkedControl->nReleaseReference();
  if (cell_) cell_->nReleaseReference();
}

ILanguageObject* CTableColumn::pGetLanguageObject() noexcept { return nAddReference(); }

ILanguageObject* CTableColumn::pCellObject(int32_t row) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  // A column without a table gets index -1 as well, so both cases end here.
  if (column < 0) return nullptr;
  if (auto* tree = dynamic_cast<CTreeViewTable*>(table_)) return CTreeCell67::pMake(tree, row, column);
  return CIndexedObject54::pMake(table_, row, column);
}

// A number outside the rows raises 10038 with the column's name as its
// table's name and its place from 1; a cell that memory cannot hold, 10027.
ILanguageObject* CTableColumn::pGetElement(int32_t number, CXError* error) noexcept {
  // Without a table the row count is 0, so every number is refused. With 3 rows, 1 to 3 pass and
  // become rows 0 to 2.
  const int32_t rows = table_ ? table_->nGetRowCount() : 0;
  if (number >= 1 && number <= rows) {
    ILanguageObject* cell = pCellObject(number - 1);
    if (!cell) RaiseControlsError(error, kErrOutOfMemory, kCellReferenceBytes);
    return cell;
  }
  const std::u16string name = table_ ? table_->pszGetName() + ElementNumberSuffix(table_->nColumnIndex(this)) : Name();
  RaiseControlsError(error, kErrNoSuchElement, number, name.c_str(), rows);
  return nullptr;
}

// The cell field comes from the control factory by the cell kind; a kind
// the library cannot make leaves the column without one.
void CTableColumn::MakeCell() noexcept {
  // These two kinds have no cell field, so cell_ stays null and its users must allow for that.
  if (cellKind_ == kDrawnCell || cellKind_ == kDialogCell) return;
  if (cellKind_ == kCheckCell) {
    cell_ = CCheckBoxCell::pMake();
    return;
  }
  IFieldWindowPart* made = nullptr;
  nCreateObjectOfType(cellKind_, &made);
  cell_ = pFieldOfInterface(made);
  // An object that is not a field is released at once. Otherwise the reference from the factory
  // stays with cell_ until the destructor or an exchange.
  if (!cell_ && made) made->Release();
  ConfigureCell();
}

// Reference counts are left untouched: the column takes over the reference of the new cell, which
// the destructor later releases.
CField* CTableColumn::pExchangeCell(CField* cell, uint32_t kind) noexcept {
  CField* held = cell_;
  cell_ = cell;
  cellKind_ = kind;
  return held;
}

// An edit cell keeps no input history of its own.
void CTableColumn::ConfigureCell() noexcept {
  if (auto* edit = dynamic_cast<CEdit*>(cell_)) edit->bRememberHistory = 0;
}

uint16_t CTableColumn::nValueType() noexcept {
  switch (cellKind_) {
    case kEditCell:
      // The edit field carries its own value type, so two edit columns can differ. Text is the
      // fallback when the cell is no edit field.
      if (auto* edit = dynamic_cast<CEdit*>(cell_)) return edit->nValueType;
      return kTextValue;
    case kCheckCell: return kBooleanValue;
    case kGaugeCell:
    case kStarsCell: return kRealValue;
    case kDrawnCell:
    case kDialogCell: return kDrawnValue;
    default: return kTextValue;
  }
}

std::u16string CTableColumn::DisplayText(const CTypedValue& value) noexcept {
  switch (cellKind_) {
    case kEditCell:
    case kStaticCell:
    case kDrawnCell:
    case kDialogCell:
    case kGaugeCell:
    case kComboCell: return TextOf(value);
    case kCheckCell: return bIsTrue(value) ? u"X" : u" ";
    case kStarsCell: {
      int32_t count = 0;
      value.nGetInt32(&count);
      // One star more than the number is shown: 0 gives one, 3 gives four, and -1 or less gives
      // none. The upper clamp bounds the string's length.
      return std::u16string(size_t(std::clamp(count, -1, kMaximumWidth) + 1), u'*');
    }
    default: return {};
  }
}

std::u16string CTableColumn::Name() const {
  const char16_t* name = const_cast<CTableColumn*>(this)->pszGetName();
  return name ? std::u16string(name) : std::u16string();
}

void CTableColumn::GetFullName(char16_t** text) noexcept {
  HStrFree(text);
  if (table_) table_->GetFullName(text);
  // The dot needs a non-empty table name before it: T and C give T.C, while a column without a
  // table gives just C.
  if (*text && **text) HStrAppendN(text, u".", 1);
  const std::u16string name = Name();
  HStrAppendN(text, name.c_str(), int32_t(name.size()));
}

std::u16string CTableColumn::BaseName() const {
  const std::u16string name = Name();
  if (name.empty() || name.back() != u']') return name;
  // Only the last bracket pair is cut: A[1][2] becomes A[1], and a name such as A] with no opening
  // bracket stays whole.
  const size_t open = name.rfind(u'[');
  return open == std::u16string::npos ? name : name.substr(0, open);
}

bool CTableColumn::bAnswersName(const std::u16string& name) const noexcept {
  const std::u16string own = Name();
  if (nCompareWideFlags(own.c_str(), -1, name.c_str(), -1, kCmpIgnoreCase) == 0) return true;
  const std::u16string base = BaseName();
  // A column named COL[2] therefore also answers to col. The second comparison is skipped when
  // there is no suffix, as it would repeat the first.
  return base != own && nCompareWideFlags(base.c_str(), -1, name.c_str(), -1, kCmpIgnoreCase) == 0;
}

void CTableColumn::SetWidth(int32_t width) noexcept {
  // The inner minimum keeps the lower bound from exceeding the upper one, which std::clamp
  // requires. With a minimum of 14, a width of 5 becomes 14 and 70000 becomes 65535.
  width_ = std::clamp(width, std::min(nMinimumWidth(), kMaximumWidth), kMaximumWidth);
}
