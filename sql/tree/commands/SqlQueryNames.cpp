// What a query command gathers and renames across its sub-queries: its
// parameter list, the names of the tables it reads, the tables behind the
// aliases the engine knows, and the substitute names of its tables.
#include <algorithm>

#include "common/errors/CXError.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/library/SqlModule.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlTableNameService.h"
#include "sql/tree/predicates/SqlParamNode.h"

namespace sql {

namespace {

// The engine's answer false with an error that is not "not found" is thrown.
void ThrowFailure(const CXError& error) {
  // Gathers and changes table names and parameters over a whole query tree. Most walks handle this
  // command's sources first, then recurse into the FROM sub-queries, and finally hand over to the
  // WHERE condition for the sub-queries it may hold. The parameter list has two parts: the first
  // nOwnParameters entries carry references held by this command, and the entries after them are
  // borrowed from sub-queries without a reference. The methods that change the list keep that
  // boundary correct.
  if (error.bIsError()) ThrowAsSqlError(error);
}

// The table the engine gives for a source that is no view.
void ResolveSourceAlias(SqlTableSource& source, ::ISqlLibraryEngine& engine) {
  CXError error;
  if (engine.bGetViewText(source.Name, nullptr, error)) return;
  ThrowFailure(error);
  std::u16string table;
  if (!engine.bResolveAlias(source.Name, table, error)) ThrowFailure(error);
  // A name with no table behind it stays as written.
  if (table.empty()) return;
  // The written name is saved as the alias before Name is overwritten, so the source can still be
  // found by it. If T1 resolves to ORDERS, the source becomes ORDERS with alias T1; an alias given
  // in the statement is kept.
  if (source.Alias.empty()) source.Alias = source.Name;
  source.Name = table;
}

}  // namespace

void CSqlQueryCommand::AddParameter(CSqlParamNode* parameter) {
  parameter->AddRef();
  try {
    Parameters.push_back(parameter);
  } catch (...) {
    parameter->Release();
    throw;
  }
  // Counts the whole list as own, so parameters must be added before any are borrowed.
  nOwnParameters = Parameters.size();
}

// Takes the other command's whole list, including what it borrowed itself. No reference is added,
// so the lender has to outlive the use of these entries.
void CSqlQueryCommand::BorrowParameters(const CSqlQueryCommand& other) {
  Parameters.insert(Parameters.end(), other.Parameters.begin(), other.Parameters.end());
}

// Moves ownership without touching reference counts. With own [a, b], borrowed [p, q, r] and
// merged owning [p, q], the list becomes [a, b, p, q, r] with four owned entries.
void CSqlQueryCommand::AdoptParameters(CSqlQueryCommand& merged) {
  const auto first = merged.Parameters.begin();
  std::vector<CSqlParamNode*> adopted(first, first + static_cast<std::ptrdiff_t>(merged.nOwnParameters));
  auto isAdopted = [&adopted](CSqlParamNode* parameter) {
    return std::find(adopted.begin(), adopted.end(), parameter) != adopted.end();
  };
  const auto own = Parameters.begin() + static_cast<std::ptrdiff_t>(nOwnParameters);
  // Only the borrowed tail is searched; an adopted parameter left there would be listed twice.
  Parameters.erase(std::remove_if(own, Parameters.end(), isAdopted), Parameters.end());
  Parameters.insert(Parameters.begin() + static_cast<std::ptrdiff_t>(nOwnParameters), adopted.begin(), adopted.end());
  // The merged command's list keeps its entries, now borrowed.
  nOwnParameters += adopted.size();
  // Without this reset both commands would count the same references as their own.
  merged.nOwnParameters = 0;
}

void CSqlQueryCommand::CollectSubqueryParameters() {
  // A second check gathers the borrowed parameters afresh.
  Parameters.resize(nOwnParameters);
  // Only direct sub-queries are visited. Deeper parameters arrive through their borrowed parts, so
  // the sub-queries must have collected theirs first.
  for (const CSqlQueryCommand* subquery : FromSubqueries) BorrowParameters(*subquery);
}

const char16_t* CSqlQueryCommand::pszNextParameterName(bool bRestart) {
  const int32_t index = nNextCursor(bRestart, Parameters.size());
  return index < 0 ? nullptr : Parameters[index]->Name().c_str();
}

void CSqlQueryCommand::AddSourceTableNames(std::vector<std::u16string>& names) const {
  for (const SqlTableSource& source : Sources)
    if (!source.pSubquery) AddNameOnce(names, source.Name);
}

// Stays within FROM, while CollectTableNames also follows the WHERE condition.
void CSqlQueryCommand::AddFromTableNames(std::vector<std::u16string>& names) const {
  AddSourceTableNames(names);
  for (const CSqlQueryCommand* subquery : FromSubqueries) subquery->AddFromTableNames(names);
}

void CSqlQueryCommand::CollectTableNames(std::vector<std::u16string>& names) {
  AddSourceTableNames(names);
  for (CSqlQueryCommand* subquery : FromSubqueries) subquery->CollectTableNames(names);
  if (pWhere()) pWhere()->CollectTableNames(names);
}

void CSqlQueryCommand::CollectConditionNames(bool bDeep, std::vector<std::u16string>& names) {
  if (pWhere()) pWhere()->CollectNames(names, bDeep);
}

void CSqlQueryCommand::ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep) {
  for (SqlTableSource& source : Sources)
    if (!source.pSubquery && source.ViewName.empty()) ResolveSourceAlias(source, engine);
  // Sub-queries are visited whatever bDeep says; the flag is only passed along.
  for (CSqlQueryCommand* subquery : FromSubqueries) subquery->ResolveTableAliases(engine, bDeep);
  if (pWhere()) pWhere()->ResolveTableAliases(engine, bDeep);
}

