// The column's own properties: its title, widths, alignment, visibility
// and the settings it keeps for the language. Changes that alter the look
// repaint the table.
#include <algorithm>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Window.h"

namespace {

constexpr int32_t kHighestAlignment = 4;
constexpr char16_t kNoTableName[] = u"(_NULL)";

// The result code of the read is dropped; a read that leaves the number untouched gives 0.
int32_t IntOf(const CTypedValue* value) {
  int32_t number = 0;
  value->nGetInt32(&number);
  return number;
}

}  // namespace

// Can be called at any time: a column without a table, or a table without a window yet, is simply
// passed over.
void CTableColumn::RepaintTable() noexcept {
  if (table_ && table_->hWnd()) table_->Invalidate(nullptr, 0);
}

void CTableColumn::SetTitle(const std::u16string& text) noexcept {
  // The same text again costs no repaint.
  if (text == title) return;
  title = text;
  // The header is invalidated by a call of its own, in addition to the repaint of the table.
  if (table_ && table_->hWnd()) table_->InvalidateHeader();
  RepaintTable();
}

// A shown column's editor takes input when the table and its cell do.
void CTableColumn::SetVisible(bool shown) noexcept {
  // SetState also comes through here, so a state that does not change the visibility leaves the
  // editor's window as it was at this point.
  if (int32_t(shown) == visible) return;
  visible = shown;
  if (cell_ && cell_->hWnd()) {
    // Four things must hold together: the column is shown, it has a table, the table can be edited
    // by key, and the cell's state is 0. Hiding the column therefore always disables the editor.
    const bool takesInput = shown && table_ && table_->bCanEdit(CTable::kByKey) && cell_->nState == 0;
    platform::ui::EnableWindow(cell_->hWnd(), takesInput);
  }
  RepaintTable();
}

ILanguageObject* CTableColumn::SetProperty5(CTypedValue* value) noexcept {
  SetTitle(TextOf(*value));
  return this;
}

ILanguageObject* CTableColumn::GetProperty5(CTypedValue* out) noexcept {
  out->SetString(title.c_str());
  return this;
}

