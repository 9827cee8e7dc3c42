// The combo's automatic context menu: remember the value, sort the rows
// (a list of the program's rows that does not keep them sorted, without a
// popup window), and clear the input history of an editable combo.
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/InputHistory.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "platform/ui/Menu.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kRememberCaption = 4637, kSortCaption = 6526, kClearHistoryCaption = 4486;
constexpr uint16_t kNumberTypeFirst = 2, kNumberTypeLast = 9, kNumberTypeOther = 14;

bool bIsNumber(const CTypedValue& value) {
  const uint8_t type = value.nLowType();
  return (type >= kNumberTypeFirst && type <= kNumberTypeLast) || type == kNumberTypeOther;
}

}  // namespace

bool CComboBox::bSortFromMenu() noexcept {
  return pList && pList->nGetControlType() == CListBox::kControlType && pszPopupWindow.empty() &&
         bIsAutoFeatureEnabled(this, kCommandSort) && pList->fillMode == CListBox::kFillByProgram && !pList->sorted;
}

bool CComboBox::bHasAutoOptions() noexcept {
  return bRememberOptionOffered() || bSortFromMenu() || bInputHistoryEnabled();
}

void CComboBox::AddAutoOptions(ui::Hmenu menu) noexcept {
  if (bRememberOptionOffered())
    CAutoMenuOption::pAddOption(this, menu, kRememberCaption, kCommandRemember, true, 0, nRememberMode != 0);
  if (bSortFromMenu())
    CAutoMenuOption::pAddOption(this, menu, kSortCaption, kCommandSort,
                                pList->nGetRowCount() >= 2 && !pList->bRowsInOrder(), 0, false);
  if (!bInputHistoryEnabled()) return;
  ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
  CAutoMenuOption::pAddOption(this, menu, kClearHistoryCaption, kCommandClearHistory, !pszInputHistory.empty(), 0,
                              false);
}

bool CComboBox::bRunOwnMenuCommand(uint32_t command) noexcept {
  switch (command) {
    case kCommandRemember: ToggleRememberMode(); return true;
    case kCommandSort: SortRows(); return true;
    case kCommandClearHistory: ClearInputHistory(); return true;
    default: return false;
  }
}

// The rows sorted, the selection follows: the typed text, the selected
// row that moved with the sort, or the row of the value.
void CComboBox::SortRows() noexcept {
  if (!bSortFromMenu()) return;
  CTypedValue value;
  GetValue(&value);
  pList->Sort(CListBox::kSortAscending | CListBox::kSortRepaint, -1);
  if (bEditable) return SyncSelectionFromText();
  if ((!pList->bValueIsRowNumber() || !bRowValueIsText) && bIsNumber(value)) return DisplaySelectedRow();
  SetValue(value);
}

// Each history line takes its row with it.
void CComboBox::ClearInputHistory() noexcept {
  if (!bInputHistoryEnabled()) return;
  std::u16string lines = pszInputHistory;
  while (!lines.empty()) {
    const size_t end = lines.find(u'\n');
    const int32_t row = pList->nFindText(lines.substr(0, end), kFindStart, 0);
    if (row >= 0) DeleteRow(row);
    lines = end == std::u16string::npos ? std::u16string() : lines.substr(end + 1);
  }
  pszInputHistory.clear();
  bInputHistoryChanged = 1;
  SaveInputHistory();
}
