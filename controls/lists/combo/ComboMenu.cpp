// The combo's automatic context menu: remember the value (for an editable
// combo in a sub-menu with the switch of its input history), sort the rows
// (a list of the program's rows that does not keep them sorted, without a
// popup window), clear the input history of an editable combo and the
// selection history.
#include <cstdlib>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/InputHistory.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "platform/ui/Menu.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kRememberCaption = 4637, kSortCaption = 6526, kClearHistoryCaption = 4486,
                   kSettingsCaption = 4638, kHistorySwitchCaption = 4640, kClearSelectionHistoryCaption = 4493;
constexpr char16_t kHistorySwitchName[] = u"MemoriserHistoriqueSaisie";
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

// A combo in a table's cells leaves the menu to the table.
bool CComboBox::bInTable() noexcept {
  const uint32_t container = pContainerField ? pContainerField->nGetControlType() : 0;
  return container == control_types::kTable || container == control_types::kHierarchicalTable;
}

bool CComboBox::bHasAutoOptions() noexcept {
  if (bInTable()) return false;
  return bRememberOptionOffered() || bSortFromMenu() || bInputHistoryEnabled() || bSelectionHistoryEnabled() ||
         (bEditable && hWnd());
}

// The sub-menu of an editable combo's settings: remember the value, keep
// an input history.
void CComboBox::AddSettingsMenu(ui::Hmenu menu) noexcept {
  const ui::Hmenu settings = ui::CreatePopupMenu();
  if (!settings) return;
  if (bRememberOptionOffered())
    CAutoMenuOption::pAddOption(this, settings, kRememberCaption, kCommandRemember, true, 0, nRememberMode != 0);
  if (hWnd() && !bInTable())
    CAutoMenuOption::pAddOption(this, settings, kHistorySwitchCaption, kCommandHistorySwitch, true, 0,
                                bInputHistory != 0);
  char16_t* caption = nullptr;
  bLoadComponentString(kSettingsCaption, &caption);
  if (!ui::AppendMenuItem(menu, ui::MF_POPUP, settings, caption ? caption : u"")) ui::DestroyMenu(settings);
  HStrFree(&caption);
}

void CComboBox::AddAutoOptions(ui::Hmenu menu) noexcept {
  if (bEditable) AddSettingsMenu(menu);
  else if (bRememberOptionOffered())
    CAutoMenuOption::pAddOption(this, menu, kRememberCaption, kCommandRemember, true, 0, nRememberMode != 0);
  if (bSortFromMenu())
    CAutoMenuOption::pAddOption(this, menu, kSortCaption, kCommandSort,
                                pList->nGetRowCount() >= 2 && !pList->bRowsInOrder(), 0, false);
  if (bInputHistoryEnabled()) {
    ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
    CAutoMenuOption::pAddOption(this, menu, kClearHistoryCaption, kCommandClearHistory, !pszInputHistory.empty(), 0,
                                false);
  }
  if (bSelectionHistoryEnabled())
    CAutoMenuOption::pAddOption(this, menu, kClearSelectionHistoryCaption, kCommandClearSelectionHistory,
                                !pList->HistoryBandRows().empty(), 0, false);
}

bool CComboBox::bOnContextCommand(uint32_t command) noexcept {
  switch (command) {
    case kCommandRemember: ToggleRememberMode(); return true;
    case kCommandSort: SortRows(); return true;
    case kCommandClearHistory: ClearInputHistory(); return true;
    case kCommandHistorySwitch: SwitchInputHistory(); return true;
    case kCommandClearSelectionHistory:
      if (pList) pList->ClearHistoryBand();
      bSelectionHistoryChanged = 1;
      SaveSelectionHistory();
      return true;
    default: return false;
  }
}

// The rows sorted, the selection follows: the typed text, the selected
// row that moved with the sort, or the row of the value.
void CComboBox::SortRows() noexcept {
  if (!bSortFromMenu()) return;
  CTypedValue value;
  GetValue(&value);
  pList->Sort(CListBox::kSortAscending | CListBox::kSortRepaint | CListBox::kSortOwnerKeepsDisplay, -1);
  if (bEditable) return SyncSelectionFromText();
  if ((!pList->bValueIsRowNumber() || !bRowValueIsText) && bIsNumber(value)) return DisplaySelectedRow();
  SetValue(value);
}

// The switch is kept in the saved state whatever the field's identity,
// and the window lists the field among those with remembered settings.
void CComboBox::SwitchInputHistory() noexcept {
  bInputHistory = bInputHistory ? 0 : 1;
  if (!hWnd()) return;
  SaveStateInt(GetStateKey().c_str(), kHistorySwitchName, bInputHistory);
  if (pWindow) pWindow->RememberField(this);
}

void CComboBox::LoadOptions() noexcept {
  std::u16string saved;
  if (!bLoadState(GetStateKey().c_str(), kHistorySwitchName, &saved)) return;
  const std::string digits(saved.begin(), saved.end());
  bInputHistory = std::strtol(digits.c_str(), nullptr, 10) != 0 ? 1 : 0;
}

// Each history line takes its row with it.
void CComboBox::ClearInputHistory() noexcept {
  if (!bInputHistoryEnabled()) return;
  for (const std::u16string& line : HistoryLines(pszInputHistory)) {
    if (line.empty()) continue;
    const int32_t row = nFindRowByText(line);
    if (row >= 0) DeleteRow(row);
  }
  pszInputHistory.clear();
  bInputHistoryChanged = 1;
  SaveInputHistory();
  SaveSelectionHistory();
}
