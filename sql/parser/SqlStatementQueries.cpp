// The builders that fill a query clause by clause: its select list, the
// tables of FROM, GROUP BY with HAVING, ORDER BY, DISTINCT, the row limit and
// UNION; the columns and value rows of INSERT and the assignments of UPDATE.
// A node the command keeps leaves the statement's pending nodes.
#include "sql/library/SqlTextHelpers.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace {

// Turns an optional text of the grammar into a string, empty when the text is null.
std::u16string TextOr(const char16_t* text) { return text ? text : u""; }

}  // namespace

// Null both when there is no current command and when it is not a query, so the builders here test
// the result before using it.
sql::CSqlQueryCommand* CSqlStatement::pCurrentQuery() const noexcept {
  return dynamic_cast<sql::CSqlQueryCommand*>(pCurrentCommand());
}

// The command's methods answer with a message number, and zero means there is nothing to report.
void CSqlStatement::ReportAnswer(int32_t message) {
  if (message) ReportError(message);
}

// A plain column and an expression take different ways into the select list: the column goes in as
// a name, the expression as its node. A message from the query does not stop the node from being
// released.
void CSqlStatement::AddSelectItem(sql::CSqlQueryNode* node, const char16_t* alias, const SqlLocation& span,
                                  const SqlLocation& aliasSpan) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query || !node) return;
  // A message about an aliased item points at the alias, otherwise at the item itself.
  const SqlLocation& where = alias ? aliasSpan : span;
  if (auto* column = dynamic_cast<sql::CSqlColumnRefNode*>(node)) {
    const sql::CSqlColumnName& name = column->Name();
    // The query takes ownership of a name, while the node keeps its own, so a new one is built
    // from the parts.
    auto detached = std::make_unique<sql::CSqlColumnName>(name.Qualifier(), name.Name(), name.nSubscript(),
                                                          name.QualifierLocation(), name.NameLocation());
    ReportAnswer(query->AddSelectColumn(std::move(detached), TextOr(alias), where));
  } else {
    ReportAnswer(query->AddSelectExpression(node, TextOr(alias), where));
  }
  // The query now has what it needs, either the new name or the node itself, and the statement
  // gives up its hold.
  ReleasePending(node);
}

void CSqlStatement::AddSelectStar(const SqlLocation& span) {
  if (sql::CSqlQueryCommand* query = pCurrentQuery())
    ReportAnswer(query->AddSelectColumn(std::unique_ptr<sql::CSqlColumnName>(pNewColumnName(u"*", -1, span)), u"",
                                        span));
}

void CSqlStatement::AddAggregateItem(sql::CSqlQueryNode* aggregate, const char16_t* alias,
                                     const SqlLocation& aliasSpan) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query || !aggregate) return;
  query->AppendSelectItem(aggregate, TextOr(alias), aliasSpan);
  ReleasePending(aggregate);
}

// Answers the index of a source in the current query, or -1 when there is none to give. A table
// already known under the same name is reused: FROM T, T yields one source, while FROM T a, T b
// yields two.
int32_t CSqlStatement::nAddTable(const char16_t* name, const char16_t* alias, const SqlLocation& span,
                                 const SqlLocation& aliasSpan) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query) return -1;
  const std::u16string table = TextOr(name);
  // The alias hides the table's name, so the search goes by the alias; an empty alias counts as
  // none.
  const std::u16string known = alias && *alias ? std::u16string(alias) : table;
  const int32_t found = query->nFindSource(known);
  // The search's own -2 is turned into the -1 that callers of this method get for failure.
  if (found == -2) return -1;
  if (found >= 0) return found;
  return query->AddTableSource(table, TextOr(alias), span, aliasSpan);
}

// Each operand is either a table index with a null join, or a join with the index -2. The pointer
// returned is borrowed, because the method gives up its own reference before it returns.
sql::CSqlJoin* CSqlStatement::pJoin(sql::CSqlJoin::Operand left, sql::CSqlJoin::Operand right, int32_t kind,
                                    int32_t bNatural) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query) return nullptr;
  DeepenCommand(kCommandDepth);  // a chain of joins nests in every walk over them
  auto* join = new sql::CSqlJoin(left, right, kind, bNatural != 0);
  // This reference keeps the join alive while the query takes it in. If AddRootJoin throws, the
  // release in the handler drops it; otherwise the release below leaves the join to the query.
  join->AddRef();
  try {
    query->AddRootJoin(join);
  } catch (...) {
    join->Release();
    throw;
  }
  join->Release();
  return join;
}

sql::CSqlJoin* CSqlStatement::nJoinTT(int32_t left, int32_t right, int32_t kind, int32_t bNatural) {
  return pJoin({left, nullptr}, {right, nullptr}, kind, bNatural);
}

