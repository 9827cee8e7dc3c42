// The properties the table answers in its own way: its menu name, which
// shows or hides the header's menu button (6), its column counts (17,
// 104), its state (22), whether its current row is modified (24), its columns' bindings (50), its orientation (60), the text lines
// of a row (111), the character set its editors share (121), multiple
// selection (156), the rows' appearance number and text (149, 171) and the
// fixed header height (261); the list box's properties 40, 46, 66 and 68 have no meaning for
// a table.
#include <algorithm>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/content/ListSource.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr char16_t kBindingSeparator = u'|';

// The selection modes that take a multiple selection, and their single
// counterparts.
int32_t nModeWithMultiple(int32_t mode, bool multiple) {
  if (mode == 1 || mode == 2) return multiple ? 2 : 1;
  if (mode == 3 || mode == 4) return multiple ? 4 : 3;
  return mode;
}

}  // namespace

ILanguageObject* CTable::GetProperty24(CTypedValue* out) noexcept {
  out->SetBoolean(bCurrentRowModified());
  return this;
}

bool CTable::bCurrentRowModified() noexcept {
  const int32_t row = nCaretRow();
  if (bIsAddRowPlaceholder(row)) return true;
  if (fillMode == kFillByProgram) return bIsModified();
  if (row < 0 || row >= nDisplayedRowCount()) return false;
  if (bIsRowBeingAdded(row)) return true;
  const CListRow* record = fillMode == kFillMemory ? pGetRowRecord(row) : nullptr;
  return record && record->position == listsource::kNoPosition;
}

ILanguageObject* CTable::GetProperty17(CTypedValue* out) noexcept {
  out->SetInt32(columnCount);
  return this;
}

// One binding a column in creation order, "|" between them; the columns
// past the text's parts are unbound. The sort column follows the browse
// key among the new bindings and a bound table reads its rows again.
ILanguageObject* CTable::SetProperty50(CTypedValue* value) noexcept {
  const std::u16string text = TextOf(value);
  std::vector<SColumnItem> items;
  for (size_t start = 0; start != std::u16string::npos && int32_t(items.size()) < columnCount;) {
    const size_t end = text.find(kBindingSeparator, start);
    items.push_back({text.substr(start, end == std::u16string::npos ? end : end - start), 1});
    start = end == std::u16string::npos ? end : end + 1;
  }
  BindColumnsToItems(items);
  const int32_t former = sortColumn;
  sortColumn = browseItem.empty() ? -1 : nColumnOfItem(browseItem);
  if (!bHasLiveWindow()) return this;
  if (former != sortColumn) InvalidateHeader();
  if (fillMode != kFillByProgram) RefreshFromDataSource(0, nullptr, nullptr);
  return this;
}

ILanguageObject* CTable::GetProperty50(CTypedValue* out) noexcept {
  std::u16string text;
  for (int32_t c = 0; c < columnCount; ++c) {
    if (c) text += kBindingSeparator;
    text += pGetColumn(c)->boundItem;
  }
  out->SetString(text.c_str());
  return this;
}

