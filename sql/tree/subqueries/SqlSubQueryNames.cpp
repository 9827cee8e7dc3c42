// What a sub-query expression hands on of its statement's names and
// parameters to the command it stands in (after those of its tested
// expression).
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace sql {

namespace {

// Null for a null command as well as for one that is no query, so the callers need a single test.
CSqlQueryCommand* pQueryOf(CSqlCommand* command) noexcept { return dynamic_cast<CSqlQueryCommand*>(command); }

}  // namespace

void CSqlSubQueryNode::CollectSubqueryColumns(CSqlQueryCommand& command) {
  CSqlQueryNode::CollectSubqueryColumns(command);
  if (const CSqlQueryCommand* query = pQueryOf(m_subStatement)) command.BorrowParameters(*query);
}

void CSqlSubQueryNode::CollectNames(std::vector<std::u16string>& names, bool bDeep) {
  CSqlQueryNode::CollectNames(names, bDeep);
  CSqlQueryCommand* query = pQueryOf(m_subStatement);
  if (!query) return;
  // Comes before the loop, which reads the query's own TableNames list and would otherwise miss
  // what this call adds to it.
  if (bDeep) query->CollectTableNamesDeep();
  for (const std::u16string& name : query->TableNames) AddNameOnce(names, name);
}

// Hands the caller's list straight to the sub-query, whereas CollectNames merges the names one by
// one through AddNameOnce.
void CSqlSubQueryNode::CollectTableNames(std::vector<std::u16string>& names) {
  CSqlQueryNode::CollectTableNames(names);
  if (CSqlQueryCommand* query = pQueryOf(m_subStatement)) query->CollectTableNames(names);
}

void CSqlSubQueryNode::ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep) {
  CSqlQueryNode::ResolveTableAliases(engine, bDeep);
  if (CSqlQueryCommand* query = pQueryOf(m_subStatement)) query->ResolveTableAliases(engine, bDeep);
}

// Works on the command itself without a cast to a query, so a sub-statement of another kind is
// reached too.
void CSqlSubQueryNode::ReplaceTableNames(ISqlTableNameService& names) {
  CSqlQueryNode::ReplaceTableNames(names);
  if (m_subStatement) m_subStatement->ReplaceTableNames(names);
}

}  // namespace sql
