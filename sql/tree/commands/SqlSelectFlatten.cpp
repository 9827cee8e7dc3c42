// A sub-query of FROM that only filters and renames the rows of its own
// sources is merged into the enclosing query: its sources join the query's,
// its condition is AND-ed to the query's, and the query's columns of the
// sub-query's source take the columns and expressions of the items they name.
#include <algorithm>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectRewrite.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

bool bHoldsSubquery(CSqlQueryNode* node) {
  if (!node) return false;
  if (dynamic_cast<CSqlSubQueryNode*>(node)) return true;
  int32_t iterator = 0;
  while (CSqlQueryNode* child = node->NextChild(iterator))
    if (bHoldsSubquery(child)) return true;
  return false;
}

bool bHasStar(const CSqlQueryCommand& query) {
  return std::any_of(query.SelectItems.begin(), query.SelectItems.end(),
                     [](const SqlSelectItem& item) { return item.Column && item.Column->Name() == u"*"; });
}

// The expressions of the query's items and clauses, each visited once.
template <typename Visit>
void ForEachExpression(CSqlQueryCommand& query, Visit visit) {
  for (SqlSelectItem& item : query.SelectItems) visit(item.pNode);
  for (SqlOrderItem& item : query.GroupBy) visit(item.pNode);
  for (SqlOrderItem& item : query.OrderBy) visit(item.pNode);
}

bool bJoinHoldsSubquery(const CSqlJoin* join) {
  return join && (bHoldsSubquery(join->pCondition()) || bJoinHoldsSubquery(join->Left().pJoin) ||
                  bJoinHoldsSubquery(join->Right().pJoin));
}

// A sub-query in an expression may read the merged source through its
// own names, which the merge does not reach.
bool bHoldsSubqueries(CSqlQueryCommand& query) {
  bool bHolds = bHoldsSubquery(query.pWhere()) || bHoldsSubquery(query.pHaving());
  ForEachExpression(query, [&bHolds](CSqlQueryNode* node) { bHolds = bHolds || bHoldsSubquery(node); });
  for (const CSqlJoin* root : query.JoinTrees) bHolds = bHolds || bJoinHoldsSubquery(root);
  return bHolds;
}

// NATURAL and USING name columns by what the sub-query calls them.
bool bNamesColumns(const CSqlJoin* join) {
  if (!join) return false;
  return join->bNatural() || !join->UsingColumns().empty() || bNamesColumns(join->Left().pJoin) ||
         bNamesColumns(join->Right().pJoin);
}

// The join right above the leaf of source index keeps the sub-query's
// condition to the rows of that leaf: an inner join, or an outer join of
// which the leaf is the side that supplies nulls.
bool bFiltersLeaf(const CSqlJoin& join, int32_t index) {
  for (const CSqlJoin::Operand* operand : {&join.Left(), &join.Right()}) {
    if (operand->pJoin) {
      if (operand->pJoin->bUsesSource(index)) return bFiltersLeaf(*operand->pJoin, index);
    } else if (operand->nSource == index) {
      const bool bRight = operand == &join.Right();
      return join.nKind() == kJoinInner || (join.nKind() == kJoinLeft && bRight) ||
             (join.nKind() == kJoinRight && !bRight);
    }
  }
  return false;
}

// The trees name no columns by USING or NATURAL, and the condition of a
// sub-query a tree reads can go to the join above its leaf.
bool bJoinsCanTake(CSqlQueryCommand& select, CSqlQueryCommand& sub) {
  const int32_t source = select.nFindSource(sub.SubqueryAlias);
  for (CSqlJoin* root : select.JoinTrees) {
    if (bNamesColumns(root)) return false;
    if (root->bUsesSource(source) && sub.pWhere() && !bFiltersLeaf(*root, source)) return false;
  }
  for (CSqlJoin* root : sub.JoinTrees)
    if (bNamesColumns(root)) return false;
  return true;
}

