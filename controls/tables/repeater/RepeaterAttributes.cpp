// The repeater's attributes: each column holds, per row, the value of one
// property of one template field. A row is loaded by applying its cells
// to the template, a template field's change goes back into the current
// row, and the template decides whether a row takes input.
#include <algorithm>
#include <utility>
#include <charconv>

#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/text/HeapStringExtras.h"
#include "controls/objectmodel/text/RtfPlainText.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/text/CellTextRules.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

// These three properties get special handling here: the value carries what the user enters, while
// the other two decide whether a field counts as active when a row is judged for input.
constexpr uint32_t kValueProperty = 1, kStateProperty = 22, kShownProperty = 73;

// Property 164 is applied first, then 57, then 16, then all others.
int32_t nLoadRank(int32_t property) noexcept {
  // The rank matters only between properties of one load. Attributes for 1, 16, 57 and 164 are
  // applied as 164, 57, 16, 1, wherever their columns stand in the table.
  switch (property) {
    case 164: return 0;
    case 57: return 1;
    case 16: return 2;
    default: return 3;
  }
}

bool bIsIntegerCode(uint8_t code) noexcept {
  // The range test relies on the numeric order of the type codes. The two codes named separately
  // are accepted in addition to it.
  return (code >= kTypeBoolean && code <= kTypeInt64) || code == kTypeInt32Wide || code == kTypeInt32Alias;
}

// The whole number a cell's text reads, blanks around it allowed.
bool bReadWholeNumber(const std::u16string& text, int32_t* number) noexcept {
  // Sixteen characters hold any 32-bit number, which needs at most a sign and ten digits. Longer
  // text is refused, not cut. Blanks are not counted, so they never use up the room.
  char digits[16];
  size_t count = 0;
  for (char16_t c : text) {
    if (c == u' ') continue;
    if (c > 0x7f || count == sizeof digits) return false;
    digits[count++] = char(c);
  }
  // Reading must stop at the end of the digits, so "12a" fails although 12 was read, and a number
  // beyond 32 bits fails through the error code. The output may have been written even then, so
  // use it only when the result is true.
  const auto [stop, failure] = std::from_chars(digits, digits + count, *number);
  return count > 0 && failure == std::errc() && stop == digits + count;
}

// A cell keeps its value as text; a property that holds a number is given
// the number the text reads, as its setter reads no text.
void ConvertCellForProperty(CField* field, uint32_t property, CTypedValue& cell) noexcept {
  // The property's present value tells which type it expects. A cell that already holds an integer
  // stays as it is, and so does text that reads no number, which then reaches the setter as text.
  CTypedValue current;
  if (!bGetPropertyThroughTable(field, property, &current)) return;
  if (!bIsIntegerCode(current.nLowType()) || bIsIntegerCode(cell.nLowType())) return;
  int32_t number = 0;
  if (bReadWholeNumber(CTableColumn::TextOf(cell), &number)) cell.SetInt32(number);
}

// A value that cannot be read as a number counts as zero here, because nGetInt32 reports success
// with 0.
bool bIsNonZeroNumber(CTypedValue& value) noexcept {
  int32_t number = 0;
  return value.nGetInt32(&number) == 0 && number != 0;
}

// The kinds whose value the user types or picks.
bool bInputCapable(CField* field) noexcept {
  switch (field->nGetControlType()) {
    case 2: case 5: case 6: case 7: case 14: return true;
    case 8: return false;
    default: return field->bCanTakeFocus();
  }
}

bool bActive(CField* field) noexcept { return field->bIsVisibleInPlane() && !field->bIsDisabled(); }

}  // namespace

// Gives back the references taken in bAddBinding. The list is emptied afterwards, so a second call
// releases nothing twice.
void CRepeater::ReleaseBindings() noexcept {
  for (SAttributeBinding& binding : bindings) {
    if (binding.field) binding.field->nReleaseReference();
    binding.column->nReleaseReference();
  }
  bindings.clear();
}

std::u16string CRepeater::AttributeName(const std::u16string& fieldName) const {
  std::u16string base = fieldName;
  tabletext::nReplaceCharWithUnderscore(base, u'[');
  tabletext::nReplaceCharWithUnderscore(base, u']');
  std::u16string name = u"ATT_" + base;
  // With three columns and ATT_Name already taken, the counter starts at 5, so ATT_Name5 is tried,
  // then ATT_Name6, until no column has the name.
  for (int32_t counter = nColumnCount() + 2; pFindColumnByName(name); ++counter) {
    const std::string digits = std::to_string(counter);
    name = u"ATT_" + base + std::u16string(digits.begin(), digits.end());
  }
  return name;
}

