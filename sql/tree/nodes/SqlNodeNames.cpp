// The names and parameters of the sub-queries inside an expression: every
// node asks its operands; the sub-query nodes answer for their statements.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

namespace {

// Calls visit on each operand of node in turn.
template <typename Visit>
void ForEachOperand(CSqlQueryNode& node, Visit visit) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = node.NextChild(iterator)) visit(*child);
}

}  // namespace

void CSqlQueryNode::CollectSubqueryColumns(CSqlQueryCommand& command) {
  ForEachOperand(*this, [&](CSqlQueryNode& child) { child.CollectSubqueryColumns(command); });
}

void CSqlQueryNode::CollectNames(std::vector<std::u16string>& names, bool bDeep) {
  ForEachOperand(*this, [&](CSqlQueryNode& child) { child.CollectNames(names, bDeep); });
}

void CSqlQueryNode::CollectTableNames(std::vector<std::u16string>& names) {
  ForEachOperand(*this, [&](CSqlQueryNode& child) { child.CollectTableNames(names); });
}

void CSqlQueryNode::ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep) {
  ForEachOperand(*this, [&](CSqlQueryNode& child) { child.ResolveTableAliases(engine, bDeep); });
}

void CSqlQueryNode::ReplaceTableNames(ISqlTableNameService& names) {
  ForEachOperand(*this, [&](CSqlQueryNode& child) { child.ReplaceTableNames(names); });
}

}  // namespace sql