// Merged only when the sub-query neither groups, sorts, limits nor
// combines its rows, and when each of its names keeps one meaning in the
// query: join trees, "*" items, sub-queries in expressions and sources of
// one name on both sides are left to the sub-query.
bool bCanFlatten(CSqlQueryCommand& select, CSqlQueryCommand& sub) {
  const bool bPlainRows = !sub.pHaving() && sub.GroupBy.empty() && !sub.bDistinct && sub.RowLimit().nForm == 0 &&
                          sub.UnionMembers.empty() && sub.OrderBy.empty() &&
                          std::none_of(sub.SelectItems.begin(), sub.SelectItems.end(),
                                       [](const SqlSelectItem& item) { return item.nKind == kSelectAggregate; });
  if (!bPlainRows || sub.nKind != kCommandSelect || UsesOuterJoinMarker(select.pWhere())) return false;
  // Only a checked query knows which of its columns the sub-query supplies.
  if (select.Columns.empty() || select.nFindSource(sub.SubqueryAlias) < 0) return false;
  if (bHasStar(select) || bHasStar(sub) || !bJoinsCanTake(select, sub)) return false;
  if (bHoldsSubqueries(select) || bHoldsSubqueries(sub)) return false;
  for (const SqlTableSource& inner : sub.Sources)
    for (const SqlTableSource& outer : select.Sources)
      if (outer.pSubquery != &sub && bSameSqlName(outer.EffectiveName(), inner.EffectiveName())) return false;
  return true;
}

// The holder's expression rebound, replaced by what takes its place.
void RebindHeld(CSqlQueryNode*& holder, CSqlQueryCommand& select, CSqlQueryCommand& sub) {
  if (!holder) return;
  CSqlQueryNode* replacement = holder->Rebind(select, sub);
  if (!replacement) return;
  CSqlQueryNode::ReplaceOperand(holder, replacement);
  replacement->Release();
}

// A column item of the sub-query's source takes over the item it names,
// keeping the name the query's result knows it by.
void RebindItem(SqlSelectItem& item, CSqlQueryCommand& select, CSqlQueryCommand& sub) {
  if (!item.Column) {
    RebindHeld(item.pNode, select, sub);
    if (item.pNode) item.pNode->SetContext(&select);
    return;
  }
  const std::u16string name = item.OutputName();
  const SqlSelectItem* named = item.Column->pRebind(select, &sub);
  if (!named) return;
  item.nKind = named->nKind;
  CSqlQueryNode::ReplaceOperand(item.pNode, named->pNode);
  item.Column = named->Column ? std::make_unique<CSqlColumnName>(*named->Column) : nullptr;
  if (item.Alias.empty() && item.OutputName() != name) item.Alias = name;
}

