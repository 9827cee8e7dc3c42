// The table's input handler: the list box's, with the cell area's taps,
// the double tap, the table's keys and its window's destruction.
#include "controls/tables/interaction/TableInputHandler.h"

#include <new>

#include "common/text/WideText.h"

#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

// A message after the table's part: the list box's handling, else the
// field's, else the default.
int32_t PassOn(CWindowObject* object, uint32_t message, uint32_t wParam, int32_t lParam) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  auto* handler = static_cast<CListBoxHandler*>(table->pHandler());
  WindowHandler next = handler ? handler->CListBoxHandler::pRoutineFor(message) : nullptr;
  if (!next) next = table->CField::pGetWindowHandlerFor(message);
  return next ? next(object, wParam, lParam) : object->nDefaultProcessing(table->hWnd(), message, wParam, lParam);
}

int32_t Destroyed(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  static_cast<CTable*>(object->pOwningField())->OnWindowDestroyed();
  return PassOn(object, ui::WM_DESTROY, wParam, lParam);
}

// The search box lies in the parent window: it does not follow the table.
int32_t Moved(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  table->CloseSearchBox();
  if (!table->bHasLiveWindow()) return 0;
  return PassOn(object, ui::WM_MOVE, wParam, lParam);
}

// Message 1743: the table's window is held while the width changes.
int32_t ResizeColumn(CWindowObject* object, uint32_t position, int32_t column) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  table->OnResizeColumnMessage(int32_t(position), column);
  return 0;
}

// Letters are told by their case, but for the scripts without one; the
// signs and spaces of Latin-1 and the general punctuation are none.
bool bIsLetterOrDigit(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;
  return c < 0x2000 || c > 0x206F;
}

// A letter or digit that a field of the table's window has as shortcut.
bool bIsWindowShortcut(CTable* table, char16_t upper) {
  auto* window = dynamic_cast<CWindow*>(table->pWindow);
  const bool plainKey = (upper >= u'0' && upper <= u'9') || (upper >= u'A' && upper <= u'Z');
  return window && plainKey && window->bHandlesShortcut(upper, 0);
}

// A typed letter or digit searches the table (the type-ahead); a character
// typed before the search box took the focus goes on into the box.
int32_t TypedCharacter(CWindowObject* object, uint32_t character, int32_t lParam) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  if (character > 0xFFFF) return 0;
  if (table->searchBoxShown && table->searchBox && table->searchBox->hWnd())
    return character < 0x20 ? 0 : ui::SendMessage(table->searchBox->hWnd(), ui::WM_CHAR, character, lParam);
  const char16_t typed = char16_t(character);
  if (!bIsLetterOrDigit(typed) || bIsWindowShortcut(table, nCharUpper(typed))) return 0;
  table->nTypeAhead(typed);
  return 0;
}

// Message 1529: column number + 1 and the direction.
int32_t SortColumn(CWindowObject* object, uint32_t column, int32_t direction) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  table->RunColumnSort(int32_t(column) - 1, direction);
  return 0;
}

// Message 1858: the calculation rows computed again.
int32_t TotalsRefresh(CWindowObject* object, uint32_t, int32_t) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  table->OnTotalsRefresh();
  return 1;
}

// The context-menu message of the table's window or of a window inside it.
int32_t CellContextMenu(CWindowObject* object, uint32_t window, int32_t packedPoint) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  return table->OnCellContextMenu(ui::Hwnd(window), packedPoint);
}

}  // namespace

CTableInputHandler::CTableInputHandler(CTable* table) noexcept : CListBoxHandler(table), table_(table) {}

namespace {

// In horizontal display the vertical bar scrolls the columns and the
// horizontal one the rows.
int32_t VerticalScroll(CWindowObject* object, uint32_t wParam, int32_t) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  const int32_t code = int32_t(wParam & 0xFFFF), position = int32_t(wParam >> 16);
  if (table->horizontal) table->HorizontalScrollCommand(code, position);
  else table->OnVerticalScroll(code, position);
  return 0;
}