sql::CSqlJoin* CSqlStatement::nJoinJT(sql::CSqlJoin* left, int32_t right, int32_t kind, int32_t bNatural) {
  // A join that could not be built gives no join above it either, so the failure travels up the
  // chain.
  if (!left) return nullptr;
  return pJoin({-2, left}, {right, nullptr}, kind, bNatural);
}

sql::CSqlJoin* CSqlStatement::nJoinTJ(int32_t left, sql::CSqlJoin* right, int32_t kind, int32_t bNatural) {
  if (!right) return nullptr;
  return pJoin({left, nullptr}, {-2, right}, kind, bNatural);
}

sql::CSqlJoin* CSqlStatement::nJoinJJ(sql::CSqlJoin* left, sql::CSqlJoin* right, int32_t kind, int32_t bNatural) {
  if (!left || !right) return nullptr;
  return pJoin({-2, left}, {-2, right}, kind, bNatural);
}

void CSqlStatement::SetCondition(sql::CSqlJoin* join, sql::CSqlQueryNode* condition) {
  if (!join || !condition) return;
  // The condition is given to the join together with the command it belongs to, and only then
  // leaves the pending nodes.
  join->SetCondition(condition, pCurrentCommand());
  ReleasePending(condition);
}

void CSqlStatement::AddGroupBy(sql::CSqlQueryNode* expression, const SqlLocation& span) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query || !expression) return;
  query->AddGroupBy(expression, span);
  ReleasePending(expression);
}

// HAVING and the location of GROUP BY are independent: either may be null, and what the query
// already has for it is then left alone.
void CSqlStatement::EndGroupBy(sql::CSqlQueryNode* having, const SqlLocation& havingSpan,
                               const SqlLocation* groupBySpan) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query) return;
  if (having) {
    query->SetHaving(having);
    query->HavingLocation = havingSpan;
    ReleasePending(having);
  }
  if (groupBySpan) query->GroupByLocation = *groupBySpan;
}

void CSqlStatement::AddOrderByExpr(sql::CSqlQueryNode* expression, int32_t bDescending, const SqlLocation& span) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query || !expression) return;
  // An expression goes in with the position -1; AddOrderByColumn does the reverse and passes a
  // null expression with a position.
  query->AddOrderBy(expression, -1, bDescending != 0, span);
  ReleasePending(expression);
}

void CSqlStatement::AddOrderByColumn(int32_t column, int32_t bDescending, const SqlLocation& span) {
  // Positions in the statement count from 1 and those in the query from 0, so ORDER BY 2 is stored
  // as 1.
  if (sql::CSqlQueryCommand* query = pCurrentQuery()) query->AddOrderBy(nullptr, column - 1, bDescending != 0, span);
}

void CSqlStatement::EndOrderBy(const SqlLocation* span) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (query && span) query->OrderByLocation = *span;
}

void CSqlStatement::SetSelectOptions(int32_t bAll, int32_t form, int32_t count, int32_t bPercent) noexcept {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query) return;
  query->bDistinct = !bAll;
  // The fields are the form, count, offset, percent mark, count node and offset node. The variants
  // below put a zero where a parameter node supplies the number.
  SetRowLimit(*query, {form, count, 0, bPercent != 0, nullptr, nullptr});
}

void CSqlStatement::SetSelectOptionsParam(int32_t bAll, int32_t form, sql::CSqlQueryNode* count,
                                          int32_t bPercent) noexcept {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query) return;
  query->bDistinct = !bAll;
  SetRowLimit(*query, {form, 0, 0, bPercent != 0, count, nullptr});
}

void CSqlStatement::SetLimit(int32_t form, int32_t count, int32_t offset) noexcept {
  if (sql::CSqlQueryCommand* query = pCurrentQuery())
    SetRowLimit(*query, {form, count, offset, false, nullptr, nullptr});
}

void CSqlStatement::SetLimitParamCount(int32_t form, sql::CSqlQueryNode* count, int32_t offset) noexcept {
  if (sql::CSqlQueryCommand* query = pCurrentQuery()) SetRowLimit(*query, {form, 0, offset, false, count, nullptr});
}

void CSqlStatement::SetLimitParamOffset(int32_t form, int32_t count, sql::CSqlQueryNode* offset) noexcept {
  if (sql::CSqlQueryCommand* query = pCurrentQuery()) SetRowLimit(*query, {form, count, 0, false, nullptr, offset});
}

void CSqlStatement::SetLimitParams(int32_t form, sql::CSqlQueryNode* count, sql::CSqlQueryNode* offset) noexcept {
  if (sql::CSqlQueryCommand* query = pCurrentQuery()) SetRowLimit(*query, {form, 0, 0, false, count, offset});
}

