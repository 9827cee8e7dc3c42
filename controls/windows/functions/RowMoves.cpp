/*
 * Resolves the field and the two rows of a move, then moves or swaps them. Row arguments arrive
 * 1-based and become 0-based indexes here, and the final result is 1-based again. Each resolving
 * step reports failure through its return value, so a caller must stop there instead of using the
 * indexes.
 */
#include "controls/windows/functions/RowMoves.h"

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"

namespace {

bool bMovableKind(uint32_t kind) noexcept {
  return bIsListBoxKind(kind) || kind == CTable::kControlType || kind == control_types::kCombo ||
         kind == control_types::kTableCombo || kind == control_types::kRepeater;
}

}  // namespace

CListBox* pResolveMoveField(const CFunctionCall& call) noexcept {
  CListBox* list = pResolveListField(call);
  // A browsing list is refused before its kind is looked at, so that refusal takes precedence over
  // the wrong-field error.
  if (!list || bRefuseBrowsingList(call, *list)) return nullptr;
  if (bMovableKind(nListFieldKind(*list))) return list;
  RaiseControlsError(call.pError(), kErrNotAListField, call.pszText(0));
  return nullptr;
}

// The argument number only serves the error text. With 8 rows, a row of 0 or -2 raises the range
// error with bounds 1 and 8, while -1 stands for the selected row.
bool bResolveMoveRowArg(const CFunctionCall& call, CListBox& list, uint32_t argument, int32_t row,
                        int32_t* index) noexcept {
  *index = -1;
  if (row > 0) return bResolveRowIndex(call, list, row, index);
  if (row != -1) {
    RaiseControlsError(call.pError(), kErrArgumentOutOfRange, argument, row, 1, list.nGetRowCount());
    return false;
  }
  // Must come before the selected row is read: where several rows can be selected, -1 would not
  // name a single one.
  if (list.bMultipleSelection()) {
    RaiseControlsError(call.pError(), kErrMultipleSelectionRow, list.pszGetName());
    return false;
  }
  *index = list.nSelectedRow();
  if (*index < 0) RaiseControlsError(call.pError(), kErrNoSelectedRow, list.pszGetName());
  return *index >= 0;
}

bool bResolveMoveRows(const CFunctionCall& call, CListBox& list, int32_t* from, int32_t* to) noexcept {
  // A failed source stops the evaluation, so the destination is not checked and raises no second
  // error.
  return bResolveMoveRowArg(call, list, 2, call.nInteger(1), from) &&
         bResolveMoveRowArg(call, list, 3, call.nInteger(2), to);
}

bool bResolveMoveRowTo(const CFunctionCall& call, CListBox& list, int32_t* from, int32_t* to) noexcept {
  if (!bResolveMoveRowArg(call, list, 2, call.nInteger(1), from)) return false;
  const char16_t* keyword = call.pszText(2);
  *to = list.nNavigate(*from, keyword ? keyword : u"");
  return true;
}

int32_t nListMoveOrSwap(const CFunctionCall& call, CListBox& list, int32_t from, int32_t to, uint32_t mode) noexcept {
  // Equal rows return before the mode is examined, so nothing is moved or scrolled: index 2 for
  // both gives 3.
  if (from == to) return to + 1;
  // The show bit is masked out so that it combines with either action: 0x80010000 leaves
  // 0x80000000, a swap.
  const uint32_t kind = mode & ~kMoveShowsRow;
  if (kind != 0 && kind != kMoveSwaps) {
    constexpr int32_t kModeArgument = 4;
    RaiseControlsError(call.pError(), kErrBadMoveMode, kModeArgument);
    return -1;
  }
  // A list that belongs to a combo is changed through the combo's own methods, not directly.
  if (CComboBox* combo = pComboOf(list)) {
    if (kind == kMoveSwaps) combo->SwapRows(from, to);
    else combo->MoveRow(from, to);
  } else if (kind == kMoveSwaps) {
    list.SwapRows(from, to);
  } else {
    list.MoveRow(from, to);
  }
  if (mode & kMoveShowsRow) list.EnsureRowVisible(to);
  return to + 1;
}
