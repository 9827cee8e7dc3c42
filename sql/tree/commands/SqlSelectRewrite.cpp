/*
 * Turns a SELECT into a simpler equivalent before it runs. bOptimize merges a UNION in place,
 * while Rewrite may hand back a different command to run in its stead; both leave commands of
 * another kind alone. The merge, the collapse and RewriteMinMax first test their conditions
 * without changing anything and edit the command only afterwards, so a refusal leaves it whole.
 * RewriteMinMax takes an engine, because it depends on the table's description.
 */
#include "sql/tree/commands/SqlSelectRewrite.h"

#include <algorithm>
#include <memory>

#include "sql/library/SqlLibraryEngine.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {
namespace {

inline constexpr size_t kMaxAliasLength = 257;
inline constexpr int32_t kTableKindNoRewrite = 57;

bool bSameColumn(const CSqlColumnName* a, const CSqlColumnName* b) {
  // A missing column equals only another missing one.
  if (!a || !b) return a == b;
  return bSameSqlName(a->Qualifier(), b->Qualifier()) && bSameSqlName(a->Name(), b->Name()) &&
         a->nSubscript() == b->nSubscript();
}

bool bSameSelectList(const CSqlQueryCommand& a, const CSqlQueryCommand& b) {
  if (a.SelectItems.size() != b.SelectItems.size()) return false;
  for (size_t i = 0; i < a.SelectItems.size(); ++i) {
    const SqlSelectItem& x = a.SelectItems[i];
    const SqlSelectItem& y = b.SelectItems[i];
    if (x.nKind != y.nKind || !bSameSqlName(x.Alias, y.Alias) || !bSameColumn(x.Column.get(), y.Column.get()))
      return false;
    // The null states are compared first, so IsSame runs only when both items have a node.
    if ((x.pNode == nullptr) != (y.pNode == nullptr) || (x.pNode && !x.pNode->IsSame(*y.pNode))) return false;
  }
  return true;
}

bool bHasAggregate(const CSqlQueryCommand& select) {
  return std::any_of(select.SelectItems.begin(), select.SelectItems.end(),
                     [](const SqlSelectItem& item) { return item.nKind == kSelectAggregate; });
}

// One FROM table, no grouping and no row limit: the rows are those of the table and the condition.
bool bIsPlainTableQuery(const CSqlQueryCommand& select) {
  // DISTINCT is not tested here, since the merged query is made distinct anyway.
  return select.Sources.size() == 1 && !select.Sources[0].pSubquery && !select.pHaving() && select.GroupBy.empty() &&
         select.RowLimit().nForm == 0 && !bHasAggregate(select);
}

// The item of the sub-query whose output name is name, -1 when none.
int32_t nFindSelectItemByAlias(const CSqlQueryCommand& select, const std::u16string& name) {
  for (size_t i = 0; i < select.SelectItems.size(); ++i)
    if (bSameSqlName(select.SelectItems[i].OutputName(), name)) return static_cast<int32_t>(i);
  return -1;
}

// The sub-query item each item of select names, or empty when one names none.
std::vector<int32_t> RenamedItems(const CSqlQueryCommand& select, const CSqlQueryCommand& sub) {
  std::vector<int32_t> named;
  for (const SqlSelectItem& item : select.SelectItems) {
    // Only a direct column reference can be a renaming; an expression gives -1, and one such item
    // empties the whole list.
    const int32_t found =
        item.nKind == kSelectColumn && item.Column ? nFindSelectItemByAlias(sub, item.Column->Name()) : -1;
    if (found < 0) return {};
    named.push_back(found);
  }
  return named;
}

}  // namespace

bool bCanMergeUnion(const CSqlQueryCommand& select) {
  // UNION ALL is refused because the merged query reads each record once: a record with A = 1 and
  // B = 2 comes twice from two queries on A = 1 and B = 2, but once from the OR of both.
  if (select.UnionMembers.empty() || select.bUnionAll || !bIsPlainTableQuery(select)) return false;
  return std::all_of(select.UnionMembers.begin(), select.UnionMembers.end(), [&](const CSqlCommand* member) {
    const auto* query = dynamic_cast<const CSqlQueryCommand*>(member);
    return query && query->UnionMembers.empty() && bIsPlainTableQuery(*query) &&
           bSameSqlName(query->Sources[0].Name, select.Sources[0].Name) && bSameSelectList(*query, select);
  });
}

// The conditions are joined from left to right, so c1, c2 and c3 become (c1 OR c2) OR c3. On
// success the member list is empty and the pointers it held must not be used again.
bool bMergeUnion(CSqlQueryCommand& select) {
  if (!bCanMergeUnion(select)) return false;
  // All the records when one of the queries has no condition.
  const bool bAllConditions = std::all_of(select.UnionMembers.begin(), select.UnionMembers.end(), [](CSqlCommand* m) {
    return static_cast<CSqlQueryCommand*>(m)->pWhere() != nullptr;
  });
  CSqlQueryNode* combined = bAllConditions ? select.pWhere() : nullptr;
  for (CSqlCommand* member : select.UnionMembers)
    if (combined) combined = new CSqlQueryNode(kOpOr, combined, static_cast<CSqlQueryCommand*>(member)->pWhere());
  // Holds the tree while the members whose conditions it contains are cleared and the old
  // condition is replaced; the matching Release follows SetWhere.
  if (combined) combined->AddRef();
  for (CSqlCommand* member : select.UnionMembers) {
    // The parameters move over before the member is released, because its condition now lives on
    // in select.
    select.AdoptParameters(*static_cast<CSqlQueryCommand*>(member));
    member->Clear(true);
    member->Release();
  }
  select.UnionMembers.clear();
  select.SetWhere(combined);
  if (combined) combined->Release();
  // UNION drops equal rows, but the OR alone does not: two records with the same selected values
  // would both appear.
  select.bDistinct = true;
  return true;
}

