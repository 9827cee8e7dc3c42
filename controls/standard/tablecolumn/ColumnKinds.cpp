// What every column answers about its cell field's kind, the setting of a
// cell field property with the table's redraw, and the column's external
// interface.
#include <new>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/ColumnInterface.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// The input kind of an edit cell; -1 for other cells.
int32_t nEditKind(CField* cell) noexcept {
  // The cast gives null for a missing cell as well as for another kind of field, so both answer
  // -1.
  auto* edit = dynamic_cast<CEdit*>(cell);
  return edit ? edit->nInputKind : -1;
}

}  // namespace

uint16_t CTableColumn::nTypeOfProperty(CField* holder, uint32_t id) noexcept {
  CTypedValue read;
  // The type is found by actually reading the property; a missing holder or a failed read answers
  // 0.
  return holder && bGetPropertyThroughTable(holder, id, &read) ? read.nLowType() : 0;
}

uint16_t CTableColumn::nPropertyType(uint32_t id) noexcept { return nTypeOfProperty(cell_, id); }

CColumnInterface* CTableColumn::pInterface() noexcept {
  // Made once and then shared by all callers. If memory runs out the answer is null, and the next
  // call tries again.
  if (!interface_) interface_ = new (std::nothrow) CColumnInterface(*this);
  return interface_;
}

bool CTableColumn::bIsTextColumn() noexcept {
  // A static cell is text whatever it shows, while an edit cell is text only with the text input
  // kind; a date edit, for example, is not.
  return cellKind_ == kStaticCell || (cellKind_ == kEditCell && nEditKind(cell_) == CEdit::kText);
}

bool CTableColumn::bIsNumericColumn() noexcept {
  const int32_t kind = cellKind_ == kEditCell ? nEditKind(cell_) : -1;
  return kind == CEdit::kNumeric || kind == CEdit::kCurrency;
}

std::u16string CTableColumn::NumericDisplayMask() noexcept {
  auto* edit = bIsNumericColumn() ? dynamic_cast<CEdit*>(cell_) : nullptr;
  // A mask value held as a 32-bit number is not a mask text, so the answer is empty, as it is for
  // a column that is not numeric.
  if (!edit || edit->MaskValue.nLowType() == kTypeInt32) return {};
  return TextOf(edit->MaskValue);
}

bool CTableColumn::bIsDurationColumn() noexcept {
  return cellKind_ == kEditCell && nEditKind(cell_) == CEdit::kDuration;
}

std::u16string CTableColumn::DurationDisplayMask() noexcept {
  auto* edit = bIsDurationColumn() ? dynamic_cast<CEdit*>(cell_) : nullptr;
  return edit ? TextOf(edit->MaskValue) : std::u16string();
}

bool CTableColumn::bIsDateTimeColumn() noexcept {
  const int32_t kind = cellKind_ == kEditCell ? nEditKind(cell_) : -1;
  return kind == CEdit::kDate || kind == CEdit::kTime;
}

// Sets the property first, so that the repaint already shows it. The result does not tell whether
// the setting worked: it is true when either redraw flag is given and the table has a window.
bool CTableColumn::SetInnerProperty(uint32_t id, CTypedValue* value, uint32_t flags) noexcept {
  constexpr uint32_t kRedrawFlags = 0x3;
  if (cell_) bSetPropertyThroughTable(cell_, id, value, nullptr);
  if (!(flags & kRedrawFlags) || !table_) return false;
  const bool hasWindow = table_->hWnd() != 0;
  // A frozen table with a window still answers true, but is not repainted here.
  if (!hasWindow || (table_->byFlags & CField::kFlagFrozen)) return hasWindow;
  RepaintTable();
  return true;
}