int32_t HorizontalScroll(CWindowObject* object, uint32_t wParam, int32_t) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  CTableHold hold(table);
  const int32_t code = int32_t(wParam & 0xFFFF), position = int32_t(wParam >> 16);
  if (table->horizontal) {
    table->OnVerticalScroll(code, position);
    return 0;
  }
  // The box over a title would not follow its column.
  table->CloseSearchBox();
  if (table->bHasLiveWindow()) table->OnHorizontalScroll(code, position);
  return 0;
}

}  // namespace

WindowHandler CTableInputHandler::pRoutineFor(uint32_t message) noexcept {
  if (message == ui::WM_DESTROY) return Destroyed;
  if (message == ui::WM_MOVE) return Moved;
  if (message == CTable::kMsgResizeColumn) return ResizeColumn;
  if (message == CTable::kMsgSortColumn) return SortColumn;
  if (message == CTable::kMsgTotalsRefresh) return TotalsRefresh;
  if (message == ui::WM_CHAR) return TypedCharacter;
  if (message == CTable::kContextMenuMessage) return CellContextMenu;
  if (message == ui::WM_VSCROLL) return VerticalScroll;
  if (message == ui::WM_HSCROLL) return HorizontalScroll;
  return CListBoxHandler::pRoutineFor(message);
}

int32_t CTableInputHandler::OnPointerMove(CFieldEvent& event) noexcept {
  CTableHold hold(table_);
  bool handled = false;
  table_->OnTableMouseMove(event.x, event.y, &handled);
  return handled ? 0 : CListBoxHandler::OnPointerMove(event);
}

int32_t CTableInputHandler::OnButtonUp(CFieldEvent& event) noexcept {
  CTableHold hold(table_);
  bool handled = false;
  table_->OnCellAreaButtonUp(event.x, event.y, &handled);
  return handled ? 0 : CListBoxHandler::OnButtonUp(event);
}

int32_t CTableInputHandler::OnKeyDown(CFieldEvent& event) noexcept {
  CTableHold hold(table_);
  table_->OnTableKeyDown(event.wParam, uint32_t(event.lParam));
  return 0;
}

int32_t CTableInputHandler::OnButtonDown(CFieldEvent& event) noexcept {
  int32_t column = -1;
  CTableHold hold(table_);
  const int32_t zone = table_->nHitTest(event.x, event.y, &column);
  // Only a press on the searched column's title leaves the search box open.
  if (zone != CTable::kHitTitle || column != table_->sortColumn) table_->CloseSearchBox();
  if (!table_->bHasLiveWindow()) return 0;
  if (zone != CTable::kHitNothing || table_->headerMouseState == CTable::kHeaderOverBorder) {
    table_->OnHeaderButtonDown(zone, column, event.x, event.y);
    return 0;
  }
  // A press held still in the cells shows the context menu instead.
  if (!table_->bShowContextMenu(event.lParam, false)) return 0;
  if (!table_->bHasFocus() && !table_->bTakeFocusForPress()) return 0;
  table_->OnCellAreaButtonDown(event.x, event.y, event.wParam, event.modifiers | event.modifier);
  return 0;
}

int32_t CTableInputHandler::OnDoubleClick(CFieldEvent& event) noexcept {
  // The header lies in the client area: a second press there is a press.
  int32_t column = -1;
  if (table_->nHitTest(event.x, event.y, &column) != CTable::kHitNothing) return OnButtonDown(event);
  FocusRequest dropped;
  TakePendingFocusRequest(&dropped);
  CTableHold hold(table_);
  if (table_->bAcceptsDoubleClick()) table_->RunDoubleClickAction(event.x, event.y);
  if (table_->bHasLiveWindow() && table_->bHasFocus() && !bHasPendingFocusRequest()) OnButtonDown(event);
  return 0;
}

CFieldHandler* CTable::pMakeOwnHandler() noexcept { return new (std::nothrow) CTableInputHandler(this); }
