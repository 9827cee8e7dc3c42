// The properties a column passes to its cell field: the cell's answer, or
// the property's default when the cell does not have it; a write of the
// properties that change the cells' look repaints the table.
#include <algorithm>
#include <iterator>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// The three lists are independent of each other: the first two fix the type of the default, the
// third decides about repainting. An id may stand in a default list and in kRepainting, as 62
// does.
constexpr uint32_t kTextProperties[] = {3, 6, 7, 48, 59, 62, 75, 79, 160};
constexpr uint32_t kFlagProperties[] = {43, 68, 142, 155, 159};
constexpr uint32_t kRepainting[] = {48, 62, 160, 17, 18, 56, 57, 61, 85, 175, 68, 142, 155};

bool bHolds(const uint32_t* first, const uint32_t* last, uint32_t id) { return std::find(first, last, id) != last; }

}  // namespace

// The return value is this object in both cases, so a caller cannot tell the cell's answer from a
// default. Without a cell, id 43 gives Boolean 0, id 3 gives empty text, and id 65, which is in
// neither list, gives the integer 0.
ILanguageObject* CTableColumn::GetThroughCell(uint32_t id, CTypedValue* out) noexcept {
  if (cell_ && bGetPropertyThroughTable(cell_, id, out)) return this;
  if (bHolds(std::begin(kTextProperties), std::end(kTextProperties), id)) out->SetString(u"");
  else if (bHolds(std::begin(kFlagProperties), std::end(kFlagProperties), id)) out->SetBoolean(0);
  else out->SetInt32(0);
  return this;
}

ILanguageObject* CTableColumn::SetThroughCell(uint32_t id, CTypedValue* value) noexcept {
  // With no cell, or when the cell does not take the value, nothing is repainted and no error is
  // raised here.
  if (!cell_ || !bSetPropertyThroughTable(cell_, id, value, nullptr)) return this;
  // The frozen flag has to be tested here, because RepaintTable looks only at the table and its
  // window.
  if (bHolds(std::begin(kRepainting), std::end(kRepainting), id) && table_ && !(table_->byFlags & CField::kFlagFrozen))
    RepaintTable();
  return this;
}

namespace {

constexpr uint32_t kImageKindAnswer = 8;
constexpr int32_t kFlagA = 0x10000, kFlagB = 0x20000, kFlagC = 0x40000;

}  // namespace

ILanguageObject* CTableColumn::GetProperty2(CTypedValue* out) noexcept {
  if (cellKind_ != kImageCell) return GetThroughCell(2, out);
  out->SetInt32(kImageKindAnswer);
  return this;
}

// The caption is written only when it differs from the cell's own.
ILanguageObject* CTableColumn::SetProperty4(CTypedValue* value) noexcept {
  CTypedValue current;
  GetThroughCell(4, &current);
  // The comparison is made on the text, so values of different types with the same text count as
  // equal.
  if (TextOf(current) != TextOf(*value)) SetThroughCell(4, value);
  return this;
}

ILanguageObject* CTableColumn::GetProperty44(CTypedValue* out) noexcept {
  out->SetString(boundItem.c_str());
  return this;
}

ILanguageObject* CTableColumn::SetProperty44(CTypedValue* value) noexcept {
  SetBinding(TextOf(*value));
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::GetProperty65(CTypedValue* out) noexcept {
  CTypedValue cell;
  GetThroughCell(65, &cell);
  int32_t word = 0;
  cell.nGetInt32(&word);
  // The three flags live in the column and are added to the cell's word: a cell word of 5 with
  // only options[3] set reads as 0x10005.
  out->SetInt32(word | (options[3] ? kFlagA : 0) | (options[4] ? kFlagB : 0) | (flagC ? kFlagC : 0));
  return this;
}

ILanguageObject* CTableColumn::SetProperty65(CTypedValue* value) noexcept {
  int32_t word = 0;
  value->nGetInt32(&word);
  // The column takes its flags first, so they are kept even when there is no cell to take the
  // word.
  SetTabFlags(word);
  SetThroughCell(65, value);
  return this;
}

// A bit that is absent turns its flag off: 0x30000 sets options[3] and options[4] and clears
// flagC. Properties 83 and 84 write the same two option words one at a time.
void CTableColumn::SetTabFlags(int32_t word) noexcept {
  options[3] = (word & kFlagA) != 0;
  options[4] = (word & kFlagB) != 0;
  flagC = (word & kFlagC) != 0;
}

namespace {

// A null cell is allowed: the cast then gives null and the answer is false.
bool bIsTextEdit(const CField* cell) {
  const auto* edit = dynamic_cast<const CEdit*>(cell);
  return edit && edit->nInputKind == CEdit::kText;
}

}  // namespace

ILanguageObject* CTableColumn::SetProperty42(CTypedValue* value) noexcept {
  if (!bIsTextEdit(cell_)) return this;
  bSetPropertyThroughTable(cell_, 42, value, nullptr);
  // Property 42 is not in kRepainting and does not go through SetThroughCell, so the repaint is
  // asked for here.
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::GetProperty42(CTypedValue* out) noexcept {
  if (bIsTextEdit(cell_)) return GetThroughCell(42, out);
  out->SetString(u"");
  return this;
}

ILanguageObject* CTableColumn::SetProperty131(CTypedValue* value) noexcept {
  // The value belongs to the table, so a write through one column is a write to the table's own
  // property.
  if (table_) bSetPropertyThroughTable(table_, 131, value, nullptr);
  return this;
}

ILanguageObject* CTableColumn::GetProperty131(CTypedValue* out) noexcept {
  if (!table_ || !bGetPropertyThroughTable(table_, 131, out)) out->SetInt32(0);
  return this;
}
