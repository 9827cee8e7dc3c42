// The check pass of a SELECT beyond its query command: the members of its
// UNION, and its GROUP BY, HAVING and ORDER BY clauses.
#include <algorithm>

#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

bool CSqlSelectCommand::bValidate(ISqlNameResolver& resolver) {
  // The engine's resolver checks the members of a UNION itself.
  const bool bEngineResolver = resolver.nCheckingMode == 1 && (resolver.nResolverFlags & kResolverStarted);
  if (!bEngineResolver)
    for (CSqlCommand* member : UnionMembers)
      if (!member->bCheck(resolver)) return false;
  if (!CSqlQueryCommand::bValidate(resolver)) return false;
  if (Connection().bRunsOnServer()) return true;
  return bCheckGroupBy(resolver) && bCheckHaving(resolver) && bCheckOrderBy(resolver);
}

bool CSqlSelectCommand::bCheckGroupBy(ISqlNameResolver& resolver) {
  for (SqlOrderItem& item : GroupBy) {
    if (!item.pNode) continue;
    resolver.ClearCurrentTable();
    item.pNode->SetContext(this);
    if (!item.pNode->Check(resolver, 0)) return false;
  }
  return true;
}

bool CSqlSelectCommand::bCheckHaving(ISqlNameResolver& resolver) {
  if (!pHaving()) return true;
  resolver.ClearCurrentTable();
  pHaving()->SetContext(this);
  return pHaving()->Check(resolver, 0);
}

bool CSqlSelectCommand::bCheckOrderBy(ISqlNameResolver& resolver) {
  for (SqlOrderItem& item : OrderBy) {
    if (!item.pNode) continue;
    resolver.ClearCurrentTable();
    item.pNode->SetContext(this);
    if (!item.pNode->Check(resolver, 0)) return false;
  }
  for (size_t i = 0; i < OrderBy.size(); ++i) {
    const int32_t column = OrderBy[i].nColumn;
    auto earlier = [column](const SqlOrderItem& item) { return item.nColumn == column; };
    if (column < 0 || std::none_of(OrderBy.begin(), OrderBy.begin() + static_cast<std::ptrdiff_t>(i), earlier))
      continue;
    if (OrderBy[i].pNode) OrderBy[i].pNode->Release();
    OrderBy.erase(OrderBy.begin() + static_cast<std::ptrdiff_t>(i--));
  }
  return true;
}

}  // namespace sql
