// The table's input handler: the list box's, with the cell area's taps,
// the double tap, the table's keys and its window's destruction.
#include <new>

#include "controls/lists/listbox/ListBoxCompanions.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

namespace ui = platform::ui;

namespace {

// The table's part of its window's destruction, then the list box's and
// the field's.
int32_t Destroyed(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* table = static_cast<CTable*>(object->pOwningField());
  table->OnWindowDestroyed();
  auto* handler = static_cast<CListBoxHandler*>(table->pHandler());
  WindowHandler next = handler ? handler->CListBoxHandler::pRoutineFor(ui::WM_DESTROY) : nullptr;
  if (!next) next = table->CField::pGetWindowHandlerFor(ui::WM_DESTROY);
  return next ? next(object, wParam, lParam) : object->nDefaultProcessing(table->hWnd(), ui::WM_DESTROY, wParam, lParam);
}

// The list box's handler, with the cell area's taps and the table's keys.
class CTableInputHandler final : public CListBoxHandler {
 public:
  explicit CTableInputHandler(CTable* table) noexcept : CListBoxHandler(table), table_(table) {}
  WindowHandler pRoutineFor(uint32_t message) noexcept override {
    return message == ui::WM_DESTROY ? Destroyed : CListBoxHandler::pRoutineFor(message);
  }
  int32_t OnKeyDown(CFieldEvent& event) noexcept override {
    CTableHold hold(table_);
    table_->OnTableKeyDown(event.wParam, uint32_t(event.lParam));
    return 0;
  }
  int32_t OnButtonDown(CFieldEvent& event) noexcept override {
    int32_t column = -1;
    if (table_->nHitTest(event.x, event.y, &column) != CTable::kHitNothing) return CListBoxHandler::OnButtonDown(event);
    CTableHold hold(table_);
    if (table_->hWnd() && !table_->bHasFocus()) ui::SetFocus(table_->hWnd());
    table_->OnCellAreaButtonDown(event.x, event.y, event.wParam, event.modifiers | event.modifier);
    return 0;
  }
  // The field's double-click action, then the second press as a press.
  int32_t OnDoubleClick(CFieldEvent& event) noexcept override {
    FocusRequest dropped;
    TakePendingFocusRequest(&dropped);
    CTableHold hold(table_);
    if (table_->bAcceptsDoubleClick()) table_->RunDoubleClickAction(event.x, event.y);
    if (table_->bHasLiveWindow() && table_->bHasFocus() && !bHasPendingFocusRequest()) OnButtonDown(event);
    return 0;
  }

 private:
  CTable* table_;
};

}  // namespace

CFieldHandler* CTable::pMakeOwnHandler() noexcept { return new (std::nothrow) CTableInputHandler(this); }
