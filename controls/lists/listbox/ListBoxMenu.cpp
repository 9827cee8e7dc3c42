// The list box's automatic context menu (remember the value, sort) and the
// sort of its own rows.
#include <algorithm>

#include "common/values/TypeCodes.h"
#include "controls/lists/combo/ComboListOwner.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/SortValues.h"
#include "controls/objectmodel/containers/SortByIndex.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kRememberCaption = 4637, kSortCaption = 6526;

// Negating swaps the order and leaves equal rows at 0, so both directions share one comparison.
int32_t CompareDescending(void* values, int32_t i, int32_t j) { return -CompareValueRows(values, i, j); }

}  // namespace

// A drop-down list and a list held by another field leave the menu to
// their owner.
bool CListBox::bHasContextMenuItems() noexcept {
  if (owningCombo || pContainerField) return false;
  for (uint32_t command : {kCommandRemember, kCommandSort, kCommandCopySelected})
    if (bIsAutoFeatureEnabled(this, command)) return true;
  return false;
}

void CListBox::AddContextMenuItems(ui::Hmenu menu) noexcept {
  if (bRememberOptionOffered())
    CAutoMenuOption::pAddOption(this, menu, kRememberCaption, kCommandRemember, true, 0, nRememberMode != 0);
  // The sort option is added whenever the command is available. The condition passed with it holds
  // for two or more rows that bRowsInOrder does not find in order, so a list of 0 or 1 rows passes
  // false.
  if (bSortCommandAvailable())
    CAutoMenuOption::pAddOption(this, menu, kSortCaption, kCommandSort, nGetRowCount() >= 2 && !bRowsInOrder(), 0,
                                false);
}

bool CListBox::OnContextCommand(uint32_t command, int32_t) noexcept {
  // A combo's list hands over every command and its answer; the cases below serve lists without an
  // owning combo.
  if (owningCombo) return owningCombo->bRunCommand(command);
  switch (command) {
    case kCommandCopySelected: CopySelectedRows(); return true;
    case kCommandCopyAll: CopyAllRows(); return true;
    case kCommandRemember: ToggleRememberMode(); return true;
    case kCommandSort:
      // Availability is tested again here, as the command need not come from the menu just built.
      // When the sort is not available the command still counts as handled.
      if (bSortCommandAvailable()) Sort(kSortAscending | kSortRepaint, -1);
      return true;
    default: return false;
  }
}

bool CListBox::bSortCommandAvailable() noexcept {
  return bIsAutoFeatureEnabled(this, kCommandSort) && fillMode == kFillByProgram && !sorted;
}

// Only a plain list box tells; the other kinds always offer the sort.
bool CListBox::bRowsInOrder() noexcept {
  // False here means "not known to be in order", which keeps the sort on offer.
  if (nGetControlType() != kControlType || bMultipleSelection() || bBrowsing()) return false;
  // Comparing neighbours is enough; equal ones count as ordered, and the first descending pair
  // ends the walk.
  for (int32_t row = 1; row < nGetRowCount(); ++row)
    if (nCompareRows(row - 1, row) > 0) return false;
  return true;
}

// Sorts by a separate array of the row texts, in which index i stands for row i. A browsing list
// is left as it is.
void CListBox::Sort(uint32_t flags, int32_t options) noexcept {
  if (bBrowsing()) return;
  const int32_t saved = sortOptions;
  // Options other than -1 hold for this one sort: the member is replaced while rows are compared
  // and put back afterwards.
  if (options != -1) sortOptions = options;
  CTypedValueArray values(this, u"");
  for (int32_t row = 0; row < int32_t(rows_.size()); ++row) {
    const std::u16string* text = pszGetRowText(row);
    CTypedValue value;
    if (text) value.SetString(text->c_str());
    // A row without text still appends an entry. Skipping it would shift the later values against
    // their rows.
    values.Append(text ? &value : nullptr);
  }
  SortByIndex(&values, values.nCount(), (flags & kSortAscending) ? CompareValueRows : CompareDescending,
              SwapValueRows);
  sortOptions = saved;
  // The cast gives null both for no owner and for an owner without this interface, so neither is
  // notified.
  if (!(flags & kSortOwnerKeepsDisplay))
    if (auto* owner = dynamic_cast<IComboListOwner*>(owningCombo)) owner->OnRowsSorted(this);
  if ((flags & kSortRepaint) && hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
}

void CListBox::SortItemsByKeys(const std::vector<CTypedValue>& keys) noexcept {
  // Key i belongs to row i, so a differing count sorts nothing. The direction comes from
  // bAscending(), not from a flag as in Sort.
  if (keys.size() != rows_.size()) return;
  CTypedValueArray values(this, u"");
  for (const CTypedValue& key : keys) values.Append(&key);
  SortByIndex(&values, values.nCount(), bAscending() ? CompareValueRows : CompareDescending, SwapValueRows);
}

// Whole numbers by value; other values as texts under the sort options
// (a value that holds no wide text, such as an 8-bit one, as its shown text).
int32_t CListBox::nCompareRowValues(const CTypedValue& a, const CTypedValue& b, const std::u16string&) noexcept {
  int32_t numberA = 0, numberB = 0;
  // Whole numbers 5 and 10 give -1, although as texts "10" would sort before "5". Comparing
  // instead of subtracting cannot overflow.
  if (a.nGetInt32(&numberA) == kResultOk && b.nGetInt32(&numberB) == kResultOk)
    return numberA < numberB ? -1 : numberA > numberB ? 1 : 0;
  CTypedValue first(a), second(b);
  const char16_t* textA = nullptr;
  const char16_t* textB = nullptr;
  // Declared out here because textA and textB may point into them until the comparison below is
  // done.
  std::u16string shownA, shownB;
  if (first.nGetTextW(&textA) != 0 || !textA) textA = (shownA = pszValueText(a)).c_str();
  if (second.nGetTextW(&textB) != 0 || !textB) textB = (shownB = pszValueText(b)).c_str();
  return nCompareSortTexts(textA, textB, nSortComparisonOptions(kSearchWhole));
}

void CListBox::SwapRowsForSort(int32_t a, int32_t b) noexcept {
  const int32_t count = int32_t(rows_.size());
  if (a == b || a < 0 || b < 0 || a >= count || b >= count) return;
  std::swap(rows_[size_t(a)], rows_[size_t(b)]);
  // The current row is an index, so it has to follow the swap of the records.
  SwapCurrentRow(a, b);
  // The lower index is reported as the first changed row: swapping 7 and 3 reports 3.
  OnRowsChanged(kRowsSorted, std::min(a, b));
}
