// The language functions that make a list linked to a data file show its
// data again, by a display option, or from a given row at the top, and
// that fill a list the program fills from a data source.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "controls/lists/listbox/ListBox.h"
#include "controls/tables/table/Table.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListDisplay.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/WindowLookup.h"

namespace {

// How many displays of each list run at once; a display run from the
// code of a display stops at the limit.
constexpr int32_t kDisplayNestingLimit = 20;
std::unordered_map<CListBox*, int32_t> displayNesting;

bool bSameText(const std::u16string& a, std::u16string_view other) noexcept {
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](char16_t x, char16_t y) {
           const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// The rows read again from the list's place, its first shown row and
// selection kept; a list that had no row and now has some selects its
// first row and makes it current.
void ListRedisplayFromPosition(CListBox& list) noexcept {
  const bool hadRows = list.nGetRowCount() > 0;
  list.RedisplayRows();
  if (!hadRows && list.nGetRowCount() > 0) list.SetCurrentAndSelect(0);
}

// A list the program fills is drawn again, each row's display to run
// again. "I" fills a linked list from the start, "P" from its place,
// "psztaCourantEnreg" selects the row of the file's current record (the
// list runs its selection event), "*" reads the shown rows again (for the
// kinds that do); the other options of the language are not served here.
void DisplayByOption(const CFunctionCall& call, CListBox& list, const std::u16string& option) noexcept {
  if (list.fillMode == CListBox::kFillByProgram) {
    list.RefreshAllOwnRows();
  } else if (bSameText(option, u"I")) {
    list.nBoundOperation(1, nullptr, nullptr);
  } else if (bSameText(option, u"P")) {
    ListRedisplayFromPosition(list);
  } else if (bSameText(option, u"psztaCourantEnreg")) {
    list.SelectCurrentRecordRow();
  } else if (bSameText(option, u"*") && list.bRereadShownRows()) {
  } else if (bSameText(option, u"*") || bSameText(option, u"Reset") || bSameText(option, u"Reexecute")) {
    RaiseControlsError(call.pError(), kErrOperationNotSupported, list.pszGetName());
  } else {
    RaiseControlsError(call.pError(), kErrBadDisplayOption, option.c_str());
  }
}

}  // namespace

void DisplayGuarded(const CFunctionCall& call, CListBox& list, const std::u16string& option) noexcept {
  int32_t& depth = displayNesting[&list];
  if (depth >= kDisplayNestingLimit)
    return RaiseControlsError(call.pError(), kErrDisplayNesting, GetLanguageElementName(call.nElement()).c_str());
  list.nAddReference();
  ++depth;
  DisplayByOption(call, list, option);
  if (--depth == 0) displayNesting.erase(&list);
  list.nReleaseReference();
}

void ShowRowAtTop(const CFunctionCall& call, CListBox& list, int32_t row) noexcept {
  int32_t index = -1;
  if (!bResolveRowIndex(call, list, row, &index)) return;
  list.ShowRowAtTop(index);
  list.Invalidate(nullptr, 0);
}

namespace {

// The linked list of the call's first argument: 10050 for one the program
// fills.
CListBox* pLinkedList(const CFunctionCall& call) noexcept {
  CListBox* list = pResolveListField(call);
  if (!list || list->fillMode != CListBox::kFillByProgram) return list;
  RaiseControlsError(call.pError(), kErrNotALinkedList, list->pszGetName(), KindTextOf(*list).c_str());
  return nullptr;
}

// The marker "SansMajCb" is taken out of the option; an empty rest is "I".
void ListDisplay(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pLinkedList(call);
  if (!list) return;
  std::u16string option = call.nCount() > 1 ? call.pszText(1) : u"I";
  static constexpr std::u16string_view kMarker = u"SansMajCb";
  for (size_t at; (at = option.find(kMarker)) != std::u16string::npos;) option.erase(at, kMarker.size());
  DisplayGuarded(call, *list, option.empty() ? u"I" : option);
}

void ListShowRowAtTop(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CListBox* list = pLinkedList(call)) ShowRowAtTop(call, *list, call.nInteger(1));
}

// A list box the program fills takes one row per record of the data file
// or query named; a table the program fills (a table combo's drop-down
// too) makes its columns from the source's items and browses it. A linked
// list is refused with 10043, another field with 10010.
void bListFillFromSource(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CListBox* list = pListContentOf(pFindFieldInCurrentWindow(name));
  auto* table = dynamic_cast<CTable*>(list);
  const uint32_t type = table ? CTable::kControlType : CListBox::kControlType;
  if (!list || list->nGetControlType() != type || (list->owningCombo && !table))
    return RaiseControlsError(call.pError(), kErrNotATable, list ? list->pszGetName() : name);
  if (list->fillMode != CListBox::kFillByProgram)
    return RaiseControlsError(call.pError(), kErrBrowsingList, list->pszGetName(), KindTextOf(*list).c_str());
  const bool filled = table ? table->bBindToDataSource(call.pszText(1), 0) : list->FillFromSource(call.pszText(1), 0, 0, nullptr);
  if (!filled) bTakePendingErrorInto(call.pError());
}

constexpr uint32_t kField[] = {kSigNone, kSigText, 0};
constexpr uint32_t kFieldAndSource[] = {kSigNone, kSigText, kSigText, 0};
constexpr ControlsSyntaxRow kFills[] = {{bListFillFromSource, kFieldAndSource}};
constexpr uint32_t kFieldAndOption[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kFieldAndRow[] = {kSigNone, kSigText, kSigInteger, 0};

constexpr ControlsSyntaxRow kDisplay[] = {
    {ListDisplay, kField}, {ListDisplay, kFieldAndOption}, {ListShowRowAtTop, kFieldAndRow}};

constexpr ControlsFunctionRow kRows[] = {
    {114, u"ListeAffiche", u"ListDisplay", kDisplay},
    {172, u"ListeRemplitSource", u"ListFillFromSource", kFills},
};

}  // namespace

std::span<const ControlsFunctionRow> ListDisplayFunctionRows() noexcept { return kRows; }