CSqlCommand* CSqlQueryCommand::ReplaceTableNames(ISqlTableNameService& names) {
  for (SqlTableSource& source : Sources) {
    if (source.pSubquery) continue;
    std::u16string substitute = names.GetSubstituteName(source.Name);
    // An empty answer means no substitute, and the name stays. The alias is left alone.
    if (!substitute.empty()) source.Name = std::move(substitute);
  }
  for (CSqlQueryCommand* subquery : FromSubqueries) subquery->ReplaceTableNames(names);
  if (pWhere()) pWhere()->ReplaceTableNames(names);
  return this;
}

CSqlCommand* CSqlQueryCommand::RenameTablesInText(std::u16string& text, ISqlTableNameService& names) {
  // Replacing from the last source to the first keeps the earlier spans valid when a name changes
  // length; this relies on the sources being in text order.
  for (auto source = Sources.rbegin(); source != Sources.rend(); ++source) {
    if (source->pSubquery) continue;
    const std::u16string renamed = names.GetSubstituteName(source->Name);
    if (renamed.empty() || bSameSqlName(renamed, source->Name)) continue;
    const int32_t first = source->Span.first_column;
    const int32_t last = source->Span.last_column;
    if (first < 0 || last < first || static_cast<size_t>(last) >= text.size()) continue;
    const bool bOwnAlias = !source->Alias.empty() && !bSameSqlName(source->Alias, source->Name);
    // Spans include their last column, hence the + 1. Renaming t1 to x in "FROM t1" (columns 5 to
    // 6) gives "FROM x t1": the old name becomes the alias, so that references to it still work. A
    // source with an alias of its own needs only the new name.
    text.replace(first, last - first + 1, bOwnAlias ? renamed : renamed + u' ' + source->Name);
  }
  return this;
}

void CSqlQueryCommand::RegisterSubquerySources() {
  BuildSourceList();
  for (CSqlQueryCommand* subquery : FromSubqueries) subquery->RegisterSubquerySources();
}

void CSqlQueryCommand::RegisterSourcesWithJoins() {
  RegisterSubquerySources();
  // Runs after the source lists of this command and its sub-queries are built, because the joins
  // refer to sources by index.
  for (CSqlJoin* root : JoinTrees) root->ResolveDerivedIndexes(*this);
}

}  // namespace sql
