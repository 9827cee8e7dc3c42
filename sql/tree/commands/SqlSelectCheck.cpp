// The check pass of a SELECT beyond its query command (the members of its
// UNION, and its GROUP BY, HAVING and ORDER BY clauses), and the binding of
// the parameters of its clauses.
#include <algorithm>

#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

// Checks the clauses of a SELECT after its sources and conditions, and later puts parameter values
// into them. The check runs through the UNION members, the base command, GROUP BY with the
// grouping rule, HAVING and ORDER BY, and stops at the first step that fails; a statement that
// runs on the server skips the clause checks. Checking and binding may both replace expression
// nodes, so the code takes extra references while a node is being exchanged. A view has a further
// test that decides whether it can be updated.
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

void CSqlSelectCommand::CollectSubqueryParameters() {
  // Must come first: the base method cuts the list back to the command's own parameters and would
  // drop anything borrowed from the members before it.
  CSqlQueryCommand::CollectSubqueryParameters();
  for (const CSqlCommand* member : UnionMembers)
    if (const auto* query = dynamic_cast<const CSqlQueryCommand*>(member)) BorrowParameters(*query);
}

bool CSqlSelectCommand::bCheckGroupBy(ISqlNameResolver& resolver) {
  for (SqlOrderItem& item : GroupBy) {
    if (!item.pNode) continue;
    // Cleared for each item, so that a table left from the previous expression does not carry over
    // into this one.
    resolver.ClearCurrentTable();
    item.pNode->SetContext(this);
    if (!item.pNode->Check(resolver, 0)) return false;
  }
  // Runs even without GROUP BY items, because an aggregate alone makes the query grouped.
  return bCheckGrouping(resolver);
}

// An aggregate in the select list is enough: SELECT COUNT(*), name without GROUP BY is grouped,
// and name is then reported as not grouped.
bool CSqlSelectCommand::bIsGroupedQuery() const noexcept {
  if (!GroupBy.empty()) return true;
  return std::any_of(SelectItems.begin(), SelectItems.end(),
                     [](const SqlSelectItem& item) { return item.nKind == kSelectAggregate; });
}

bool CSqlSelectCommand::bIsGroupedItem(SqlSelectItem& item, ISqlNameResolver& resolver) {
  if (item.nKind == kSelectAggregate) return true;
  // "*" stands for columns this pass does not list.
  if (item.Column && item.Column->Name() == u"*") return true;
  for (const SqlOrderItem& group : GroupBy) {
    const auto* column = dynamic_cast<const CSqlColumnRefNode*>(group.pNode);
    if (!column) continue;
    if (item.Column && bSameColumn(column->Name(), *item.Column)) return true;
    // A GROUP BY name written without a qualifier may also match an item's output name, as in
    // SELECT a + b AS total ... GROUP BY total.
    if (!column->Name().bWrittenQualified() && bSameSqlName(column->Name().Name(), item.OutputName()))
      return true;
  }
  // When no GROUP BY column matches the item as a whole, its expression decides. A plain column
  // without a node fails here.
  return item.pNode && item.pNode->CheckGrouping(resolver);
}

bool CSqlSelectCommand::bCheckGrouping(ISqlNameResolver& resolver) {
  // The connection's server checks a statement it runs as a whole.
  if (!bIsGroupedQuery() || Connection().bNamedConnectionOnly()) return true;
  for (SqlSelectItem& item : SelectItems) {
    if (bIsGroupedItem(item, resolver)) continue;
    std::u16string name = item.OutputName();
    // An expression without an output name is reported by its SQL text.
    if (name.empty() && item.pNode) item.pNode->WriteSql(name, 0);
    // A result of zero from nRecord ends the check; otherwise the loop goes on, so several
    // ungrouped items can be recorded in one pass.
    if (!resolver.nRecord(kMsgNotGrouped, SqlNamePosition{}, name)) return false;
  }
  return true;
}

bool CSqlSelectCommand::bCheckHaving(ISqlNameResolver& resolver) {
  if (!pHaving()) return true;
  resolver.ClearCurrentTable();
  pHaving()->SetContext(this);
  if (!pHaving()->Check(resolver, 0)) return false;
  if (bIsGroupedQuery() && !pHaving()->CheckGrouping(resolver)) {
    std::u16string text;
    pHaving()->WriteSql(text, 0);
    // When nRecord lets the check continue, HAVING counts as checked but skips the replacement and
    // optimization below.
    return resolver.nRecord(kMsgNotGrouped, PositionOf(HavingLocation), text) != 0;
  }
  // Outside a grouping mode, HAVING reads the values of the select items.
  if (!(resolver.nResolverFlags & kResolverGroupingModes)) ReplaceItemExpressions(pHaving());
  // Optimize takes the reference the command held and hands one back.
  CSqlQueryNode* having = pHaving();
  // This is the reference that Optimize consumes; the command's own one stays in place until
  // SetHaving replaces the condition.
  having->AddRef();
  CSqlQueryNode* optimized = having->Optimize(1, reinterpret_cast<uintptr_t>(having));
  // Stored before the returned reference is released, so the optimized condition is held by the
  // command when the local reference goes.
  SetHaving(optimized);
  optimized->Release();
  // Read again through pHaving(), as optimizing may have put a different node there.
  if (pHaving()) pHaving()->CollectSubqueryColumns(*this);
  return true;
}

