// A table's saved position and selection: the first visible row, the
// sideways scroll and the selected rows, kept in the application's saved
// state under the field's key and put back when its window opens again.
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/edit/Edit.h"
#include "controls/tables/savedstate/TablePositionText.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr char16_t kPositionName[] = u"PositionEtSelection";
constexpr uint32_t kPositionMessage = 10240;

}  // namespace

// The drop-down list of a combo keeps its state under the combo's.
std::u16string CTable::GetPersistenceName() noexcept {
  if (!owningCombo) return GetStateKey();
  const std::u16string combo = owningCombo->GetStateKey();
  return combo.empty() ? combo : combo + u"\\DDTable";
}

bool CTable::BuildPositionText(std::u16string* text) noexcept {
  lastSavedState.clear();
  if (nGetRowCount() == 0) return false;
  TablePositionText record;
  record.firstRow = nFirstVisibleRow();
  record.secondPosition = nHorizontalOffset();
  record.rows = SelectedRows();
  TablePositionText::Format(record, text);
  lastSavedState = *text;
  return true;
}

void CTable::SavePositionAndSelection() noexcept {
  if (!saveState || !pWindow) return;
  std::u16string text;
  const std::u16string key = GetPersistenceName();
  if (!key.empty() && BuildPositionText(&text)) SaveState(key.c_str(), kPositionName, text.c_str());
}

void CTable::RestorePositionAndSelection() noexcept {
  if (!saveState || !pWindow) return;
  std::u16string text;
  const std::u16string key = GetPersistenceName();
  if (!key.empty() && bLoadState(key.c_str(), kPositionName, &text)) bApplyPositionText(text, nullptr);
}

// The window runs it for each field once it is built, before its opened
// event. A table bound to data it could not reach has no selection and
// nothing to restore.
void CTable::OnWindowInitialised() noexcept {
  if (!hWnd()) return;
  selectionOverride = 0;
  if ((fillMode == kFillBrowse || fillMode == kFillMemory) && !Content().bBound()) {
    selectionOverride = 1;
    return;
  }
  RestorePositionAndSelection();
}

void CTable::RestoreState() noexcept {
  RestoreTableState();
  OnWindowInitialised();
}

CEdit* CTable::pHistoryEditorOf(int32_t column) const noexcept { return dynamic_cast<CEdit*>(pEditorOf(column)); }

void CTable::SaveTableState(uint32_t flags) noexcept {
  CListBox::SaveClosingState(flags);
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (CEdit* editor = pHistoryEditorOf(c)) editor->SaveHistory();
}

void CTable::RestoreTableState() noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (CEdit* editor = pHistoryEditorOf(c)) editor->LoadHistory();
}

bool CTable::bApplyPositionText(const std::u16string& text, CXError* error) noexcept {
  if (text.empty() || nGetRowCount() == 0) return true;
  TablePositionText record;
  if (!TablePositionText::Parse(record, text)) {
    RaiseControlsError(error, kErrBadSavedPosition, kPositionMessage);
    return false;
  }
  if (record.firstRow >= nGetRowCount()) LoadRowsUpTo(record.firstRow);
  if (record.firstRow < nGetRowCount()) nSetFirstVisibleRow(record.firstRow);
  TablePositionText::ApplySelection(record, *this);
  SetHorizontalScrollOffset(record.secondPosition);
  if (hWnd()) Invalidate(nullptr, 0);
  return true;
}
