// The tree view's input handler: the table's, and a release over a tree
// view without nodes runs the field's action event (a press there has no
// row to run it for). The presses and keys are the table's with the tree
// view's own steps (TreeViewClicks.cpp); the messages of the presses and
// releases reach the field's event procedures before any handler.
#include <new>

#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/interaction/TableInputHandler.h"
#include "controls/tables/treeview/TreeViewTable.h"

namespace {

class CTreeViewMouseHandler final : public CTableInputHandler {
 public:
  explicit CTreeViewMouseHandler(CTreeViewTable* view) noexcept : CTableInputHandler(view), view_(view) {}
  int32_t OnButtonUp(CFieldEvent& event) noexcept override {
    const CTableHold hold(view_);
    const int32_t answer = CTableInputHandler::OnButtonUp(event);
    if (view_->bHasLiveWindow() && view_->nGetRowCount() == 0) view_->bRunEvent(CField::kEventAction);
    return answer;
  }

 private:
  CTreeViewTable* view_;
};

}  // namespace

CFieldHandler* CTreeViewTable::pMakeOwnHandler() noexcept {
  return new (std::nothrow) CTreeViewMouseHandler(this);
}