// No reference is added to the command returned, so the caller has to keep select alive while it
// uses the sub-query.
CSqlQueryCommand* pCollapseRenamingQuery(CSqlQueryCommand& select) {
  if (select.Sources.size() != 1 || !select.Sources[0].pSubquery) return &select;
  CSqlQueryCommand& sub = *select.Sources[0].pSubquery;
  if (sub.nKind != kCommandSelect && sub.nKind != kCommandUnion) return &select;
  // Filtering, grouping, DISTINCT, a row limit or UNION members in the outer query would be lost
  // with it, so each of them keeps it in place.
  if (select.pHaving() || select.pWhere() || bHasAggregate(select) || !select.GroupBy.empty() || select.bDistinct ||
      select.RowLimit().nForm != 0 || !select.UnionMembers.empty() ||
      select.SelectItems.size() != sub.SelectItems.size())
    return &select;
  const std::vector<int32_t> named = RenamedItems(select, sub);
  if (named.empty()) return &select;
  // As the counts are equal, this also rules out a column named twice: over two items, named = {0,
  // 0} leaves item 1 unmatched and the query stays.
  for (size_t i = 0; i < sub.SelectItems.size(); ++i)
    if (std::find(named.begin(), named.end(), static_cast<int32_t>(i)) == named.end()) return &select;
  sub.QueryName = select.QueryName;
  for (size_t i = 0; i < named.size(); ++i)
    sub.SelectItems[named[i]].Alias = select.SelectItems[i].OutputName().substr(0, kMaxAliasLength);
  return &sub;
}

// Flattening runs first, so the collapse judges the sources that remain after it. Below mode 2, or
// when a server or named connection takes the query, nothing is changed.
CSqlQueryCommand* pRewriteSelect(CSqlQueryCommand& select) {
  const CSqlConnectionInfo& connection = select.Connection();
  if (select.nMode() < 2 || connection.bRunsOnServer() || connection.bNamedConnectionOnly()) return &select;
  FlattenFromSubqueries(select);
  return pCollapseRenamingQuery(select);
}

void RewriteMinMax(CSqlQueryCommand& select, ISqlLibraryEngine& engine) {
  if (!select.GroupBy.empty() || select.Sources.size() != 1 || !select.JoinTrees.empty()) return;
  const auto aggregate = std::find_if(select.SelectItems.begin(), select.SelectItems.end(),
                                      [](const SqlSelectItem& item) { return item.nKind == kSelectAggregate; });
  // Exactly one aggregate may be present: MIN(K) and MAX(K) together can need two different
  // records, which a single first row cannot supply.
  if (aggregate == select.SelectItems.end() ||
      std::count_if(aggregate, select.SelectItems.end(),
                    [](const SqlSelectItem& item) { return item.nKind == kSelectAggregate; }) != 1)
    return;
  CSqlQueryNode* node = aggregate->pNode;
  if (!node || (node->nOperator() != kOpMin && node->nOperator() != kOpMax) || !node->pLeft() ||
      node->pLeft()->nOperator() != kOpColumn)
    return;
  const auto* argument = static_cast<const CSqlColumnRefNode*>(node->pLeft());
  if (!argument->bHasName()) return;
  const CSqlColumnName& column = argument->Name();
  const std::u16string& source = column.SourceName().empty() ? select.Sources[0].EffectiveName() : column.SourceName();
  ISqlTableDescription* table = engine.pGetTableDescription(source, 0);
  if (!table) return;
  uint32_t flags = 0;
  const bool bKeyed = table->nGetKind() != kTableKindNoRewrite && table->bFindItem(column.Name(), &flags) &&
                      (flags & kItemKeyFlags);
  table->Release();
  if (!bKeyed) return;
  const bool bDescending = (node->nOperator() == kOpMax) != ((flags & kItemDescending) != 0);
  // column is read from the argument under node, so the new name is built before node is released.
  auto name = std::make_unique<CSqlColumnName>(column.Qualifier(), column.Name(), column.nSubscript(),
                                               column.QualifierLocation(), column.NameLocation());
  name->SetSourceName(column.SourceName());
  aggregate->Column = std::move(name);
  aggregate->nKind = kSelectColumn;
  aggregate->pNode = nullptr;
  node->Release();
  const auto position = static_cast<int32_t>(aggregate - select.SelectItems.begin());
  select.AddOrderBy(nullptr, position, bDescending, aggregate->Span);
  SqlRowLimit top;
  top.nForm = kLimitTop;
  top.nCount = 1;
  select.SetRowLimit(top);
}

CSqlCommand* CSqlQueryCommand::bOptimize() {
  if (nKind == kCommandSelect) bMergeUnion(*this);
  return this;
}

// The caller must go on with the returned command, which can be the sub-query instead of this one.
CSqlCommand* CSqlQueryCommand::Rewrite() { return nKind == kCommandSelect ? pRewriteSelect(*this) : this; }

}  // namespace sql
