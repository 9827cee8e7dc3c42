// The list box's own properties and the fill mode.
#include <algorithm>

#include "common/charsets/NumberText.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

// Puts a CR before each LF that lacks one: "a\nb\r\nc" becomes "a\r\nb\r\nc". Existing pairs and a
// lone CR stay as they are.
std::u16string WithCrLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The test for i == 0 comes first, so a leading LF does not read before the text.
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
    out += text[i];
  }
  return out;
}

}  // namespace

ILanguageObject* CListBox::GetProperty27(CTypedValue* out) noexcept {
  out->SetBoolean(nGetRowCount() == 0);
  return this;
}

ILanguageObject* CListBox::SetProperty40(CTypedValue* value) noexcept {
  // Stored without a range check: the painter centres for 1, aligns right for 2 and takes any
  // other value as left.
  rowHorizontalAlignment = IntOf(value);
  Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty40(CTypedValue* out) noexcept {
  out->SetInt32(rowHorizontalAlignment);
  return this;
}

ILanguageObject* CListBox::SetProperty41(CTypedValue* value) noexcept {
  // The painter takes 0 as top, 2 as bottom and any other value as centred.
  rowVerticalAlignment = IntOf(value);
  Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CListBox::GetProperty41(CTypedValue* out) noexcept {
  out->SetInt32(rowVerticalAlignment);
  return this;
}

// A yes/no view of the fill mode. False asks for kFillBrowse, which nTakenFillMode may turn into
// kFillMemory; the getter answers false for every mode but kFillByProgram.
ILanguageObject* CListBox::SetProperty58(CTypedValue* value) noexcept {
  SetFillMode(BoolOf(value) ? kFillByProgram : kFillBrowse);
  RowsChanged();
  return this;
}

ILanguageObject* CListBox::GetProperty58(CTypedValue* out) noexcept {
  out->SetBoolean(fillMode == kFillByProgram);
  return this;
}

ILanguageObject* CListBox::SetProperty66(CTypedValue* value) noexcept {
  initialRowsText = TextOf(value);
  // Without a window the text is just kept; with one the rows are filled from it at once.
  if (hWnd()) FillFromText(initialRowsText);
  return this;
}

ILanguageObject* CListBox::GetProperty66(CTypedValue* out) noexcept {
  out->SetString(WithCrLf(initialRowsText).c_str());
  return this;
}

ILanguageObject* CListBox::SetProperty68(CTypedValue* value) noexcept {
  const bool on = BoolOf(value);
  // Sorts on the change from off to on. Setting it on again does not sort again, and switching it
  // off leaves the rows in their present order.
  if (on && !sorted) Sort(kSortAscending | kSortRepaint, -1);
  sorted = on;
  return this;
}

ILanguageObject* CListBox::GetProperty68(CTypedValue* out) noexcept {
  out->SetBoolean(sorted != 0);
  return this;
}

// A height of 0 or less is refused with an error and the height kept;
// the appearance keeps it for 96 dots per inch.
ILanguageObject* CListBox::SetProperty81(CTypedValue* value) noexcept {
  constexpr int32_t kBaseDpi = 96;
  const int32_t height = IntOf(value);
  if (height <= 0) {
    SetPendingError(kErrBadItemBreadth, height);
    return this;
  }
  // Converts from screen dots: at 144 dots per inch a height of 30 is kept as 30 * 96 / 144 = 20.
  SetAppearanceRowHeight(nMulDiv(height, kBaseDpi, nScreenDpi()));
  ResetDisplay();
  ShowPropertyChange(81);
  return this;
}

ILanguageObject* CListBox::GetProperty81(CTypedValue* out) noexcept {
  out->SetInt32(nGetDefaultRowHeight());
  return this;
}

ILanguageObject* CListBox::SetProperty104(CTypedValue* value) noexcept {
  SetColumnsPerLine(IntOf(value));
  return this;
}

ILanguageObject* CListBox::GetProperty104(CTypedValue* out) noexcept {
  out->SetInt32(columnsPerLine);
  return this;
}

// Changes the count of a list that already has several columns; a single-column list stays so and
// answers false. With 3 columns, a count of 1 or 3 changes nothing and answers true, while 4 is
// stored. Without a window the new count is stored too, but the answer is false.
bool CListBox::SetColumnsPerLine(int32_t count) noexcept {
  if (columnsPerLine <= 1) return false;
  if (count <= 1 || count == columnsPerLine) return true;
  columnsPerLine = count;
  if (!hWnd()) return false;
  nRecomputeVisibleRows();
  UpdateScrollBars();
  ui::InvalidateRect(hWnd(), nullptr, false);
  return true;
}

ILanguageObject* CListBox::SetProperty154(CTypedValue* value) noexcept {
  // Stored before the sort, which gets -1 and therefore uses these new options. An unsorted list
  // keeps its order until its next sort.
  sortOptions = IntOf(value);
  if (sorted) Sort(kSortAscending | kSortRepaint, -1);
  return this;
}

ILanguageObject* CListBox::GetProperty154(CTypedValue* out) noexcept {
  out->SetInt32(sortOptions);
  return this;
}

ILanguageObject* CListBox::SetProperty156(CTypedValue* value) noexcept {
  const bool on = BoolOf(value);
  // Several selected rows give way to the current row before the flag is cleared, while the list
  // still counts as one with multiple selection.
  if (!on && bMultipleSelection() && selection_.size() > 1) {
    nSelectRow(nGetCurrentRow());
  }
  multipleSelection = on;
  return this;
}

ILanguageObject* CListBox::GetProperty156(CTypedValue* out) noexcept {
  out->SetBoolean(multipleSelection != 0);
  return this;
}

ILanguageObject* CListBox::SetProperty164(CTypedValue* value) noexcept {
  // Fills at once, with or without a window, unlike property 66.
  FillFromText(TextOf(value));
  ShowPropertyChange(164);
  return this;
}

ILanguageObject* CListBox::GetProperty164(CTypedValue* out) noexcept {
  out->SetString(GetAllRowsText(kTextStored).c_str());
  return this;
}

ILanguageObject* CListBox::SetProperty174(CTypedValue* value) noexcept {
  const int32_t mode = IntOf(value);
  // A mode outside this range is ignored without an error.
  if (mode >= kFillByProgram && mode <= kFillVariable) SetFillMode(mode);
  return this;
}

ILanguageObject* CListBox::GetProperty174(CTypedValue* out) noexcept {
  out->SetInt32(nGetFillMode());
  return this;
}

ILanguageObject* CListBox::SetProperty65(CTypedValue* value) noexcept {
  // The base class takes the whole value first; this class then picks out its own bit.
  CCompanionField::SetProperty65(value);
  liveThumbTracking = (IntOf(value) & kLiveThumbTrackingBit) ? 1 : 0;
  return this;
}

ILanguageObject* CListBox::GetProperty65(CTypedValue* out) noexcept {
  CCompanionField::GetProperty65(out);
  // Set after the base class has written its value, which could otherwise replace this bit.
  SetBitOf(out, kLiveThumbTrackingBit, liveThumbTracking != 0);
  return this;
}

// Kinds without the list's row styles keep the field's own write.
ILanguageObject* CListBox::SetProperty149(CTypedValue* value) noexcept {
  if (!rowStyles_) return CCompanionField::SetProperty149(value);
  // A negative margin is kept as 0.
  rowStyles_->SetMargin(std::max(IntOf(value), 0));
  if (hWnd()) Invalidate(nullptr, 0);
  return this;
}

ILanguageObject* CListBox::SetProperty199(CTypedValue* value) noexcept {
  fingerDrag = BoolOf(value);
  return this;
}

ILanguageObject* CListBox::GetProperty199(CTypedValue* out) noexcept {
  out->SetBoolean(fingerDrag != 0);
  return this;
}

// Gives the mode the list will really hold: browsing becomes kFillMemory for a list that loads its
// browsed rows, and other modes pass unchanged.
int32_t CListBox::nTakenFillMode(int32_t mode) noexcept {
  return mode == kFillBrowse && bLoadsBrowsedRows() ? kFillMemory : mode;
}

void CListBox::TakeFillMode(int32_t mode) noexcept {
  fillMode = nTakenFillMode(mode);
  // Remembers that the mode was replaced: kFillBrowse held as kFillMemory sets this, while
  // kFillMemory asked for directly clears it, though fillMode is the same in both cases.
  browseDescribed_ = fillMode != mode;
}

void CListBox::SetFillMode(int32_t mode) noexcept {
  // When the mode held would not change, the rows and the selection stay and just browseDescribed_
  // is brought up to date.
  if (nTakenFillMode(mode) == fillMode) return TakeFillMode(mode);
  // Marks and current row refer to the old rows, so they go before those are freed.
  ClearSelectionMarks();
  SetCurrentRow(-1);
  // Tests the mode being left, so it must run before TakeFillMode overwrites fillMode.
  if (fillMode == kFillMemory) FreeAllRows(false, false);
  TakeFillMode(mode);
  ScrollToTop();
  // This tests the mode asked for, not the one held: every mode except kFillByProgram starts with
  // its content reset.
  if (mode != kFillByProgram) content_.ResetContent();
  RowsChanged();
}
