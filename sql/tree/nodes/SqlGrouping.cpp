// The grouping test of an expression: in a query with GROUP BY or
// aggregates, what is neither grouped nor aggregated has no single value
// for a group.
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

bool CSqlQueryNode::bIsGroupedExpression() {
  auto* query = dynamic_cast<CSqlQueryCommand*>(m_context);
  if (!query) return false;
  for (const SqlOrderItem& item : query->GroupBy)
    if (item.pNode && (item.pNode == this || item.pNode->IsSame(*this))) return true;
  return false;
}

bool CSqlQueryNode::CheckGrouping(ISqlNameResolver& resolver) {
  if (bIsGroupedExpression()) return true;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator))
    if (!child->CheckGrouping(resolver)) return false;
  return true;
}

}  // namespace sql