// The result points into the bindings vector, so it must not be kept across anything that adds or
// clears bindings. A column without a binding gives null.
const CRepeater::SAttributeBinding* CRepeater::pBindingOf(const CTableColumn* column) const noexcept {
  for (const SAttributeBinding& binding : bindings)
    if (binding.column == column) return &binding;
  return nullptr;
}

// The search walks the table's columns, not the bindings, so the index it reports is the column's
// present position. Without a match the index is set to -1.
CTableColumn* CRepeater::pFindLinkedColumn(CField* field, int32_t property, int32_t* index) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    CTableColumn* column = pGetColumn(c);
    const SAttributeBinding* binding = pBindingOf(column);
    if (binding && binding->field == field && binding->property == property) {
      if (index) *index = c;
      return column;
    }
  }
  if (index) *index = -1;
  return nullptr;
}

bool CRepeater::bAddBinding(CTableColumn* column, CField* field, int32_t property) noexcept {
  SAttributeBinding binding{column, field->pszGetName(), field, property};
  // The template's own state is read when the column is linked, because later row loads overwrite
  // it in the field. LoadRowIntoTemplate puts it back for rows whose cell is empty.
  CTypedValue state;
  if ((property == kStateProperty || property == kShownProperty) && bGetPropertyThroughTable(field, property, &state))
    binding.hasOwnState = state.nGetInt32(&binding.ownState) == 0;
  // Growing the vector can throw, which would end the program in a noexcept method. The references
  // are taken only after the entry is stored, so a failure leaves none to give back.
  try {
    bindings.push_back(std::move(binding));
  } catch (...) {
    return false;
  }
  column->nAddReference();
  field->nAddReference();
  return true;
}

void CRepeater::LinkDescribedColumns() noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    auto* column = dynamic_cast<CPropertyColumn*>(pGetColumn(c));
    // Columns already bound are passed over, so a repeated call does not bind them twice or take
    // further references.
    if (!column || pBindingOf(column)) continue;
    column->LinkField();
    if (CField* field = column->pLinkedField()) bAddBinding(column, field, column->linkedProperty);
  }
}

CTableColumn* CRepeater::pCreateAttribute(CField* field, int32_t property, int32_t* index) noexcept {
  if (index) *index = -1;
  auto* column = dynamic_cast<CPropertyColumn*>(pAddColumn(AttributeName(field->pszGetName()), CPropertyColumn::kControlType));
  if (!column) return nullptr;
  column->linkedName = field->pszGetName();
  column->linkedProperty = property;
  column->LinkField();
  // Without a binding, pFindLinkedColumn could not find the column and the next request would
  // create another one, so it is deleted again.
  if (!bAddBinding(column, field, property)) {
    DeleteColumn(nColumnIndex(column));
    return nullptr;
  }
  // A value attribute of a repeater reading a source shows the field's item.
  if (property == kValueProperty) SetLinkedColumnBinding(field);
  const int32_t number = nColumnIndex(column);
  if (index) *index = number;
  if (!hWnd()) return column;
  CTypedValue current;
  // Existing rows get the state written only when it is zero or not a number. A non-zero state
  // leaves their cells empty, and the own state kept in the binding then stands in when such a row
  // is loaded.
  if ((property == kStateProperty || property == kShownProperty) && bGetPropertyThroughTable(field, property, &current) &&
      !bIsNonZeroNumber(current))
    for (int32_t row = 0; row < nGetRowCount(); ++row) bWriteCellText(number, row, CTableColumn::TextOf(current), false);
  ui::InvalidateRect(hWnd(), nullptr, false);
  return column;
}

// The add-row item shows its fields empty, in their own states.
void CRepeater::LoadRowIntoTemplate(int32_t row, int32_t filter) noexcept {
  const bool placeholder = bIsAddRowPlaceholder(row);
  if (!bHoldsItem(row)) return;
  // A load of states alone does nothing for the add-row item, and a full load (-1) is narrowed to
  // the values, so only emptied values reach the template.
  if (placeholder && filter != -1 && filter != int32_t(kValueProperty)) return;
  if (placeholder) filter = int32_t(kValueProperty);
  struct SEntry {
    int32_t column, property;
    CField* field;
    bool hasOwnState;
    int32_t ownState;
  };
  // The entries copy what they need from the bindings, so the setters called below run while no
  // pointer into that vector is held.
  std::vector<SEntry> entries;
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    const SAttributeBinding* binding = pBindingOf(pGetColumn(c));
    if (binding && binding->field && (filter == -1 || binding->property == filter))
      entries.push_back({c, binding->property, binding->field, binding->hasOwnState, binding->ownState});
  }
  // The sort must be stable: properties of equal rank keep their column order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SEntry& a, const SEntry& b) { return nLoadRank(a.property) < nLoadRank(b.property); });
  // Setting a field can report back to the repeater. While this guard is set, OnTemplateValueSet,
  // OnTemplateValueModified and OnRowChanged do not act on it, so a load neither writes back into
  // the row nor starts another load.
  loadingGuard = 1;
  for (const SEntry& entry : entries) {
    CTypedValue cell;
    if (placeholder) cell.SetString(u"");
    else GetCellValue(entry.column, row, &cell);
    // A row that does not say otherwise shows the field as the template does.
    if (entry.hasOwnState && CTableColumn::TextOf(cell).empty()) cell.SetInt32(entry.ownState);
    ConvertCellForProperty(entry.field, uint32_t(entry.property), cell);
    bSetPropertyThroughTable(entry.field, uint32_t(entry.property), &cell, nullptr);
  }
  loadingGuard = 0;
  ClearNotAvailable();
}

