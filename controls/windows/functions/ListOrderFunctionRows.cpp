// The language functions that change the order of a list's rows: the sort
// of a list box or of a combo's rows, and the move of a row of a list, a
// combo, a table or a repeater to another place.
#include <algorithm>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/RowMoves.h"

namespace {


// A list box's (an image list's too) or a combo's rows, ascending unless told otherwise, by
// their whole texts (a column given changes nothing); tables keep their
// own sorts.
void ListSort(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  if (!list || bRefuseBrowsingList(call, *list)) return;
  const uint32_t kind = nListFieldKind(*list);
  if (!bIsListBoxKind(kind) && kind != control_types::kCombo) return;
  const bool ascending = call.nCount() < 2 || call.bBoolean(1);
  const CComboRowKeeper keeper(*list);
  list->Sort(CListBox::kSortRepaint | (ascending ? CListBox::kSortAscending : 0), -1);
}

void nListMoveRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveMoveField(call);
  int32_t from = -1, to = -1;
  if (!list || !bResolveMoveRows(call, *list, &from, &to)) return call.ReturnInteger(0);
  call.ReturnInteger(std::max(nListMoveOrSwap(call, *list, from, to, uint32_t(call.nInteger(3))), 0));
}

void nListMoveRowTo(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveMoveField(call);
  int32_t from = -1, to = -1;
  if (!list || !bResolveMoveRowTo(call, *list, &from, &to)) return call.ReturnInteger(0);
  call.ReturnInteger(std::max(nListMoveOrSwap(call, *list, from, to, uint32_t(call.nInteger(3))), 0));
}

constexpr uint32_t kSortField[] = {kSigNone, kSigText, 0};
constexpr uint32_t kSortAscending[] = {kSigNone, kSigText, kSigBoolean, 0};
constexpr uint32_t kSortColumn[] = {kSigNone, kSigText, kSigBoolean, kSigInteger, 0};
constexpr ControlsSyntaxRow kSorts[] = {{ListSort, kSortField}, {ListSort, kSortAscending}, {ListSort, kSortColumn}};

constexpr uint32_t kMove[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kMoveMode[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr uint32_t kMoveTo[] = {kSigInteger, kSigText, kSigInteger, kSigText, 0};
constexpr uint32_t kMoveToMode[] = {kSigInteger, kSigText, kSigInteger, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kMoves[] = {
    {nListMoveRow, kMove}, {nListMoveRow, kMoveMode}, {nListMoveRowTo, kMoveTo}, {nListMoveRowTo, kMoveToMode}};

constexpr ControlsFunctionRow kRows[] = {
    {329, u"ListeTrie", u"ListSort", kSorts},
    {357, u"ListeDeplaceLigne", u"ListMoveRow", kMoves},
};

}  // namespace

std::span<const ControlsFunctionRow> ListOrderFunctionRows() noexcept { return kRows; }
