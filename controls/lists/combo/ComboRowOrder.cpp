// The combo's rows put in place: a row inserted, moved or swapped with the
// selected row following its row, the keyed-rows mark, and the selection
// of the row holding a value.
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"

namespace {

// The embedded key section of a row text (ESC K value ESC K).
constexpr char16_t kKeyMark[] = {CListBox::kEscape, u'K', 0};
// Search flags: whole text; whole own text.
constexpr uint32_t kFindWhole = 1, kFindWholeOwn = 5;

bool bHasKey(const std::u16string& text) { return text.find(kKeyMark) != std::u16string::npos; }

std::u16string TextOf(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

}  // namespace

void CComboBox::NoteRowKey(const std::u16string& text) noexcept {
  if (bHasKey(text)) bRowsHaveKeys = 1;
}

void CComboBox::InsertRow(const std::u16string& text, int32_t position) noexcept {
  if (!pList) return;
  NoteRowKey(text);
  if (pList->nInsertRowText(text, position) < 0) return;
  if (!bIsEditOnly() && nSelectedRow >= position) ++nSelectedRow;
}

void CComboBox::MoveRow(int32_t from, int32_t to) noexcept {
  if (!pList || !pszPopupWindow.empty() || from == to) return;
  pList->MoveRow(from, to);
  CListBox::FollowMove(nSelectedRow, from, to);
}

void CComboBox::SwapRows(int32_t a, int32_t b) noexcept {
  if (!pList || !pszPopupWindow.empty() || a == b) return;
  pList->SwapRows(a, b);
  if (nSelectedRow == a) nSelectedRow = b;
  else if (nSelectedRow == b) nSelectedRow = a;
}

bool CComboBox::bSelectRowByValue(const CTypedValue& value) noexcept {
  if (value.bIsEmpty()) return false;
  if (bEditable) {
    SetValue(value);
    return true;
  }
  if (!pList) return true;
  ResetDisplayedRow();
  const bool keyed = pList->searchOption && bHasKey(TextOf(value));
  const int32_t row = nFindRow(value, keyed ? kFindWhole : kFindWholeOwn, 0);
  if (row >= 0) {
    pList->SetCurrentAndSelect(row);
    DisplaySelectedRow();
  } else if (pList->fillMode == CListBox::kFillByProgram) {
    SelectRow(nAddRow(TextOf(value), 0));
  } else {
    nSelectedRow = -1;
  }
  if (hWnd()) Invalidate(nullptr, 1);
  return true;
}