// Loads the two state properties and leaves the values alone, so a row can be judged for input
// without its values replacing those in the fields.
void CRepeater::LoadRowStates(int32_t row) noexcept {
  LoadRowIntoTemplate(row, kStateProperty);
  LoadRowIntoTemplate(row, kShownProperty);
}

void CRepeater::StoreTemplateValue(CField* field, int32_t column, int32_t row) noexcept {
  CTypedValue value;
  bGetPropertyThroughTable(field, kValueProperty, &value);
  ClearNotAvailable();
  // Writing the cell can lead to OnRowChanged, which would reload the template over the very field
  // being stored. The guard holds that reload back.
  storingGuard = 1;
  bSetCellValue(column, row, &value);
  storingGuard = 0;
}

void CRepeater::OnRowChanged(int32_t row, uint32_t flags) noexcept {
  CTable::OnRowChanged(row, flags);
  if (editing && (flags & kRowChangedRepaint) && row == nCaretRow() && !loadingGuard && !storingGuard)
    LoadRowIntoTemplate(row, -1);
}

// The attribute that keeps the field's value in the rows, made when none does.
int32_t CRepeater::nValueAttributeOf(CField* field) noexcept {
  // The index stays -1 when the attribute can be neither found nor made, so callers test for a
  // negative result before storing.
  int32_t index = -1;
  if (!pFindLinkedColumn(field, kValueProperty, &index)) pCreateAttribute(field, kValueProperty, &index);
  return index;
}

void CRepeater::OnTemplateValueSet(CField* field, uint32_t) noexcept {
  const int32_t row = nCaretRow();
  // Unlike OnTemplateValueModified, a value set this way makes no real row from the add-row item,
  // does not mark the repeater as modified and runs no event.
  if (row < 0 || loadingGuard || bIsAddRowPlaceholder(row)) return;
  const int32_t column = nValueAttributeOf(field);
  if (column < 0) return;
  StoreTemplateValue(field, column, row);
  if (hWnd()) {
    const ui::Rect item = GetItemRect(row);
    ui::InvalidateRect(hWnd(), &item, false);
  }
}

void CRepeater::OnTemplateValueModified(CField* field, uint32_t) noexcept {
  const int32_t row = nCaretRow();
  if (row < 0 || loadingGuard) return;
  // This must be read before the commit, which turns the item into a real row. With three rows the
  // add-row item is item 3, and after the commit 3 is the index of the new row.
  const bool fromPlaceholder = bIsAddRowPlaceholder(row);
  const int32_t column = nValueAttributeOf(field);
  if (column < 0) return;
  CTableHold hold(this);
  SetModified(true);
  if (fromPlaceholder && nCommitAddRowPlaceholder(row) != row) return;
  StoreTemplateValue(field, column, row);
  bRunEvent(kEventTemplateChanged);
  // The event can close the window or move the current row, so both are checked again before an
  // empty row is dropped.
  if (!bHasLiveWindow()) return;
  if (fromPlaceholder && nCaretRow() == row && editing) DropRowLeftEmpty(row);
}

bool CRepeater::bTakesInputByMode() noexcept { return nState == kActive && selectionMode >= 3 && selectionMode <= 5; }

// Row -1 judges the template as it stands. Any other row has its states loaded first and they
// remain in the template afterwards, so a caller that scans rows must load the edited row's states
// again.
bool CRepeater::bRowHasInputField(int32_t row, int32_t) noexcept {
  if (!bTakesInputByMode()) return false;
  if (row != -1) LoadRowStates(row);
  for (CField* field : CollectedTemplateFields())
    if (bActive(field) && bInputCapable(field)) return true;
  return false;
}