// A row in edit whose cells can no longer be edited in the new state
// keeps what was typed and leaves the edit.
ILanguageObject* CTable::SetProperty22(CTypedValue* value) noexcept {
  const int32_t before = nState;
  if (IntOf(value) == kStateNoSelection) {
    CTypedValue readOnly;
    readOnly.SetInt32(kReadOnly);
    CListBox::SetProperty22(&readOnly);
    nState = kStateNoSelection;
  } else {
    CListBox::SetProperty22(value);
  }
  if (nState == before || !bHasLiveWindow()) return this;
  if (editing && !bCanEdit(kByKey)) {
    if (CField* editor = pEditorOf(editColumn); editor && bEditorModified(editColumn))
      WriteEditorToCell(editor, editColumn, nCaretRow());
    EndEdit();
  }
  Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CTable::SetProperty60(CTypedValue* value) noexcept {
  const bool vertical = IntOf(value) != 0;
  if (vertical == !horizontal) return this;
  SwitchOrientation(vertical);
  return this;
}

ILanguageObject* CTable::GetProperty60(CTypedValue* out) noexcept {
  out->SetInt32(horizontal ? 0 : 1);
  return this;
}

void CTable::SwitchOrientation(bool vertical) noexcept {
  horizontal = vertical ? 0 : 1;
  ResizeTo(nHeight, nWidth);
  UpdateHeaderRect();
  if (!bHasLiveWindow()) return;
  PlaceEditors(false);
  UpdateScrollBars();
  Invalidate(nullptr, 0);
}

ILanguageObject* CTable::SetProperty104(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }

ILanguageObject* CTable::GetProperty104(CTypedValue* out) noexcept {
  out->SetInt32(nCountStoredColumns());
  return this;
}

ILanguageObject* CTable::SetProperty111(CTypedValue* value) noexcept {
  rowLineCount = IntOf(value);
  return this;
}

ILanguageObject* CTable::GetProperty111(CTypedValue* out) noexcept {
  out->SetInt32(rowLineCount);
  return this;
}

ILanguageObject* CTable::SetProperty156(CTypedValue* value) noexcept {
  const bool multiple = BoolOf(value);
  CListBox::SetProperty156(value);
  if (selectionOverride) return this;
  selectionMode = nModeWithMultiple(selectionMode, multiple);
  storedSelectionMode = nModeWithMultiple(storedSelectionMode, multiple);
  return this;
}

ILanguageObject* CTable::GetProperty156(CTypedValue* out) noexcept {
  out->SetBoolean(!selectionOverride && (storedSelectionMode == 2 || storedSelectionMode == 4));
  return this;
}

ILanguageObject* CTable::SetProperty261(CTypedValue* value) noexcept {
  fixedHeaderHeight = std::max(IntOf(value), 0);
  UpdateHeaderHeight();
  return this;
}

ILanguageObject* CTable::GetProperty261(CTypedValue* out) noexcept {
  out->SetInt32(headerHeight);
  return this;
}

// The fixed height is given for a display of 96 dots per inch; a change
// lays the rows out again under the header.
void CTable::UpdateHeaderHeight() noexcept {
  const int32_t old = headerHeight;
  if (fixedHeaderHeight >= 0) headerHeight = nScaleForDisplay(fixedHeaderHeight);
  UpdateHeaderRect();
  if (headerHeight != old) RelayoutIfShown();
}

// The header's menu button comes or goes with the table's menu name.
ILanguageObject* CTable::SetProperty6(CTypedValue* value) noexcept {
  const bool shown = bMenuButtonShown();
  CListBox::SetProperty6(value);
  if (bMenuButtonShown() != shown && bHasLiveWindow()) Invalidate(nullptr, 0);
  return this;
}

// The character set goes to the table's fonts and to every column's editor.
ILanguageObject* CTable::SetProperty121(CTypedValue* value) noexcept {
  CListBox::SetProperty121(value);
  for (CTableColumn* column : columns)
    if (CField* editor = column ? column->pCell() : nullptr) {
      CTypedValue copy(*value);
      editor->SetProperty121(&copy);
    }
  return this;
}

ILanguageObject* CTable::SetProperty40(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::GetProperty40(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::SetProperty41(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::GetProperty41(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::GetProperty46(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::SetProperty66(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::GetProperty66(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::SetProperty68(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CTable::GetProperty68(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }

// Bit 0x1000 of the tab word is the re-read-record option.
ILanguageObject* CTable::SetProperty65(CTypedValue* value) noexcept {
  CListBox::SetProperty65(value);
  rereadRecord = (IntOf(value) & kRereadRecordBit) ? 1 : 0;
  return this;
}

ILanguageObject* CTable::GetProperty65(CTypedValue* out) noexcept {
  CListBox::GetProperty65(out);
  SetBitOf(out, int32_t(kRereadRecordBit), rereadRecord != 0);
  return this;
}

ILanguageObject* CTable::SetProperty38(CTypedValue* value) noexcept {
  associatedObjectName = TextOf(value);
  return this;
}

ILanguageObject* CTable::GetProperty38(CTypedValue* out) noexcept {
  out->SetString(ReadAssociatedObjectName().c_str());
  return this;
}

// A built window that holds no object of the name answers no name.
std::u16string CTable::ReadAssociatedObjectName() noexcept {
  if (associatedObjectName.empty() || bWindowBeingBuilt()) return associatedObjectName;
  auto* window = dynamic_cast<CWindow*>(pWindow);
  return window->pFindField(associatedObjectName.c_str()) ? associatedObjectName : std::u16string();
}

ILanguageObject* CTable::SetProperty149(CTypedValue* value) noexcept {
  Appearance().rowsNumber = std::max(IntOf(value), 0);
  if (bHasLiveWindow()) Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CTable::GetProperty149(CTypedValue* out) noexcept {
  out->SetInt32(Appearance().rowsNumber);
  return this;
}

ILanguageObject* CTable::SetProperty171(CTypedValue* value) noexcept {
  Appearance().rowsText = TextOf(value);
  if (bHasLiveWindow()) Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CTable::GetProperty171(CTypedValue* out) noexcept {
  out->SetString(Appearance().rowsText.c_str());
  return this;
}
