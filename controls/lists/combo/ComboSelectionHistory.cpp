// The combo's selection history: the rows chosen recently, shown by the
// list part as its history band (newest first), kept in the field's saved
// state under "ListeHistoriqueSelection" as their texts and found again by
// text when the window opens.
#include <algorithm>
#include <string>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/InputHistory.h"
#include "controls/lists/listbox/ListBox.h"

namespace {

constexpr char16_t kSelectionHistoryName[] = u"ListeHistoriqueSelection";
// A band of more than this many entries would crowd a tall drop-down.
constexpr int32_t kMostSelectionEntries = 8;

}  // namespace

bool CComboBox::bSelectionHistoryEnabled() noexcept {
  return pList && pList->columnsPerLine <= 1 && pszPopupWindow.empty() && bSelectionHistory;
}

// Two rows of the drop-down stay for the other rows: a drop-down of p rows
// keeps p - 2 entries (one at least, eight at most).
int32_t CComboBox::nSelectionHistoryLimit() noexcept {
  return std::clamp(pList->nRowsInHeight(nGetDropDownHeight()) - 2, 1, kMostSelectionEntries);
}

void CComboBox::AddToSelectionHistory() noexcept {
  if (!bSelectionHistoryEnabled() || nSelectedRow < 0 || pList->bFindInHistoryBand(nSelectedRow, nullptr)) return;
  if (nSelectedRow == 0 && pList->extraFirstRow) return;
  const int32_t row = nSelectedRow;
  while (int32_t(pList->HistoryBandRows().size()) >= nSelectionHistoryLimit())
    pList->RemoveFromHistoryBand(int32_t(pList->HistoryBandRows().size()) - 1);
  pList->AddToHistoryBand(row, 0);
  bSelectionHistoryChanged = 1;
  SaveSelectionHistory();
}

void CComboBox::SaveSelectionHistory() noexcept {
  if (!bSelectionHistoryEnabled() || !bSelectionHistoryChanged) return;
  std::vector<std::u16string> lines;
  for (int32_t row : pList->HistoryBandRows()) {
    std::u16string text;
    GetRowText(row, &text);
    if (!text.empty()) lines.push_back(text);
  }
  SaveGuardedState(kSelectionHistoryName, JoinedHistoryLines(lines));
}

// A line whose row is gone leaves the history, which is written again
// without it.
void CComboBox::LoadSelectionHistory() noexcept {
  if (!bSelectionHistoryEnabled() || !bIdentityMatches()) return;
  std::u16string saved;
  if (!bLoadState(GetStateKey().c_str(), kSelectionHistoryName, &saved)) return;
  const std::vector<std::u16string> lines = HistoryLines(saved);
  int32_t position = 0;
  for (const std::u16string& line : lines) {
    if (position >= kMostSelectionEntries) break;
    const int32_t row = nFindRowByText(line);
    if (row < 0 || pList->bFindInHistoryBand(row, nullptr)) {
      bSelectionHistoryChanged = 1;
      continue;
    }
    pList->AddToHistoryBand(row, position++);
  }
  // The band chose its rows in the list; the combo's own row stays.
  if (position == 0) return;
  if (nSelectedRow < 0) pList->ClearSelectionMarks();
  pList->SetCurrentAndSelect(nSelectedRow);
}
