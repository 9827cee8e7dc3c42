// A table's saved position and selection: the first visible row, the
// sideways scroll and the selected rows, kept in the application's saved
// state under the field's key and put back when its window opens again.
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr char16_t kPositionName[] = u"PositionEtSelection";
constexpr char16_t kMarker[] = u"<POS & SEL KX>";
constexpr uint32_t kPositionMessage = 10240;

std::u16string Number(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool bIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A piece that begins with a digit, read as far as its digits go; false
// for any other piece or a number past the rows' range.
bool bReadNumber(const std::u16string& piece, int32_t* out) {
  if (piece.empty() || !bIsDigit(piece[0])) return false;
  int64_t value = 0;
  for (size_t i = 0; i < piece.size() && bIsDigit(piece[i]); ++i) {
    value = value * 10 + (piece[i] - u'0');
    if (value > INT32_MAX) return false;
  }
  *out = int32_t(value);
  return true;
}

std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::u16string::npos; start = end + separator.size())
    pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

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
  *text = std::u16string(kMarker) + u"\r\n" + Number(nFirstVisibleRow()) + u"," + Number(nHorizontalOffset()) +
          u"\r\n";
  const std::vector<int32_t>& selected = SelectedRows();
  for (size_t i = 0; i < selected.size(); ++i) *text += (i ? u"," : u"") + Number(selected[i]);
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

void CTable::RestoreState() noexcept { OnWindowInitialised(); }

bool CTable::bApplyPositionText(const std::u16string& text, CXError* error) noexcept {
  if (text.empty() || nGetRowCount() == 0) return true;
  const std::vector<std::u16string> lines = Split(text, u"\r\n");
  const std::vector<std::u16string> scroll = lines.size() >= 3 ? Split(lines[1], u",") : std::vector<std::u16string>{};
  int32_t first = 0, sideways = 0;
  if (lines.size() < 3 || lines[0] != kMarker || scroll.size() != 2 || !bReadNumber(scroll[0], &first) ||
      !bReadNumber(scroll[1], &sideways)) {
    RaiseControlsError(error, kErrBadSavedPosition, kPositionMessage);
    return false;
  }
  std::vector<int32_t> rows;
  for (const std::u16string& piece : Split(lines[2], u",")) {
    int32_t row = 0;
    if (!bReadNumber(piece, &row)) break;
    rows.push_back(row);
  }
  if (first >= nGetRowCount()) LoadRowsUpTo(first);
  if (first < nGetRowCount()) nSetFirstVisibleRow(first);
  if (bMultipleSelection()) ClearSelectionMarks();
  bool firstListed = true;
  for (int32_t row : rows) {
    if (row >= nGetRowCount()) LoadRowsUpTo(row);
    if (row >= nGetRowCount()) continue;
    if (firstListed) {
      nSelectRow(row);
      SetCurrentRow(row);
      firstListed = false;
    } else if (bMultipleSelection()) {
      AddToSelection(row);
    }
    if (!bMultipleSelection()) break;
  }
  SetHorizontalScrollOffset(sideways);
  if (hWnd()) Invalidate(nullptr, 0);
  return true;
}