void FlattenOne(CSqlQueryCommand& select, size_t position) {
  CSqlQueryCommand& sub = *select.FromSubqueries[position];
  const int32_t source = select.nFindSource(sub.SubqueryAlias);
  const bool bJoined = std::any_of(select.JoinTrees.begin(), select.JoinTrees.end(),
                                   [source](const CSqlJoin* root) { return root->bUsesSource(source); });
  select.Sources.erase(select.Sources.begin() + source);
  const auto offset = static_cast<int32_t>(select.Sources.size());
  select.Sources.insert(select.Sources.end(), sub.Sources.begin(), sub.Sources.end());
  select.FromSubqueries.erase(select.FromSubqueries.begin() + static_cast<std::ptrdiff_t>(position));
  for (CSqlQueryCommand* inner : sub.FromSubqueries) {
    inner->AddRef();
    select.FromSubqueries.push_back(inner);
  }
  for (CSqlSubQueryNode* node : sub.SubqueryNodes) {
    node->SetOwner(&select);
    select.AddSubqueryNode(node);
  }
  select.Columns.clear();
  for (SqlSelectItem& item : select.SelectItems) RebindItem(item, select, sub);
  ForEachExpression(select, [&](CSqlQueryNode*& node) {
    if (node) node->SetContext(&select);
  });
  for (SqlOrderItem& item : select.GroupBy) RebindHeld(item.pNode, select, sub);
  for (SqlOrderItem& item : select.OrderBy) RebindHeld(item.pNode, select, sub);
  if (CSqlQueryNode* having = select.pHaving()) {
    having->AddRef();
    RebindHeld(having, select, sub);
    select.SetHaving(having);
    having->Release();
  }
  // The sub-query's condition, rebound while its columns still know their query.
  CSqlQueryNode* condition = sub.pWhere();
  if (condition) condition->AddRef();
  RebindHeld(condition, select, sub);
  sub.SetWhere(nullptr);
  RebindConditionFrom(select, sub);
  if (bJoined && sub.Sources.size() > 1) {
    // The sub-query's sources, joined as one tree, take its leaf's place.
    CSqlJoin* tree = pCrossJoinOf(sub);
    tree->ShiftSources(offset);
    for (CSqlJoin* root : select.JoinTrees) {
      if (root->bUsesSource(source)) root->ReplaceSourceByJoin(source, tree, condition, select, sub);
      else root->ReplaceSource(source, offset, nullptr, select, sub);
    }
    tree->Release();
  } else {
    for (CSqlJoin* root : select.JoinTrees)
      root->ReplaceSource(source, offset, bJoined ? condition : nullptr, select, sub);
  }
  if (!bJoined && condition) {
    CSqlQueryNode* outer = select.pWhere();
    select.SetWhere(outer ? new CSqlQueryNode(kOpAnd, outer, condition) : condition);
  }
  if (!bJoined) {
    for (CSqlJoin* root : sub.JoinTrees) {
      root->ShiftAndRebind(offset, select, sub);
      root->AddRef();
      select.JoinTrees.push_back(root);
    }
  }
  if (condition) condition->Release();
  select.AdoptParameters(sub);
  sub.Clear(true);
  sub.Release();
}

}  // namespace

CSqlJoin* pCrossJoinOf(const CSqlQueryCommand& sub) {
  CSqlJoin* tree = nullptr;
  CSqlJoin::Operand first;  // the first operand, until a second one comes
  auto covers = [&](int32_t index) {
    if (tree) return tree->bUsesSource(index);
    return first.pJoin ? first.pJoin->bUsesSource(index) : first.nSource == index;
  };
  auto join = [&](const CSqlJoin::Operand& next) {
    if (!tree && !first.pJoin && first.nSource < 0) {
      first = next;
      return;
    }
    auto* joined = new CSqlJoin(tree ? CSqlJoin::Operand{-2, tree} : first, next, kJoinCross, false);
    joined->AddRef();
    if (tree) tree->Release();
    tree = joined;
  };
  for (CSqlJoin* root : sub.JoinTrees) join({-2, root});
  for (size_t i = 0; i < sub.Sources.size(); ++i)
    if (!covers(static_cast<int32_t>(i))) join({static_cast<int32_t>(i), nullptr});
  if (!tree && first.pJoin) {
    tree = first.pJoin;
    tree->AddRef();
  }
  return tree;
}

void RebindConditionFrom(CSqlQueryCommand& select, CSqlQueryCommand& sub) {
  CSqlQueryNode* condition = select.pWhere();
  if (!condition) return;
  condition->AddRef();
  RebindHeld(condition, select, sub);
  select.SetWhere(condition);
  condition->Release();
}

void FlattenFromSubqueries(CSqlQueryCommand& select) {
  for (size_t i = 0; i < select.FromSubqueries.size();) {
    if (bCanFlatten(select, *select.FromSubqueries[i]))
      FlattenOne(select, i);  // the same position holds the next sub-query now
    else
      ++i;
  }
  for (CSqlQueryCommand* sub : select.FromSubqueries) FlattenFromSubqueries(*sub);
}

}  // namespace sql