ILanguageObject* CTableColumn::SetProperty11(CTypedValue* value) noexcept {
  SetWidth(IntOf(value));
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::SetProperty32(CTypedValue* value) noexcept {
  // Only the starting width changes; the width in use stays. This is the width that
  // bWriteDescription stores, so a width set by property 11 does not reach the stored form.
  initialWidth_ = IntOf(value);
  return this;
}

ILanguageObject* CTableColumn::GetProperty32(CTypedValue* out) noexcept {
  out->SetInt32(initialWidth_);
  return this;
}

ILanguageObject* CTableColumn::SetProperty40(CTypedValue* value) noexcept {
  const int32_t alignment = IntOf(value);
  // Values 0 to 4 are accepted. A 5 or a -1 leaves the old alignment in place and sets a pending
  // error that names the table and the column; a column without a table uses the stand-by name.
  if (alignment < 0 || alignment > kHighestAlignment) {
    const char16_t* table = table_ ? table_->pszGetName() : kNoTableName;
    SetPendingError(kErrBadAlignment, table, Name().c_str(), alignment);
    return this;
  }
  options[0] = alignment;
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::GetProperty40(CTypedValue* out) noexcept {
  out->SetInt32(options[0]);
  return this;
}

ILanguageObject* CTableColumn::SetProperty69(CTypedValue* value) noexcept {
  options[2] = IntOf(value);
  // The option word acts as a lower limit at the moment it is set: with a width of 40, a value of
  // 60 widens the column to 60. A smaller value later does not narrow it again.
  if (width_ < options[2]) SetWidth(options[2]);
  return this;
}

ILanguageObject* CTableColumn::GetProperty69(CTypedValue* out) noexcept {
  out->SetInt32(options[2]);
  return this;
}

ILanguageObject* CTableColumn::SetProperty73(CTypedValue* value) noexcept {
  SetVisible(IntOf(value) != 0);
  return this;
}

ILanguageObject* CTableColumn::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(visible);
  return this;
}

ILanguageObject* CTableColumn::SetProperty74(CTypedValue* value) noexcept {
  // The column on screen does not change. ReadDescription copies this setting into the current
  // visibility when the column is loaded.
  visibleAtStart = IntOf(value) != 0;
  return this;
}

ILanguageObject* CTableColumn::GetProperty74(CTypedValue* out) noexcept {
  out->SetBoolean(visibleAtStart);
  return this;
}

ILanguageObject* CTableColumn::SetProperty83(CTypedValue* value) noexcept {
  // The same word is bit 0x10000 of property 65, so either property changes what the other reads.
  options[3] = IntOf(value) != 0;
  return this;
}

ILanguageObject* CTableColumn::GetProperty83(CTypedValue* out) noexcept {
  out->SetBoolean(options[3]);
  return this;
}

ILanguageObject* CTableColumn::SetProperty84(CTypedValue* value) noexcept {
  // The same word is bit 0x20000 of property 65.
  options[4] = IntOf(value) != 0;
  return this;
}

ILanguageObject* CTableColumn::GetProperty84(CTypedValue* out) noexcept {
  out->SetBoolean(options[4]);
  return this;
}

ILanguageObject* CTableColumn::SetProperty93(CTypedValue* value) noexcept {
  // A negative number is ignored without an error and the earlier value stays.
  if (IntOf(value) >= 0) property93 = IntOf(value);
  return this;
}

ILanguageObject* CTableColumn::GetProperty93(CTypedValue* out) noexcept {
  out->SetInt32(property93);
  return this;
}

ILanguageObject* CTableColumn::SetProperty154(CTypedValue* value) noexcept {
  property154 = IntOf(value);
  return this;
}

ILanguageObject* CTableColumn::GetProperty154(CTypedValue* out) noexcept {
  out->SetInt32(property154);
  return this;
}

ILanguageObject* CTableColumn::SetProperty170(CTypedValue* value) noexcept {
  // The field holds the opposite of the property: writing 0 stores 1, and the getter turns it
  // round again, so the program reads back 0.
  inverted = IntOf(value) == 0;
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::GetProperty170(CTypedValue* out) noexcept {
  out->SetBoolean(!inverted);
  return this;
}

ILanguageObject* CTableColumn::SetProperty181(CTypedValue* value) noexcept {
  property181 = TextOf(*value);
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::GetProperty181(CTypedValue* out) noexcept {
  out->SetString(property181.c_str());
  return this;
}

ILanguageObject* CTableColumn::SetProperty41(CTypedValue* value) noexcept {
  // An image cell takes no property 41: the write ends in a pending error, and neither the option
  // word nor the cell changes.
  if (cellKind_ == kImageCell) {
    const char16_t* table = table_ ? table_->pszGetName() : kNoTableName;
    SetPendingError(kErrBadAlignment, table, Name().c_str(), IntOf(value));
    return this;
  }
  // The column keeps the value itself before the cell sees it. The getter answers from this word,
  // so the value reads back even when there is no cell or the cell does not take it.
  options[1] = IntOf(value);
  return SetThroughCell(41, value);
}

ILanguageObject* CTableColumn::GetProperty41(CTypedValue* out) noexcept {
  out->SetInt32(options[1]);
  return this;
}

ILanguageObject* CTableColumn::SetProperty39(CTypedValue* value) noexcept {
  // The value is brought to 0 or 1 before the comparison, so writing 5 over a stored 1 counts as
  // no change and does not repaint.
  const int32_t flag = IntOf(value) != 0;
  if (flag == options[7]) return this;
  options[7] = flag;
  RepaintTable();
  return this;
}

ILanguageObject* CTableColumn::GetProperty39(CTypedValue* out) noexcept {
  out->SetBoolean(options[7]);
  return this;
}