bool CSqlSelectCommand::bCheckOrderBy(ISqlNameResolver& resolver) {
  for (SqlOrderItem& item : OrderBy) {
    if (!item.pNode) continue;
    resolver.ClearCurrentTable();
    item.pNode->SetContext(this);
    if (!item.pNode->Check(resolver, 0)) return false;
  }
  // Drops repeated sort columns, which cannot change the order any more. ORDER BY 1, 2, 1 keeps
  // the first two items, and the first occurrence decides the direction. Items with a negative
  // column are expressions and are always kept.
  for (size_t i = 0; i < OrderBy.size(); ++i) {
    const int32_t column = OrderBy[i].nColumn;
    auto earlier = [column](const SqlOrderItem& item) { return item.nColumn == column; };
    if (column < 0 || std::none_of(OrderBy.begin(), OrderBy.begin() + static_cast<std::ptrdiff_t>(i), earlier))
      continue;
    // The list holds a reference to each node and erasing an item does not release it.
    if (OrderBy[i].pNode) OrderBy[i].pNode->Release();
    // Stepping back makes the loop look at the item that moved into this place. i is at least 1
    // here, since an earlier item matched.
    OrderBy.erase(OrderBy.begin() + static_cast<std::ptrdiff_t>(i--));
  }
  return true;
}

namespace {

// The first of the columns that names a computed item of the view (one that
// is not a plain column), else null.
const CSqlColumnName* pComputedItemColumn(const CSqlQueryCommand& view,
                                          const std::vector<const CSqlColumnName*>& columns) {
  // The result is one of the pointers passed in, so the caller can report the place where the
  // statement names that column.
  for (const CSqlColumnName* column : columns) {
    auto computed = [column](const SqlSelectItem& item) {
      return item.nKind != kSelectColumn && bSameSqlName(item.OutputName(), column->Name());
    };
    if (std::any_of(view.SelectItems.begin(), view.SelectItems.end(), computed)) return column;
  }
  return nullptr;
}

}  // namespace

bool CSqlSelectCommand::bCheckUpdatableView(ISqlNameResolver& resolver, const CSqlQueryCommand* modifier,
                                            const std::vector<SqlAssignment>* assignments) {
  // The restrictions apply to views only; any other SELECT passes at once.
  if (!bFromView) return true;
  auto refuse = [&](const SqlLocation& where) {
    resolver.nRecord(kMsgViewNotUpdatable, PositionOf(where), QueryName);
    return false;
  };
  if (Sources.empty()) return refuse(SqlLocation{});
  // The message points at the second source, the first one that is too many.
  if (Sources.size() > 1) return refuse(Sources[1].Span);
  const SqlTableSource& source = Sources[0];
  if (!source.pSubquery && (source.Name == u"###DUAL0###" || source.Name == kDualTable)) return refuse(source.Span);
  if (!UnionMembers.empty() || bIsGroupedQuery()) return refuse(SqlLocation{});
  if (pHaving()) return refuse(HavingLocation);
  if (bDistinct) return refuse(SqlLocation{});
  // Gathers the columns to be changed from the assignments and from the modifier's select items.
  // Either may be null; with neither, no computed item can be hit. For a view SELECT a, b + 1 AS
  // c, changing a is accepted and changing c is refused at the place where c is named.
  std::vector<const CSqlColumnName*> changed;
  if (assignments)
    for (const SqlAssignment& assignment : *assignments)
      if (assignment.Column) changed.push_back(assignment.Column.get());
  if (modifier)
    for (const SqlSelectItem& item : modifier->SelectItems)
      if (item.Column) changed.push_back(item.Column.get());
  if (const CSqlColumnName* column = pComputedItemColumn(*this, changed)) return refuse(column->NameLocation());
  return true;
}

bool CSqlSelectCommand::bBindRowLimit(const CSqlParameterSet& parameters, CSqlStatus* status) {
  SqlRowLimit limit = RowLimit();
  // Local references while the limit is rebuilt from the bound parameters.
  for (CSqlQueryNode* node : {limit.pCount, limit.pOffset})
    if (node) node->AddRef();
  const bool bBound =
      (!limit.pCount || CSqlQueryNode::BindParametersOfOperand(limit.pCount, parameters, status, true)) &&
      (!limit.pOffset || CSqlQueryNode::BindParametersOfOperand(limit.pOffset, parameters, status, true));
  // Stored even when binding failed, because the local copy may already hold replaced nodes. The
  // references released afterwards are those of the nodes now in limit, not necessarily the ones
  // taken above.
  SetRowLimit(limit);
  for (CSqlQueryNode* node : {limit.pCount, limit.pOffset})
    if (node) node->Release();
  return bBound;
}

bool CSqlSelectCommand::bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) {
  CSqlQueryCommand::bBindParameters(parameters, status);
  for (CSqlCommand* member : UnionMembers)
    if (!member->bBindParameters(parameters, status)) return false;
  if (CSqlQueryNode* having = pHaving()) {
    having->AddRef();  // while the bound condition replaces it
    const bool bBound = CSqlQueryNode::BindParametersOfOperand(having, parameters, status, false);
    // Comes before the test of bBound, so the command and the local reference agree on the node in
    // the failure case too. Binding may leave having null, hence the test before Release.
    SetHaving(having);
    if (having) having->Release();
    if (!bBound) return false;
  }
  if (!bBindRowLimit(parameters, status)) return false;
  // The list's own pointer is passed, so a replacement node lands directly in the item.
  for (SqlOrderItem& item : OrderBy)
    if (item.pNode && !CSqlQueryNode::BindParametersOfOperand(item.pNode, parameters, status, true)) return false;
  // Walks from the last item to the first; testing before the decrement ends the loop at 0 without
  // an unsigned index wrapping into the body.
  for (size_t i = SelectItems.size(); i-- > 0;) {
    CSqlQueryNode*& node = SelectItems[i].pNode;
    if (node && !CSqlQueryNode::BindParametersOfOperand(node, parameters, status, true)) return false;
  }
  return true;
}

}  // namespace sql