// All the limit builders end here. The query gets the nodes before the statement releases them; a
// limit of plain numbers has no nodes to release.
void CSqlStatement::SetRowLimit(sql::CSqlQueryCommand& query, const sql::SqlRowLimit& limit) noexcept {
  query.SetRowLimit(limit);
  if (limit.pCount) ReleasePending(limit.pCount);
  if (limit.pOffset) ReleasePending(limit.pOffset);
}

// The right side is popped first, which makes the left side the current command again. In A UNION
// B UNION C, B is added to A and then C to the same A.
void CSqlStatement::AddUnion(int32_t bAll, const SqlLocation& leftSpan, const SqlLocation& rightSpan) {
  sql::CSqlCommand* right = pPopCommand();
  if (!right) return;
  sql::CSqlQueryCommand* left = pCurrentQuery();
  if (left) {
    GiveSourceText(*left, leftSpan);
    GiveSourceText(*right, rightSpan);
    // Only a command without a kind becomes a union, so one that already has a kind keeps it, as
    // does the left side on the second UNION of a chain.
    if (left->nKind == sql::kCommandNone) left->nKind = sql::kCommandUnion;
    left->AddUnionMember(right, bAll != 0);
  }
  // Popping passed a reference to this method; it is given back even when there is no left query
  // to take the member.
  right->Release();
  DeepenCommand(1);  // the members' conditions may be merged into one chain of ORs
}

// Ends a subquery in FROM: it is popped, and the query below it, now current, takes it as a
// source. The answer is -1 when either of the two is not a query.
int32_t CSqlStatement::nEndSubQueryTable(const char16_t* alias, const SqlLocation& span) {
  sql::CSqlCommand* popped = pPopCommand();
  if (!popped) return -1;
  int32_t index = -1;
  auto* subquery = dynamic_cast<sql::CSqlQueryCommand*>(popped);
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (subquery && query) {
    GiveSourceText(*subquery, span);
    index = query->nAddFromSubquery(subquery, TextOr(alias));
  }
  popped->Release();
  return index;
}

void CSqlStatement::GiveSourceText(sql::CSqlCommand& command, const SqlLocation& span) {
  // The first text stays, so a later, wider span in a chain of unions does not replace that of the
  // first member.
  if (!command.SourceText().empty()) return;
  sql::SqlLocatedText source;
  sql::InitLocatedText(source, m_text, span.first_column, span.last_column);
  command.SetSourceText(source.text);
  command.SetSourceLocation(source.first, source.last);
}

// Zero is the answer both for a column added without complaint and for one that was not added for
// lack of a query or column; any other answer is the message already reported.
int32_t CSqlStatement::AddInsertColumn(sql::CSqlColumnName* column, const SqlLocation& span) {
  sql::CSqlQueryCommand* query = pCurrentQuery();
  if (!query || !column) return 0;
  std::unique_ptr<sql::CSqlColumnName> taken = Take(column);
  if (!taken) return 0;
  const int32_t answer = query->AddSelectColumn(std::move(taken), u"", span);
  ReportAnswer(answer);
  return answer;
}

void CSqlStatement::AddValue(sql::CSqlQueryNode* expression, const SqlLocation& span) {
  auto* insert = pCurrentOf<sql::CSqlInsertCommand>(sql::kCommandInsert);
  if (!insert) return;
  // A null expression is passed on rather than refused, so it still takes its place in the row.
  insert->AddDefaultValue(expression, span);
  if (expression) ReleasePending(expression);
}

void CSqlStatement::EndValuesRow() noexcept {
  if (auto* insert = pCurrentOf<sql::CSqlInsertCommand>(sql::kCommandInsert)) insert->EndValuesRow();
}

void CSqlStatement::AddAssignment(sql::CSqlColumnName* column, sql::CSqlQueryNode* expression,
                                  const SqlLocation& span) {
  if (!column) return;
  // The copy must be made before AddInsertColumn, which takes ownership of the column and hands it
  // to the query. The assignment then gets a name of its own.
  auto copy = std::make_unique<sql::CSqlColumnName>(column->Qualifier(), column->Name(), column->nSubscript(),
                                                    column->QualifierLocation(), column->NameLocation());
  // The answer is not used: a column that drew a message has been reported, and its assignment is
  // still recorded.
  AddInsertColumn(column, span);
  auto* update = pCurrentOf<sql::CSqlUpdateCommand>(sql::kCommandUpdate);
  if (!update || !expression) return;
  update->AddAssignment(std::move(copy), expression, span);
  ReleasePending(expression);
}
