// The search each change of the search box's text runs, and the two
// column events that may refuse a sort or a search. Searches never nest:
// one flag for every table keeps a second one from starting while one
// runs, its event included. A browsing table first lets the typing pause,
// so that its file is not read again for every key.
#include <chrono>
#include <string>
#include <thread>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

bool gSearchRunning = false;

class CSearchGuard {
 public:
  CSearchGuard() noexcept { gSearchRunning = true; }
  ~CSearchGuard() { gSearchRunning = false; }
  CSearchGuard(const CSearchGuard&) = delete;
  CSearchGuard& operator=(const CSearchGuard&) = delete;
};

constexpr uint32_t kFirstRowAtOrPast = 2, kPrefixIgnoringCase = 0;

bool bErasing() { return ui::KeyState(ui::VK_BACK) < 0 || ui::KeyState(ui::VK_DELETE) < 0; }

constexpr uint32_t kTypingPauseMs = 400;

// The keys that end a search rather than type into it.
bool bEndsTyping(const ui::Message& message) {
  if (message.message != ui::WM_KEYDOWN) return false;
  const uint32_t key = message.wParam;
  return key == ui::VK_RETURN || key == ui::VK_ESCAPE || key == ui::VK_UP || key == ui::VK_DOWN;
}

// What the box searches for: a plain text box its text; another kind its
// value, or with a mask its text without the trailing placeholders.
CTypedValue SearchedValue(CTableSearchBox* box) {
  CTypedValue value;
  if (box->nInputKind != CEdit::kText && !box->pMask()) {
    box->GetProperty1(&value);
    return value;
  }
  std::u16string text = box->GetControlText(0);
  if (box->pMask()) text.erase(text.find_last_not_of(u'_') + 1);
  value.SetString(text.c_str());
  return value;
}

}  // namespace

int32_t CTable::nSearchFromSearchBox(int32_t column) noexcept {
  if (!searchBox || column < 0 || gSearchRunning || bErasing()) return -1;
  CTableHold hold(this);
  CSearchGuard guard;
  if (fillMode == kFillBrowse) WaitForTyping();
  if (!searchBox || !bRunSearchEvent(column) || !searchBox) return -1;
  const uint32_t flags = searchBox->nInputKind == CEdit::kText ? kPrefixIgnoringCase : kFirstRowAtOrPast;
  const CTypedValue value = SearchedValue(searchBox);
  // A table browsing its file on the column's item seeks the record
  // through that key; the others search the rows they hold.
  const bool throughKey = fillMode == kFillBrowse && !browseItem.empty() && ColumnItem(column) == browseItem;
  const int32_t row = throughKey ? nFindValue(value, 0, 0) : nFindInColumn(value, column, flags, 0);
  if (row < 0) return -1;
  SetCurrentAndSelect(row);
  return row;
}

bool CTable::bRunSearchEvent(int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  CField* cell = own ? own->pCell() : nullptr;
  if (!cell) return true;
  typingSearchDisabled = 1;
  const bool accepted = bRunColumnEvent(cell, kEventSearch);
  typingSearchDisabled = 0;
  return accepted && bHasLiveWindow();
}

// The sort is refused too when the event sorted the table, changed its
// sort column or scrolled it.
bool CTable::bRunSortRequestEvent(int32_t column, bool ascending) noexcept {
  const CTableColumn* own = pGetColumn(column);
  CField* cell = own ? own->pCell() : nullptr;
  if (!cell) return true;
  const int32_t firstRow = nFirstVisibleRow(), sortedOn = sortColumn, direction = sortDirection;
  // The code is told the direction asked for.
  CTypedValue requested;
  requested.SetBoolean(ascending ? 1 : 0);
  const bool accepted = bRunColumnEvent(cell, kEventSortRequest, {&requested, 1});
  if (!bHasLiveWindow()) return false;
  return accepted && sortColumn == sortedOn && sortDirection == direction && nFirstVisibleRow() == firstRow;
}

// The thread's key messages are handled as they come; a key that ends the
// search is left waiting at the head of the queue. The pause also ends
// after twice as many idle sleeps of a millisecond as it lasts, so a clock
// that stands still (a fixed test clock) cannot hold the search for ever.
void CTable::WaitForTyping() noexcept {
  uint32_t lastKey = platform::TickCount();
  uint32_t idleSleeps = 0;
  while (platform::TickCount() - lastKey < kTypingPauseMs && idleSleeps < 2 * kTypingPauseMs) {
    ui::Message message{};
    if (!ui::PeekMessage(&message, 0, ui::WM_KEYFIRST, ui::WM_KEYLAST, ui::PM_NOREMOVE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++idleSleeps;
      continue;
    }
    if (bEndsTyping(message)) return;
    ui::PeekMessage(&message, 0, ui::WM_KEYFIRST, ui::WM_KEYLAST, ui::PM_REMOVE);
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
    lastKey = platform::TickCount();
    idleSleeps = 0;
  }
}
