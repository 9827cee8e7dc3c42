// Copies of a query command and of a SELECT: the deep copy through a copy
// map that duplicates every list, and the clone that a new command is made
// from.
#include <memory>
#include <new>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

// Builds new query commands from existing ones in two ways. CopyQuery makes a deep copy: every
// expression, sub-query and UNION member is first looked up in the copy map and duplicated only
// when the map has no copy of it yet, so references inside the statement can be redirected to the
// copies. The clone path runs from pClone through InitFrom to AssignQuery, has no map, clones
// expressions but shares FROM sub-queries and join trees by taking references. Both paths end in
// BindCopiedLists, which makes the new command the context of its list expressions.
CSqlQueryNode* pHeld(CSqlQueryNode* node) noexcept {
  if (node) node->AddRef();
  return node;
}

// The map's answer is cast unchecked, so what is filed under a command must itself be a command.
// No reference is added here; callers call AddRef before storing the result.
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
  // A column item without an expression never reaches copy; otherwise pHeld takes the reference
  // that the item keeps.
  result.pNode = item.pNode ? pHeld(copy(item.pNode)) : nullptr;
  result.Alias = item.Alias;
  result.Span = item.Span;
  result.bOptimized = item.bOptimized;
  return result;
}

template <typename CopyNode>
void CopyOrderItems(const std::vector<SqlOrderItem>& from, std::vector<SqlOrderItem>& to, CopyNode copy) {
  for (const SqlOrderItem& item : from) {
    // The pushed item briefly holds the source's node without a reference of its own, until the
    // next line puts the copy in its place.
    to.push_back(item);
    to.back().pNode = item.pNode ? pHeld(copy(item.pNode)) : nullptr;
  }
}

}  // namespace

CSqlQueryNode* pCopiedNode(const CSqlQueryNode* node, CSqlCopyMap& map) {
  auto* copy = static_cast<CSqlQueryNode*>(map.pFind(node));
  return copy ? copy : node->Duplicate(map);
}

// Returns the index to read and then advances. With count 2 the answers are 0, 1, then -1, and the
// cursor stays at 2 until a restart.
int32_t CSqlQueryCommand::nNextCursor(bool bRestart, size_t count) noexcept {
  if (bRestart) nListCursor = 0;
  if (nListCursor < 0 || static_cast<size_t>(nListCursor) >= count) return -1;
  return nListCursor++;
}

// Fills the lists by appending, so the command is expected to start empty. A source that is no
// query command gets only what CopyFiltered copies.
void CSqlQueryCommand::CopyQuery(const CSqlCommand& source, CSqlCopyMap& map) {
  CopyFiltered(source, map);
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
    // The sub-query is looked up but never duplicated here, which is why FromSubqueries is copied
    // first: before that the map would answer null and the source would lose its sub-query.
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
  for (const CSqlJoin* root : query->JoinTrees) AddRootJoin(root->pDuplicate(map, this));
  SqlRowLimit limit = query->m_limit;
  // The struct was copied by value, so its pointers still name the source's nodes; both are
  // replaced before SetRowLimit sees them.
  limit.pCount = limit.pCount ? copyNode(limit.pCount) : nullptr;
  limit.pOffset = limit.pOffset ? copyNode(limit.pOffset) : nullptr;
  SetRowLimit(limit);
  if (query->m_having) SetHaving(copyNode(query->m_having));
  // Only nodes that the map already knows are registered, so this must follow the copying of
  // conditions, items, joins and limit. A node that none of them reached is skipped.
  for (const CSqlSubQueryNode* node : query->SubqueryNodes)
    if (auto* copy = static_cast<CSqlSubQueryNode*>(map.pFind(node))) {
      copy->SetOwner(this);
      AddSubqueryNode(copy);
    }
  SubqueryAlias = query->SubqueryAlias;
  QueryName = query->QueryName;
  bRepeated = query->bRepeated;
  bUnionAll = query->bUnionAll;
  bDistinct = query->bDistinct;
  bFromView = query->bFromView;
  GroupByLocation = query->GroupByLocation;
  HavingLocation = query->HavingLocation;
  OrderByLocation = query->OrderByLocation;
  nListCursor = query->nListCursor;
  BindCopiedLists();
}

