// The combo's saved state: the drop-down's size, and the input history of
// an editable combo: a text typed and left in the
// field that no row starts with becomes the first row and the newest line
// of the history (newest first, "\n" between lines); a text typed again
// moves to the top. The history is kept in the field's saved state under
// "ListeHistoriqueSaisie" and its rows come back when the window opens.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/InputHistory.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/focus/FocusChange.h"

namespace {

constexpr char16_t kInputHistoryName[] = u"ListeHistoriqueSaisie";
constexpr char16_t kDropSizeName[] = u"TailleDD";
constexpr char16_t kLineBreak = u'\n';
// The rows the input history keeps at most; older lines fall out.
constexpr int32_t kMaximumHistoryLines = 100;
constexpr int32_t kDropGeometryY = 32000, kDropGeometryWidth = 200, kDropGeometryHeight = 20000;

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

std::vector<std::u16string> HistoryLines(const std::u16string& history) noexcept {
  std::vector<std::u16string> lines;
  if (history.empty()) return lines;
  for (size_t start = 0;;) {
    const size_t end = history.find(kLineBreak, start);
    lines.push_back(history.substr(start, end == std::u16string::npos ? end : end - start));
    if (end == std::u16string::npos) return lines;
    start = end + 1;
  }
}

std::u16string JoinedHistoryLines(const std::vector<std::u16string>& lines) noexcept {
  std::u16string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += kLineBreak;
    joined += lines[i];
  }
  return joined;
}

int32_t nFindHistoryLine(const std::u16string& text, const std::vector<std::u16string>& lines) noexcept {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return int32_t(i);
  return -1;
}

void RemoveHistoryLine(std::vector<std::u16string>& lines, int32_t index) noexcept {
  if (index >= 0 && size_t(index) < lines.size()) lines.erase(lines.begin() + index);
}

void PrependHistoryLine(const std::u16string& text, std::vector<std::u16string>& lines) noexcept {
  if (nFindHistoryLine(text, lines) < 0) lines.insert(lines.begin(), text);
}

bool bAddTextToInputHistory(const std::u16string& text, CListBox& list, std::u16string& history) noexcept {
  if (list.nGetControlType() == control_types::kTable || text.empty()) return false;
  std::vector<std::u16string> lines = HistoryLines(history);
  const int32_t row = list.nFindText(text, CComboBox::kFindStart, 0);
  if (row < 0) {
    list.nInsertRowText(text, 0);
    const bool added = nFindHistoryLine(text, lines) < 0;
    PrependHistoryLine(text, lines);
    while (lines.size() > size_t(kMaximumHistoryLines)) {
      const int32_t oldest = list.nFindText(lines.back(), CComboBox::kFindStart, 1);
      if (oldest >= 0) list.bDeleteRow(oldest);
      lines.pop_back();
    }
    history = JoinedHistoryLines(lines);
    return added;
  }
  const int32_t line = nFindHistoryLine(text, lines);
  if (line < 0) return false;
  RemoveHistoryLine(lines, line);
  PrependHistoryLine(text, lines);
  history = JoinedHistoryLines(lines);
  list.bDeleteRow(row);
  list.nInsertRowText(text, 0);
  list.nSelectRow(0);
  return line > 0;
}

// A combo whose drop-down is a table takes no typed text as a row.
bool CComboBox::bInputHistoryEnabled() noexcept {
  return bEditable && nGetControlType() != control_types::kTableCombo && pszPopupWindow.empty() && pList &&
         pList->fillMode != CListBox::kFillBrowse && bInputHistory;
}

void CComboBox::SaveInputHistory() noexcept {
  if (bInputHistory && bEditable && bInputHistoryChanged) SaveGuardedState(kInputHistoryName, pszInputHistory);
}

void CComboBox::LoadInputHistory() noexcept {
  if (!bIdentityMatches()) return;
  std::u16string history;
  if (!bLoadState(GetStateKey().c_str(), kInputHistoryName, &history) || history.empty()) return;
  pszInputHistory = history;
  bInputHistoryChanged = 0;
  const std::vector<std::u16string> lines = HistoryLines(history);
  for (size_t i = 0; i < lines.size() && i < size_t(kMaximumHistoryLines); ++i)
    pList->nInsertRowText(lines[i], int32_t(i));
}

