// The check pass of a query command: its FROM sources and join trees, its
// select list and its WHERE condition are verified through a name resolver, and the lookups
// that name resolution asks of the command.
#include <algorithm>

#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlJoin.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlNameResolver.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

// Aliases play no part here: with FROM T A, T B the name T matches both sources and gives -1.
int32_t CSqlQueryCommand::nFindSourceByTable(const std::u16string& name) const noexcept {
  int32_t found = -1;
  for (size_t i = 0; i < Sources.size(); ++i) {
    if (!bSameSqlName(Sources[i].Name, name)) continue;
    if (found >= 0) return -1;
    found = static_cast<int32_t>(i);
  }
  return found;
}

// In both variables -2 means no match yet; a second match replaces the index with the ambiguity
// code, which further matches leave in place. Any alias result wins, even the ambiguous -3. With
// FROM A B, B the name B sets byAlias to 0 and byTable to 1, and 0 is returned.
int32_t CSqlQueryCommand::nFindFromSource(const std::u16string& name) const noexcept {
  int32_t byAlias = -2;
  int32_t byTable = -2;
  for (size_t i = 0; i < Sources.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    if (!Sources[i].Alias.empty() && bSameSqlName(Sources[i].Alias, name)) byAlias = byAlias == -2 ? index : -3;
    if (bSameSqlName(Sources[i].Name, name)) byTable = byTable == -2 ? index : -1;
  }
  return byAlias != -2 ? byAlias : byTable;
}

bool CSqlQueryCommand::bIsJoinColumn(const std::u16string& sourceName, const std::u16string& columnName) const {
  return std::any_of(JoinTrees.begin(), JoinTrees.end(), [&](const CSqlJoin* root) {
    return root->bIsJoinColumn(*this, sourceName, columnName, nullptr);
  });
}

int32_t CSqlQueryCommand::nFindSelectItemForColumn(const CSqlColumnName& column) const noexcept {
  int32_t aliasMatch = -1;
  int32_t sourceAliasMatch = -1;
  for (size_t i = 0; i < SelectItems.size(); ++i) {
    const SqlSelectItem& item = SelectItems[i];
    const auto index = static_cast<int32_t>(i);
    const bool bAliasIsName = bSameSqlName(item.OutputName(), column.Name());
    if (item.nKind == kSelectColumn && item.Column && bSameSqlName(item.Column->SourceName(), column.SourceName())) {
      if (item.Column->nSubscript() == column.nSubscript() && bSameSqlName(item.Column->Name(), column.Name()))
        return index;
      if (bAliasIsName && column.nSubscript() == -1) sourceAliasMatch = index;
    }
    if (bAliasIsName && !column.bQualified()) aliasMatch = index;
  }
  return aliasMatch >= 0 ? aliasMatch : sourceAliasMatch;
}

// Two passes are needed so that an alias late in the list beats a column name early in it. For
// SELECT B.Y AS Z, A.X AS Y the name Y gives A, though the first item's column is called Y. The
// pointer refers to the item's own column name and lives no longer than that.
const std::u16string* CSqlQueryCommand::pszSourceOfSelectColumn(const std::u16string& name) const noexcept {
  for (const SqlSelectItem& item : SelectItems)
    if (item.Column && bSameSqlName(item.OutputName(), name)) return &item.Column->SourceName();
  for (const SqlSelectItem& item : SelectItems)
    if (item.Column && bSameSqlName(item.Column->Name(), name)) return &item.Column->SourceName();
  return nullptr;
}

int32_t CSqlQueryCommand::nAddColumn(int32_t source, const std::u16string& sourceName, const std::u16string& name,
                                     int32_t subscript) {
  for (size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i].nSource == source && bSameSqlName(Columns[i].Name, name)) return static_cast<int32_t>(i);
  // Entries are only appended here, so indexes already handed out stay right, but a pointer or
  // reference to an entry may not survive the growth of the vector.
  Columns.push_back({source, sourceName, name, subscript, {}});
  return static_cast<int32_t>(Columns.size()) - 1;
}

// On a server connection nothing is resolved: the table names of FROM and of the condition's
// sub-queries are gathered and the check succeeds.
bool CSqlQueryCommand::bCheck(ISqlNameResolver& resolver) {
  if (!Connection().bRunsOnServer()) return bValidate(resolver);
  AddFromTableNames(TableNames);
  CollectConditionNames(true, TableNames);
  return true;
}

void CSqlQueryCommand::BuildSourceList() {
  for (CSqlQueryCommand* subquery : FromSubqueries) {
    auto same = [subquery](const SqlTableSource& source) { return source.pSubquery == subquery; };
    // A sub-query that already has its source is skipped, so checking the command again adds no
    // second one.
    if (std::any_of(Sources.begin(), Sources.end(), same)) continue;
    SqlTableSource& source = Sources.emplace_back();
    // Name and alias are made equal, so a lookup by either finds the sub-query. The source only
    // borrows the pointer; FromSubqueries holds the reference.
    source.Name = source.Alias = subquery->SubqueryAlias;
    source.pSubquery = subquery;
  }
}

