// The names and parameters of the sub-queries inside an expression: every
// node asks its operands; the sub-query nodes answer for their statements.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

void CSqlQueryNode::CollectSubqueryColumns(CSqlQueryCommand& command) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->CollectSubqueryColumns(command);
}

void CSqlQueryNode::CollectNames(std::vector<std::u16string>& names, bool bDeep) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->CollectNames(names, bDeep);
}

void CSqlQueryNode::CollectTableNames(std::vector<std::u16string>& names) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->CollectTableNames(names);
}

void CSqlQueryNode::ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->ResolveTableAliases(engine, bDeep);
}

void CSqlQueryNode::ReplaceTableNames(ISqlTableNameService& names) {
  int32_t iterator = 0;
  while (CSqlQueryNode* child = NextChild(iterator)) child->ReplaceTableNames(names);
}

}  // namespace sql
