// View expansion: a FROM table that is a view becomes a sub-query of FROM
// parsed from the view's text, known by the table's alias (or name), and
// the join trees follow the source's new place. The sub-queries of FROM,
// the sub-query expressions and the UNION members expand theirs.
#include <algorithm>

#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {
namespace {

// The numbers a view is refused with: met again inside its own expansion,
// or a text that is no SELECT (as a text without a command).
constexpr int32_t kMsgViewInItself = 9;
constexpr int32_t kMsgViewNotSelect = 17;

// Every FROM source of the command, of its FROM sub-queries and of the
// commands of its sub-query expressions records the view it came from.
void MarkViewOrigin(CSqlQueryCommand& command, const std::u16string& viewName) {
  for (SqlTableSource& source : command.Sources) source.ViewName = viewName;
  for (CSqlQueryCommand* subquery : command.FromSubqueries) MarkViewOrigin(*subquery, viewName);
  for (CSqlSubQueryNode* node : command.SubqueryNodes)
    if (auto* inner = dynamic_cast<CSqlQueryCommand*>(node->pSubStatement())) MarkViewOrigin(*inner, viewName);
}

bool bIsQueryKind(int32_t kind) noexcept { return kind >= kCommandSelect && kind <= kCommandDelete; }

}  // namespace

void CSqlQueryCommand::OnSourceReplaced(int32_t index, int32_t subquery) noexcept {
  for (CSqlJoin* root : JoinTrees) root->OnSourceReplaced(index, subquery);
}

bool CSqlQueryCommand::bExpandViews(ISqlNameResolver& resolver, SqlCommandParser parse) {
  std::vector<std::u16string> views;
  return bExpandViewsWithin(resolver, parse, views);
}

bool CSqlQueryCommand::bExpandViewsWithin(ISqlNameResolver& resolver, SqlCommandParser parse,
                                          std::vector<std::u16string>& views) {
  if (!bIsQueryKind(nGetKind())) return true;
  const size_t written = FromSubqueries.size();
  std::vector<std::u16string> expanded;  // the view of each sub-query added
  for (size_t i = 0; i < Sources.size();) {
    const SqlTableSource& source = Sources[i];
    std::u16string text;
    const int32_t answer = source.pSubquery ? kNoView : resolver.nGetViewText(source.Name, text);
    if (answer == kViewFailed) return false;
    if (answer == kNoView) {
      ++i;
      continue;
    }
    auto same = [&source](const std::u16string& view) { return bSameSqlName(view, source.Name); };
    if (std::any_of(views.begin(), views.end(), same)) {
      resolver.nRecord(kMsgViewInItself, PositionOf(source.Span), source.Name);
      return false;
    }
    const std::u16string viewName = source.Name;
    if (!bReplaceView(resolver, parse, i, text)) return false;
    expanded.push_back(viewName);
  }
  for (size_t i = 0; i < FromSubqueries.size(); ++i) {
    CSqlQueryCommand& subquery = *FromSubqueries[i];
    const bool bView = i >= written;
    if (bView) views.push_back(expanded[i - written]);
    const bool bExpanded = subquery.bExpandViewsWithin(resolver, parse, views);
    if (bView) views.pop_back();
    if (!bExpanded) return false;
  }
  return bExpandInnerViews(resolver, parse, views);
}

bool CSqlQueryCommand::bExpandInnerViews(ISqlNameResolver& resolver, SqlCommandParser parse,
                                         std::vector<std::u16string>& views) {
  std::vector<CSqlQueryCommand*> inner;
  for (CSqlSubQueryNode* node : SubqueryNodes)
    if (auto* command = dynamic_cast<CSqlQueryCommand*>(node->pSubStatement())) inner.push_back(command);
  for (CSqlCommand* member : UnionMembers)
    if (auto* command = dynamic_cast<CSqlQueryCommand*>(member)) inner.push_back(command);
  return std::all_of(inner.begin(), inner.end(),
                     [&](CSqlQueryCommand* command) { return command->bExpandViewsWithin(resolver, parse, views); });
}

bool CSqlQueryCommand::bReplaceView(ISqlNameResolver& resolver, SqlCommandParser parse, size_t index,
                                    const std::u16string& text) {
  const SqlTableSource source = Sources[index];
  int32_t message = 0;
  CSqlCommand* parsed = parse(text, *this, message);
  auto* view = parsed && parsed->nGetKind() == kCommandSelect ? dynamic_cast<CSqlQueryCommand*>(parsed) : nullptr;
  if (!view) {
    if (parsed) parsed->Release();
    resolver.nRecord(parsed ? kMsgViewNotSelect : message, PositionOf(source.Span), source.Name);
    return false;
  }
  view->SetSourceText(text);
  const int32_t position = nAddFromSubquery(view, source.EffectiveName());
  Sources.erase(Sources.begin() + static_cast<std::ptrdiff_t>(index));
  OnSourceReplaced(static_cast<int32_t>(index), position);
  MarkViewOrigin(*view, source.Name);
  view->bFromView = true;
  view->Release();
  return true;
}

}  // namespace sql