bool CSqlQueryCommand::bCheckFromList(ISqlNameResolver& resolver) {
  for (const SqlTableSource& source : Sources) {
    // Sub-queries are checked by their own bCheck, and kDualTable is not passed to CheckTable. Of
    // the other tables, only kCheckStopped ends the pass; any other result lets it go on.
    if (source.pSubquery || bSameSqlName(source.Name, kDualTable)) continue;
    if (resolver.CheckTable(source.Name, this, PositionOf(source.Span)) == kCheckStopped) return false;
  }
  for (size_t i = 0; i < Sources.size(); ++i) {
    SqlTableSource& source = Sources[i];
    // From here on every source visited has an alias, so an unaliased table takes part in the
    // duplicate test. With FROM A, B A the first source gets alias A and the second is recorded as
    // the duplicate. Comparing with earlier sources only reports a clash once, at the later
    // source.
    if (source.Alias.empty()) source.Alias = source.Name;
    auto same = [&source](const SqlTableSource& earlier) { return bSameSqlName(earlier.Alias, source.Alias); };
    if (std::none_of(Sources.begin(), Sources.begin() + static_cast<std::ptrdiff_t>(i), same)) continue;
    if (!resolver.nRecord(kMsgDuplicateAlias, PositionOf(source.AliasSpan), source.Alias)) return false;
  }
  return true;
}

bool CSqlQueryCommand::bCheckSelectList(ISqlNameResolver& resolver) {
  constexpr int32_t kSelectListMode = 1;
  for (SqlSelectItem& item : SelectItems) {
    if (item.Column) {
      const bool bAll = item.Column->Name() == u"*";
      // A bare * names no table, so there is nothing to resolve. T.* has only its table resolved,
      // since * is no column.
      if (bAll && !item.Column->bQualified()) continue;
      if (bAll ? !item.Column->bResolveTable(resolver, this) : !item.Column->bResolve(resolver, this, kSelectListMode))
        return false;
    } else if (item.pNode) {
      item.pNode->SetContext(this);
      if (!item.pNode->Check(resolver, kSelectListMode)) return false;
    }
  }
  return true;
}

// The order matters: sub-queries become sources and are checked before the FROM list, and the FROM
// list gives every source its alias before joins and select items are resolved. The first failure
// returns false and leaves the later steps undone.
bool CSqlQueryCommand::bValidate(ISqlNameResolver& resolver) {
  resolver.ClearCurrentTable();
  BuildSourceList();
  for (CSqlQueryCommand* subquery : FromSubqueries)
    if (!subquery->bCheck(resolver)) return false;
  CollectSubqueryParameters();
  if (!bCheckFromList(resolver)) return false;
  for (CSqlJoin* root : JoinTrees) {
    if (!root->bCheckConditions(*this, resolver)) return false;
    root->ResolveDerivedIndexes(*this);
    // bCheck comes here only when the connection does not run on a server, but bValidate can also
    // be called directly, and then this test decides.
    if (!Connection().bRunsOnServer() && !root->bExpandJoinConditions(*this, resolver)) return false;
  }
  resolver.ClearCurrentTable();
  if (nKind != kCommandDelete && !bCheckSelectList(resolver)) return false;
  const bool bMergeJoins = nMode() == 0 || nMode() == 1;
  // Merging comes before pWhere is read, so the single Check below covers the join conditions as
  // well as the written WHERE. In other modes the trees keep their conditions and WHERE stays as
  // it was.
  if (bMergeJoins) MergeJoinConditions();
  if (CSqlQueryNode* condition = pWhere()) {
    condition->SetContext(this);
    resolver.ClearCurrentTable();
    if (!condition->Check(resolver, 0)) return false;
    condition->CollectSubqueryColumns(*this);
  }
  if (!bMergeJoins) return true;
  // The outer columns are marked from the trees, so this has to come before ReleaseJoins. Once the
  // trees are released, pGetJoinViews returns null; a resolver with kResolverDescriptions keeps
  // them.
  for (CSqlJoin* root : JoinTrees) root->MarkOuterColumns(*this);
  if (!(resolver.nResolverFlags & kResolverDescriptions)) ReleaseJoins();
  return true;
}

// The written WHERE is saved first because SetWhere replaces it. With root conditions J1 and J2
// and a written W, the result is ((J1 AND J2) AND W). When no tree yields a condition, WHERE is
// left alone.
void CSqlQueryCommand::MergeJoinConditions() {
  SetWrittenCondition(pWhere());
  CSqlQueryNode* combined = nullptr;
  for (CSqlJoin* root : JoinTrees) {
    CSqlQueryNode* condition = root->pCollectConditions(*this);
    if (condition) combined = combined ? new CSqlQueryNode(kOpAnd, combined, condition) : condition;
  }
  if (!combined) return;
  if (pWhere()) combined = new CSqlQueryNode(kOpAnd, combined, pWhere());
  SetWhere(combined);
}

}  // namespace sql