// Leaves GROUP BY, ORDER BY, the UNION members, the row limit and the DISTINCT flag to the caller.
void CSqlQueryCommand::AssignQuery(const CSqlQueryCommand& other) {
  Assign(other);
  for (const SqlSelectItem& item : other.SelectItems)
    SelectItems.push_back(CopyItem(item, [](CSqlQueryNode* node) { return node->Clone(0, 0); }));
  for (CSqlQueryCommand* subquery : other.FromSubqueries) {
    subquery->AddRef();
    FromSubqueries.push_back(subquery);
  }
  // The sources can be copied whole, because their sub-query pointers name the very sub-queries
  // that were just shared.
  Sources = other.Sources;
  Columns = other.Columns;
  SubqueryAlias = other.SubqueryAlias;
  QueryName = other.QueryName;
  bRepeated = other.bRepeated;
  bFromView = other.bFromView;
  nListCursor = other.nListCursor;
  BindCopiedLists();
}

void CSqlQueryCommand::InitFrom(const CSqlQueryCommand& source, uintptr_t a) {
  AssignQuery(source);
  for (CSqlJoin* root : source.JoinTrees) {
    root->AddRef();
    JoinTrees.push_back(root);
  }
  // The condition in force and the condition as written are separate trees and are cloned
  // separately, as bWriteWhere chooses between them.
  if (source.pWhere()) SetWhere(source.pWhere()->Clone(a, 0));
  if (source.pWrittenCondition()) SetWrittenCondition(source.pWrittenCondition()->Clone(a, 0));
}

CSqlSelectCommand* CSqlSelectCommand::pClone(uintptr_t a) const {
  auto* clone = new (std::nothrow) CSqlSelectCommand(bCreationFlag(), Context(), nMode(), bFlag2(),
                                                     bRewritePredicates());
  if (!clone) return nullptr;
  clone->InitFrom(*this, a);
  clone->bDistinct = bDistinct;
  // The count and offset expressions are handed over as they are, not cloned like the other
  // clauses.
  clone->SetRowLimit(RowLimit());
  clone->HavingLocation = HavingLocation;
  clone->GroupByLocation = GroupByLocation;
  clone->OrderByLocation = OrderByLocation;
  clone->bUnionAll = bUnionAll;
  auto cloneNode = [a](CSqlQueryNode* node) { return node->Clone(a, 0); };
  CopyOrderItems(OrderBy, clone->OrderBy, cloneNode);
  CopyOrderItems(GroupBy, clone->GroupBy, cloneNode);
  for (const CSqlCommand* member : UnionMembers) {
    const auto* select = dynamic_cast<const CSqlSelectCommand*>(member);
    // A SELECT member is cloned recursively with the same argument; any other kind of command
    // makes its own copy.
    CSqlCommand* copy = select ? select->pClone(a) : member->pCreateFrom();
    if (!copy) continue;
    copy->AddRef();
    clone->UnionMembers.push_back(copy);
  }
  if (pHaving()) clone->SetHaving(pHaving()->Clone(a, 0));
  clone->pszUnionName = pszUnionName;
  // InitFrom has already bound the select items, but GROUP BY and ORDER BY were filled after that,
  // so the lists are bound again.
  clone->BindCopiedLists();
  return clone;
}

// Covers select items, GROUP BY and ORDER BY only; the WHERE and HAVING conditions are not touched
// here.
void CSqlQueryCommand::BindCopiedLists() noexcept {
  for (SqlSelectItem& item : SelectItems)
    if (item.pNode) item.pNode->SetContext(this);
  for (std::vector<SqlOrderItem>* list : {&GroupBy, &OrderBy})
    for (SqlOrderItem& item : *list)
      if (item.pNode) item.pNode->SetContext(this);
}

}  // namespace sql
