// A tree view's expand event runs with two parameters, the node's path
// and whether it is expanded now, and may refuse the change.
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/events/ExecContext.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;

bool CTreeViewTable::bFireExpandEvent(int32_t row) noexcept {
  void* context = pCodeContextOf(this);
  if (!context || !bHasEventCode(kEventExpand)) return CHierarchicalTable::bFireExpandEvent(row);
  CTypedValue path, expanded, answer;
  path.SetString(nNodePath(row).c_str());
  expanded.SetBoolean(bIsExpanded(row) ? 1 : 0);
  CXError error;
  if (!exec_context::bPushValue(context, path, &error) || !exec_context::bPushValue(context, expanded, &error))
    return bHasLiveWindow();
  const int32_t previous = eventRow;
  eventRow = row;
  nAddReference();
  exec_context::SetResultReceiver(context, &answer);
  RunEventCode(kEventExpand, this, context, 2, &error);
  exec_context::SetResultReceiver(context, nullptr);
  eventRow = previous;
  const bool accepted = bHasLiveWindow() && !bAnswersFalse(answer);
  if (accepted) ui::UpdateWindow(hWnd());
  nReleaseReference();
  return accepted;
}
