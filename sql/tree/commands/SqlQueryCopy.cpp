// Copies of a query command: the deep copy through a copy map that
// duplicates every list, and the clone that a new command is made from.
#include <memory>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

CSqlQueryNode* pHeld(CSqlQueryNode* node) noexcept {
  if (node) node->AddRef();
  return node;
}

CSqlCommand* pCopiedCommand(const CSqlCommand* command, CSqlCopyMap& map) {
  auto* copy = static_cast<CSqlCommand*>(map.pFind(command));
  return copy ? copy : command->pDuplicate(map);
}

// The item with its expression given by copy (which gives a node of its own).
template <typename CopyNode>
SqlSelectItem CopyItem(const SqlSelectItem& item, CopyNode copy) {
  SqlSelectItem result;
  result.nKind = item.nKind;
  if (item.Column) result.Column = std::make_unique<CSqlColumnName>(*item.Column);
  result.pNode = item.pNode ? pHeld(copy(item.pNode)) : nullptr;
  result.Alias = item.Alias;
  result.Span = item.Span;
  result.bOptimized = item.bOptimized;
  return result;
}

template <typename CopyNode>
void CopyOrderItems(const std::vector<SqlOrderItem>& from, std::vector<SqlOrderItem>& to, CopyNode copy) {
  for (const SqlOrderItem& item : from) {
    to.push_back(item);
    to.back().pNode = item.pNode ? pHeld(copy(item.pNode)) : nullptr;
  }
}

}  // namespace

CSqlQueryNode* pCopiedNode(const CSqlQueryNode* node, CSqlCopyMap& map) {
  auto* copy = static_cast<CSqlQueryNode*>(map.pFind(node));
  return copy ? copy : node->Duplicate(map);
}

int32_t CSqlQueryCommand::nNextCursor(bool bRestart, size_t count) noexcept {
  if (bRestart) nListCursor = 0;
  if (nListCursor < 0 || static_cast<size_t>(nListCursor) >= count) return -1;
  return nListCursor++;
}

void CSqlQueryCommand::CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) {
  CSqlFilteredCommand::CopyFrom(source, map);
  const auto* query = dynamic_cast<const CSqlQueryCommand*>(&source);
  if (!query) return;
  auto copyNode = [&map](const CSqlQueryNode* node) { return pCopiedNode(node, map); };
  if (query->pWrittenCondition()) SetWrittenCondition(copyNode(query->pWrittenCondition()));
  for (const SqlSelectItem& item : query->SelectItems) SelectItems.push_back(CopyItem(item, copyNode));
  for (const CSqlQueryCommand* subquery : query->FromSubqueries) {
    auto* copy = dynamic_cast<CSqlQueryCommand*>(pCopiedCommand(subquery, map));
    if (!copy) return;
    copy->AddRef();
    FromSubqueries.push_back(copy);
  }
  for (const SqlTableSource& from : query->Sources) {
    Sources.push_back(from);
    if (from.pSubquery) Sources.back().pSubquery = static_cast<CSqlQueryCommand*>(map.pFind(from.pSubquery));
  }
  Columns = query->Columns;
  CopyOrderItems(query->GroupBy, GroupBy, copyNode);
  CopyOrderItems(query->OrderBy, OrderBy, copyNode);
  for (const CSqlCommand* member : query->UnionMembers) {
    CSqlCommand* copy = pCopiedCommand(member, map);
    if (!copy) return;
    copy->AddRef();
    UnionMembers.push_back(copy);
  }
  for (const CSqlJoin* root : query->RootJoins) AddRootJoin(root->pDuplicate(map, this));
  SqlRowLimit limit = query->m_limit;
  limit.pCount = limit.pCount ? copyNode(limit.pCount) : nullptr;
  limit.pOffset = limit.pOffset ? copyNode(limit.pOffset) : nullptr;
  SetRowLimit(limit);
  if (query->m_having) SetHaving(copyNode(query->m_having));
  SubqueryAlias = query->SubqueryAlias;
  QueryName = query->QueryName;
  bUnionAll = query->bUnionAll;
  bDistinct = query->bDistinct;
  GroupByLocation = query->GroupByLocation;
  HavingLocation = query->HavingLocation;
  OrderByLocation = query->OrderByLocation;
  nListCursor = query->nListCursor;
  BindCopiedLists();
}

void CSqlQueryCommand::InitFrom(const CSqlQueryCommand& source, uintptr_t a) {
  Assign(source);
  auto cloneNode = [a](CSqlQueryNode* node) { return node->Clone(a, 0); };
  for (const SqlSelectItem& item : source.SelectItems) SelectItems.push_back(CopyItem(item, cloneNode));
  for (CSqlQueryCommand* subquery : source.FromSubqueries) {
    subquery->AddRef();
    FromSubqueries.push_back(subquery);
  }
  Sources = source.Sources;
  Columns = source.Columns;
  CopyOrderItems(source.GroupBy, GroupBy, cloneNode);
  CopyOrderItems(source.OrderBy, OrderBy, cloneNode);
  for (CSqlJoin* root : source.RootJoins) {
    root->AddRef();
    RootJoins.push_back(root);
  }
  for (const CSqlCommand* member : source.UnionMembers) {
    const auto* select = dynamic_cast<const CSqlSelectCommand*>(member);
    CSqlCommand* clone = select ? select->pClone(a) : member->pCreateFrom();
    if (!clone) continue;
    clone->AddRef();
    UnionMembers.push_back(clone);
  }
  if (source.pWhere()) SetWhere(source.pWhere()->Clone(a, 0));
  if (source.pWrittenCondition()) SetWrittenCondition(source.pWrittenCondition()->Clone(a, 0));
  SetRowLimit(source.m_limit);
  if (source.m_having) SetHaving(source.m_having->Clone(a, 0));
  SubqueryAlias = source.SubqueryAlias;
  QueryName = source.QueryName;
  bUnionAll = source.bUnionAll;
  bDistinct = source.bDistinct;
  GroupByLocation = source.GroupByLocation;
  HavingLocation = source.HavingLocation;
  OrderByLocation = source.OrderByLocation;
  nListCursor = source.nListCursor;
  BindCopiedLists();
}

void CSqlQueryCommand::BindCopiedLists() noexcept {
  for (SqlSelectItem& item : SelectItems)
    if (item.pNode) item.pNode->SetContext(this);
  for (std::vector<SqlOrderItem>* list : {&GroupBy, &OrderBy})
    for (SqlOrderItem& item : *list)
      if (item.pNode) item.pNode->SetContext(this);
}

}  // namespace sql
