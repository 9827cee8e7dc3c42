// The grouping test of an expression: in a query with GROUP BY or
// aggregates, what is neither grouped nor aggregated has no single value
// for a group. And HAVING's use of the select items' values.
#include <memory>

#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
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

namespace {

// The name of the select item whose expression is the same as node; empty
// when none is, or when that item has no name.
std::u16string ItemNameOf(const CSqlQueryCommand& query, CSqlQueryNode& node) {
  for (const SqlSelectItem& item : query.SelectItems)
    if (item.pNode && item.pNode->IsSame(node)) return item.OutputName();
  return {};
}

}  // namespace

void ReplaceItemExpressions(CSqlQueryNode* node) {
  auto* query = node ? dynamic_cast<CSqlQueryCommand*>(node->pContext()) : nullptr;
  if (!query) return;
  int32_t iterator = 0;
  while (CSqlQueryNode** slot = node->NextChildSlot(iterator)) {
    if (!*slot || (*slot)->nOperator() == kOpColumn) continue;
    const std::u16string name = ItemNameOf(*query, **slot);
    if (name.empty()) {
      ReplaceItemExpressions(*slot);
      continue;
    }
    auto* column = new CSqlColumnRefNode(std::make_unique<CSqlColumnName>(u"", name, -1, SqlLocation{}, SqlLocation{}));
    column->SetContext(query);
    CSqlQueryNode::ReplaceOperand(*slot, column);
  }
}

}  // namespace sql