// A typed text that matches no row runs event 175 (when it has code); the
// field is not left when the event closed it or asked for the focus
// somewhere (the request stays pending). Then the typed text left in the
// field joins the input history and the selected row the selection
// history; each is written at once when it changed.
bool CComboBox::bOnLeave() noexcept {
  if (!CCompanionField::bOnLeave()) return false;
  if (!pList) return true;
  if (bEditable && bEditModified && bHasEventCode(kEventLeftUnlisted) && nFindRowForText(EditText()) < 0) {
    FocusRequest before;
    TakePendingFocusRequest(&before);
    nAddReference();
    bRunEvent(kEventLeftUnlisted);
    const bool alive = bHasLiveWindow();
    nReleaseReference();
    if (!alive || bHasPendingFocusRequest()) return false;
    PutPendingFocusRequest(before);
  }
  bEditModified = 0;
  AddToSelectionHistory();
  if (!bInputHistoryEnabled()) return true;
  // A new line and a line moved to the top are both written.
  if (bAddTextToInputHistory(EditText(), *pList, pszInputHistory)) {
    bInputHistoryChanged = 1;
    SaveInputHistory();
  }
  return true;
}

// A saved "width,height" of two numbers above 0 becomes the drop-down's
// size; anything else is ignored.
void CComboBox::SaveDropSize(uint32_t flags) noexcept {
  if (!bRememberDropSize || !bKeepDropSize || !hWnd() || (flags & 1) || !bDropSizeChanged || !pList) return;
  SaveGuardedState(kDropSizeName, Ascii(std::to_string(pList->nWidth) + "," + std::to_string(pList->nHeight)));
}

// A history changed without being written (the rows all deleted, a saved
// row gone) is written as the window closes.
void CComboBox::SaveClosingState(uint32_t flags) noexcept {
  SaveDropSize(flags);
  CCompanionField::SaveClosingState(flags);
  if (bInputHistoryEnabled()) SaveInputHistory();
  if (bSelectionHistoryEnabled()) SaveSelectionHistory();
}

void CComboBox::LoadDropSize() noexcept {
  if (!bRememberDropSize || !bKeepDropSize || !bIdentityMatches()) return;
  std::u16string saved;
  if (!bLoadState(GetStateKey().c_str(), kDropSizeName, &saved)) return;
  const size_t comma = saved.find(u',');
  if (comma == std::u16string::npos) return;
  const std::string width(saved.begin(), saved.begin() + ptrdiff_t(comma));
  const std::string height(saved.begin() + ptrdiff_t(comma) + 1, saved.end());
  const long w = std::strtol(width.c_str(), nullptr, 10), h = std::strtol(height.c_str(), nullptr, 10);
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return;
  bDropSizeSet = 1;
  nDropWidth = int32_t(w);
  nDropHeight = int32_t(h);
}

void CComboBox::LoadState() noexcept {
  if (bInputHistoryEnabled()) LoadInputHistory();
  if (bSelectionHistoryEnabled()) LoadSelectionHistory();
}

void CComboBox::RestoreState() noexcept {
  LoadOptions();
  LoadState();
  LoadDropSize();
}

// The drop-down's geometry counts in the checksum when its size is kept.
std::u16string CComboBox::GetChecksumText() noexcept {
  const std::u16string base = CCompanionField::GetChecksumText();
  if (!bRememberDropSize || !pList) return base;
  const std::string digits(base.begin(), base.end());
  const uint32_t total = uint32_t(std::strtol(digits.c_str(), nullptr, 10)) + uint32_t(kDropGeometryY) * uint32_t(nDescY) + uint32_t(nDescX) +
                         uint32_t(kDropGeometryWidth) * uint32_t(pList->nDescWidth) +
                         uint32_t(kDropGeometryHeight) * uint32_t(pList->nDescHeight);
  return Ascii(std::to_string(int32_t(total)));
}
