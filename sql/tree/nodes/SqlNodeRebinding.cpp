// An expression moved into another query: each operand may give the node
// that takes its place there.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

CSqlQueryNode* CSqlQueryNode::Rebind(CSqlQueryCommand& command, CSqlQueryCommand& old) {
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = NextChildSlot(iterator)) {
    CSqlQueryNode* replacement = (*slot)->Rebind(command, old);
    if (!replacement) continue;
    ReplaceOperand(*slot, replacement);
    replacement->Release();
  }
  return nullptr;
}

}  // namespace sql