// Outside the input modes no state is loaded for the input test: the
// row's own are loaded here, not those of the row judged last.
bool CRepeater::bRowIsReadOnly(int32_t row) noexcept {
  if (bRowHasInputField(row, 3)) return false;
  if (row != -1 && !bTakesInputByMode()) LoadRowStates(row);
  // This test asks only for the focus, so a field of kind 8 that can take it keeps the row from
  // being read only, although it never counts as an input field.
  for (CField* field : CollectedTemplateFields())
    if (bActive(field) && field->bCanTakeFocus()) return false;
  return true;
}

// Only value attributes of input fields count, so text in other columns does not keep a row. If
// there are no such attributes, the row counts as empty.
bool CRepeater::bRowIsEmpty(int32_t row) noexcept {
  for (const SAttributeBinding& binding : bindings) {
    if (binding.property != int32_t(kValueProperty) || !binding.field || !bInputCapable(binding.field)) continue;
    const int32_t column = nColumnIndex(binding.column);
    if (column >= 0 && !CellText(column, row).empty()) return false;
  }
  return true;
}

std::u16string CRepeater::GetValueText(CField* field, const CTypedValue& value) noexcept {
  switch (field->nGetControlType()) {
    case CEdit::kControlType:
      if (auto* edit = dynamic_cast<CEdit*>(field)) {
        // FormatValue takes a pointer to a value it may change, so it is given a copy of the const
        // argument.
        CTypedValue shown(value);
        return edit->FormatValue(&shown, false);
      }
      break;
    case 5: return CTableColumn::TextOf(value) == u"1" ? u"X" : u" ";
    case 8: return {};
    case CComboBox::kControlType:
      if (auto* combo = dynamic_cast<CComboBox*>(field); combo && combo->pListPart()) {
        bool outOfRange = false;
        std::u16string text;
        // A value that matches no list row gives empty text, not the raw value. The raw text is
        // used only when the field has no list part to search.
        if (const int32_t row = combo->pListPart()->nFindRowOfValue(value, &outOfRange); row >= 0)
          combo->GetRowText(row, &text);
        return text;
      }
      break;
    default: break;
  }
  return CTableColumn::TextOf(value);
}

// The texts of the template fields that keep their value in the row, in
// the template's order, joined by tabs; flag 2 takes the shown fields
// alone as they show the value. Flag 1 turns rich text into plain text,
// flag 4 renders caption markup.
void CRepeater::GetTemplateRowText(int32_t row, uint32_t flags, std::u16string& text) noexcept {
  constexpr uint32_t kPlainRichText = 0x1;
  text.clear();
  bool first = true;
  std::u16string piece;
  for (CField* field : CollectedTemplateFields()) {
    int32_t column = -1;
    // A field without a value attribute adds neither text nor a tab, so the number of pieces can
    // be smaller than the number of template fields.
    if (!pFindLinkedColumn(field, kValueProperty, &column)) continue;
    if ((flags & kTextDisplay) && !field->bIsVisibleInPlane()) continue;
    CTypedValue cell;
    GetCellValue(column, row, &cell);
    piece = (flags & kTextDisplay) ? GetValueText(field, cell) : CTableColumn::TextOf(cell);
    if ((flags & kPlainRichText) && bIsRtf(piece.c_str())) piece = PlainTextFromRtf(piece);
    if ((flags & kTextRendered) && piece.find(kEscape) != std::u16string::npos)
      GetMarkupValueText(piece, piece, false, kMarkupRender);
    // The flag is needed because the first piece may itself be empty: the pieces "" and "b" must
    // give a tab followed by b, which a test for empty text would miss.
    if (!first) text += u'\t';
    text += piece;
    first = false;
  }
}

std::u16string CRepeater::RowsText(const std::vector<int32_t>& rows, uint32_t flags) noexcept {
  std::u16string all, line;
  for (size_t i = 0; i < rows.size(); ++i) {
    GetTemplateRowText(rows[i], flags, line);
    // The line break goes between rows and not after the last one. It depends on the position, so
    // a row with empty text still keeps its line.
    if (i) all += u"\r\n";
    all += line;
  }
  return all;
}

std::u16string CRepeater::GetSelectedRowsText(uint32_t flags) noexcept { return RowsText(SelectedRows(), flags); }

std::u16string CRepeater::GetAllRowsText(uint32_t flags) noexcept {
  // A negative count is raised to zero first, as the conversion to size_t would turn it into a
  // huge size.
  std::vector<int32_t> rows(size_t(std::max(nGetRowCount(), 0)));
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = int32_t(row);
  return RowsText(rows, flags);
}
