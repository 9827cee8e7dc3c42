#pragma once
// The command of a SELECT: besides its WHERE condition, the select list, the
// tables of its FROM clause, GROUP BY with HAVING, ORDER BY, DISTINCT and the
// row limit, and the members joined to it by UNION. It holds one reference
// to every node and member command it keeps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sql/tree/pieces/SqlValue.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/commands/SqlQueryLists.h"
#include "sql/tree/names/SqlColumnDescription.h"
#include "sql/tree/names/SqlColumnName.h"

namespace sql {

class CSqlCopyMap;
class CSqlJoin;
class CSqlParamNode;
class CSqlQueryNode;
class CSqlSubQueryNode;

// The map's copy of node, else a new duplicate of it (no reference taken).
CSqlQueryNode* pCopiedNode(const CSqlQueryNode* node, CSqlCopyMap& map);
class ISqlNameResolver;

// How a select item was written.
enum SqlSelectItemKind : int32_t { kSelectColumn = 0, kSelectExpression = 1, kSelectAggregate = 2 };

struct SqlSelectItem {
  int32_t nKind = kSelectColumn;
  std::unique_ptr<CSqlColumnName> Column;  // a column item's name ("*" for all)
  CSqlQueryNode* pNode = nullptr;          // an expression's or an aggregate's node (one reference)
  std::u16string Alias;
  SqlLocation Span{};
  bool bOptimized = false;  // the expression was optimized once in its column's place
  // The name the item is known by: its alias, else its column's name with
  // every character a name cannot hold replaced by "_" ("*" stays "*"). The
  // column itself keeps its written name to bind to its table.
  std::u16string OutputName() const;
};

class CSqlQueryCommand;

struct SqlTableSource {
  std::u16string Name;
  std::u16string Alias;
  SqlLocation Span{};
  SqlLocation AliasSpan{};
  CSqlQueryCommand* pSubquery = nullptr;  // a sub-query of FROM, which FromSubqueries holds
  std::u16string ViewName;                // the view the source came from (empty when written)
  // The name the rest of the query knows the table by.
  const std::u16string& EffectiveName() const noexcept { return Alias.empty() ? Name : Alias; }
};

// An entry of the command's column list: a column of a FROM source that
// column references are bound to, and its description.
struct SqlColumnEntry {
  int32_t nSource = -1;
  std::u16string SourceName;
  std::u16string Name;
  int32_t nSubscript = -1;
  SqlColumnDescription Description;
};

// A GROUP BY or ORDER BY item: an expression, or for ORDER BY a column number.
struct SqlOrderItem {
  CSqlQueryNode* pNode = nullptr;  // one reference
  int32_t nColumn = -1;            // from 0, -1 for an expression
  bool bDescending = false;
  SqlLocation Span{};
};

// TOP/BOTTOM and LIMIT: the form (0 none, 1 TOP, 2 BOTTOM, 3 LIMIT offset,
// count, 4 LIMIT count OFFSET offset), the count and the offset, each a
// number or a parameter (one reference), and PERCENT.
// ORDER BY items separated by ", ": a column number from 1, or the expression; "DESC " when descending.
bool bWriteOrderItems(const std::vector<SqlOrderItem>& items, std::u16string& text);

enum SqlLimitForm : int32_t { kLimitNone = 0, kLimitTop = 1, kLimitBottom = 2, kLimitComma = 3, kLimitOffset = 4 };

struct SqlRowLimit {
  // TOP or BOTTOM before the select items.
  void WritePrefix(std::u16string& text) const;
  // LIMIT after the query; false when a parameter cannot write itself.
  bool bWriteSuffix(std::u16string& text) const;

  int32_t nForm = 0;
  int32_t nCount = 0;
  int32_t nOffset = 0;
  bool bPercent = false;
  CSqlQueryNode* pCount = nullptr;
  CSqlQueryNode* pOffset = nullptr;
};

class CSqlQueryCommand : public CSqlFilteredCommand, public ISqlQueryLists {
 public:
  using CSqlFilteredCommand::CSqlFilteredCommand;
  CSqlQueryCommand() noexcept = default;
  CSqlQueryCommand(const CSqlQueryCommand&) = delete;
  CSqlQueryCommand& operator=(const CSqlQueryCommand&) = delete;
  ~CSqlQueryCommand() override;

  // The item takes its node's reference of its own; 0 or a message number.
  int32_t AddSelectColumn(std::unique_ptr<CSqlColumnName> column, const std::u16string& alias,
                          const SqlLocation& span);
  int32_t AddSelectExpression(CSqlQueryNode* node, const std::u16string& alias, const SqlLocation& span);
  void AppendSelectItem(CSqlQueryNode* aggregate, const std::u16string& alias, const SqlLocation& span);
  // The index of the source known by the name, -1 when none, -2 when several are.
  int32_t nFindSource(const std::u16string& name) const noexcept;
  // The index of the source whose alias is name, else of the one whose
  // table is; -3 when two aliases match, -1 when two tables do, -2 when none.
  int32_t nFindFromSource(const std::u16string& name) const noexcept;
  // The column is a join column of the source in one of the join trees.
  bool bIsJoinColumn(const std::u16string& sourceName, const std::u16string& columnName) const;
  // The select item a column reference denotes: the column item of its
  // source with its name and subscript, else the last item whose alias is
  // its name (an unqualified reference only), else the last item of its
  // source with that alias; -1 when none.
  int32_t nFindSelectItemForColumn(const CSqlColumnName& column) const noexcept;
  // The index of the one source whose table has the name; -1 when none or several do.
  int32_t nFindSourceByTable(const std::u16string& name) const noexcept;
  // The source name of the column of the first column item whose alias is
  // name, else of the first whose column name is; null when none.
  const std::u16string* pszSourceOfSelectColumn(const std::u16string& name) const noexcept;
  // The entry for that source and column name (the subscript is not
  // compared), appended when there is none; its index.
  int32_t nAddColumn(int32_t source, const std::u16string& sourceName, const std::u16string& name,
                     int32_t subscript);
  int32_t AddTableSource(const std::u16string& name, const std::u16string& alias, const SqlLocation& span,
                         const SqlLocation& aliasSpan);
  void AddGroupBy(CSqlQueryNode* expression, const SqlLocation& span);
  // The HAVING condition takes a reference; the previous one is released.
  void SetHaving(CSqlQueryNode* condition) noexcept;
  void AddOrderBy(CSqlQueryNode* expression, int32_t column, bool bDescending, const SqlLocation& span);
  // The parameters take a reference each; the previous limit is released.
  void SetRowLimit(const SqlRowLimit& limit) noexcept;
  const SqlRowLimit& RowLimit() const noexcept { return m_limit; }
  // The member takes a reference.
  void AddUnionMember(CSqlCommand* member, bool bAll);
  // A new join of the FROM clause: it joins the roots (one reference), and
  // the joins it takes as operands leave them.
  void AddRootJoin(CSqlJoin* join);
  // Names a sub-query of FROM by the alias (a name made from its address
  // when the alias is empty) and appends it with a reference; its index.
  int32_t nAddFromSubquery(CSqlQueryCommand* subquery, const std::u16string& alias);

  CSqlCommand* Clear(bool bAllLevels) override;
  // The sub-queries of FROM bind theirs first (a failure there, kept by the
  // status, does not stop the rest), then the WHERE condition and joins.
  bool bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) override;
  // Collects the table names when the command runs as a whole on a server,
  // else validates it.
  bool bCheck(ISqlNameResolver& resolver) override;
  // Checks the FROM sources and join trees, the select list and the WHERE condition.
  virtual bool bValidate(ISqlNameResolver& resolver);
  int32_t nGetUnionCount() const noexcept override { return static_cast<int32_t>(UnionMembers.size()); }
  ISqlCommand* pGetUnionMember(int32_t index) noexcept override;
  ISqlQueryLists* pGetQueryLists() noexcept override { return this; }
  void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) override { CopyQuery(source, map); }
  // Fills this empty command with a deep copy of source's levels up to the
  // query level, every list duplicated through the map.
  void CopyQuery(const CSqlCommand& source, CSqlCopyMap& map);
  // Fills this new command with other's command fields, FROM sources (their
  // sub-queries shared), column list and clones of its select items.
  void AssignQuery(const CSqlQueryCommand& other);
  // AssignQuery, then clones of the conditions (Clone (a, 0)), the join
  // trees shared.
  void InitFrom(const CSqlQueryCommand& source, uintptr_t a);

  // ---- SQL text ----
  // "\r\nFROM " and the sources, or the join trees and the sources they
  // leave out; nothing without a source.
  bool bWriteFrom(std::u16string& text);
  // The sources no join tree covers, separated by ", ".
  bool bWriteUnjoinedSources(std::u16string& text);
  // Every source as written in FROM, separated by ", ".
  bool bWriteSourceList(std::u16string& text);
  // A source: its table name or its parenthesised sub-query, a blank, and
  // the alias with a blank when it differs from the name.
  static bool bWriteSource(const SqlTableSource& source, std::u16string& text);
  // "\r\nWHERE " and the condition as written when join trees still hold
  // their conditions, else the WHERE condition; nothing without one.
  bool bWriteWhere(std::u16string& text);
  // A select item; mode 1 adds its alias.
  static bool bWriteSelectItem(const SqlSelectItem& item, std::u16string& text, int32_t mode);
  // The source of FROM at index: a table source, or with bit 31 set a sub-query of FROM.
  const SqlTableSource* pSourceAt(int32_t index, SqlTableSource& scratch) const;

  // ---- parameters and table names ----
  // The parameter joins Parameters with a reference, as one of the command's own.
  void AddParameter(CSqlParamNode* parameter);
  // Parameters keeps the command's own parameters, then those of its FROM
  // sub-queries, borrowed.
  virtual void CollectSubqueryParameters();
  // The parameters of other join Parameters, borrowed.
  void BorrowParameters(const CSqlQueryCommand& other);
  // Before merged, a sub-query or UNION member merged into this command and
  // released, gives up its own parameters: they become this command's own.
  void AdoptParameters(CSqlQueryCommand& merged);
  // The FROM table names (those of the FROM sub-queries through their own
  // CollectTableNames) and those of the WHERE condition's sub-queries join
  // names, each once.
  virtual void CollectTableNames(std::vector<std::u16string>& names);
  // CollectTableNames into the command's own TableNames.
  void CollectTableNamesDeep() { CollectTableNames(TableNames); }
  // The table names the sub-queries of the WHERE condition use join names.
  virtual void CollectConditionNames(bool bDeep, std::vector<std::u16string>& names);
  // The FROM tables of this command and of its sub-queries (FROM and WHERE)
  // that the engine knows by another name take the table's name, the
  // written one staying as alias; views are left alone. An engine failure
  // other than "not found" is thrown.
  virtual void ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep);
  // The FROM tables (of the sub-queries too) take the service's substitute names.
  CSqlCommand* ReplaceTableNames(ISqlTableNameService& names) override;
  // In the statement's text, each FROM table the service renames takes its
  // new name, the old one staying after it as the alias when the source has
  // none of its own; the last source first, so the earlier places hold.
  CSqlCommand* RenameTablesInText(std::u16string& text, ISqlTableNameService& names) override;
  // The FROM table names of this command and, recursively, of its FROM sub-queries.
  void AddFromTableNames(std::vector<std::u16string>& names) const;
  // The names of the command's own table sources.
  void AddSourceTableNames(std::vector<std::u16string>& names) const;
  // Each FROM sub-query becomes a source of the command, then the same
  // inside each sub-query, depth first.
  void RegisterSubquerySources();
  // RegisterSubquerySources, then the join trees' operands that designate
  // a FROM sub-query take its source.
  void RegisterSourcesWithJoins();
  const char16_t* pszNextParameterName(bool bRestart) override;
  ISqlJoinViewList* pGetJoinViews() override;

  // ---- the lists (answered by the classes that have them) ----
  const SqlListEntry* pNextHavingItem(bool) override { return nullptr; }
  ISqlExprView* pNextGroupByView(bool) override { return nullptr; }
  const SqlListEntry* pNextOutputItem(bool) override { return nullptr; }
  int32_t nGetGroupByCount() const noexcept override { return 0; }
  const SqlSelectItem* pNextOrderItem(bool) override { return nullptr; }
  const SqlOrderItem* pNextOrderByEntry(bool) override { return nullptr; }
  const SqlOrderItem* pNextGroupByItem(bool) override { return nullptr; }
  const char16_t* pszGetUnionName() const noexcept override { return nullptr; }
  bool bIsDistinct() const noexcept override { return false; }
  const SqlInsertValue* pNextValue(bool) override { return nullptr; }
  const SqlAssignment* pNextAssignment(bool) override { return nullptr; }

  CSqlQueryNode* pHaving() const noexcept { return m_having; }
  void CollectJoinNodes(std::vector<CSqlJoin*>& joins) const override;
  // A SELECT's UNION merge, and the rewritings of execution mode 2 (the
  // SELECT to run in its place).
  CSqlCommand* bOptimize() override;
  CSqlCommand* Rewrite() override;
  // Every node of SubqueryNodes runs its sub-query.
  CSqlCommand* RunSubqueries(void* request, uint32_t flags, ::ISqlLibraryEngine& engine) override;
  // A sub-query expression of this command's expressions joins SubqueryNodes
  // (one reference).
  void AddSubqueryNode(CSqlSubQueryNode* node) noexcept;
  // Each FROM table of a SELECT that is a view becomes a sub-query of FROM
  // parsed from the view's text, and the sub-queries (of FROM, of
  // expressions, of UNION) of a SELECT, UPDATE, INSERT or DELETE expand
  // theirs; a view met again inside its own expansion is refused.
  bool bExpandViews(ISqlNameResolver& resolver, SqlCommandParser parse) override;
  // The join trees follow FROM source index replaced by the sub-query of FROM at position subquery.
  void OnSourceReplaced(int32_t index, int32_t subquery) noexcept;

  std::vector<SqlSelectItem> SelectItems;
  std::vector<SqlTableSource> Sources;
  std::vector<SqlColumnEntry> Columns;
  std::vector<SqlOrderItem> GroupBy;
  std::vector<SqlOrderItem> OrderBy;
  std::vector<CSqlCommand*> UnionMembers;  // one reference each
  std::vector<CSqlQueryCommand*> FromSubqueries;  // one reference each
  std::vector<CSqlJoin*> JoinTrees;               // the joins no other join holds, one reference each
  std::vector<CSqlSubQueryNode*> SubqueryNodes;   // the sub-query expressions, one reference each
  // The parameters in the order met; the first nOwnParameters are the
  // command's own (one reference each), the others borrowed from sub-queries.
  std::vector<CSqlParamNode*> Parameters;
  size_t nOwnParameters = 0;
  std::u16string SubqueryAlias;  // as a sub-query of FROM: the name its query knows it by
  std::u16string QueryName;      // the name of its result
  bool bUnionAll = false;
  bool bDistinct = false;
  bool bFromView = false;  // parsed from a view's text
  // As a sub-query expression: its rows depend on the enclosing row, so it
  // runs again for each (set by the execution layer).
  bool bRepeated = false;
  CSqlQueryCommand* pParent = nullptr;  // while checked: the command a sub-query stands in (not held)
  SqlLocation GroupByLocation{};
  SqlLocation HavingLocation{};
  SqlLocation OrderByLocation{};

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlQueryCommand(); }
  // The next index of a list of count entries for an enumerator, -1 at the end.
  int32_t nNextCursor(bool bRestart, size_t count) noexcept;
  int32_t nListCursor = 0;
  // The expressions of the lists of a copy belong to the copy.
  void BindCopiedLists() noexcept;

 private:
  void ReleaseLists() noexcept;
  void ReleaseParameters() noexcept;
  // Declares the tables of FROM and names every source; duplicate names are refused.
  bool bCheckFromList(ISqlNameResolver& resolver);
  // The conditions of the join trees join the WHERE condition, which is
  // kept as written.
  void MergeJoinConditions();
  void ReleaseJoins() noexcept;
  // Each sub-query of FROM becomes a source known by its alias.
  void BuildSourceList();
  bool bCheckSelectList(ISqlNameResolver& resolver);
  // bExpandViews within the views whose expansion holds this command.
  bool bExpandViewsWithin(ISqlNameResolver& resolver, SqlCommandParser parse, std::vector<std::u16string>& views);
  // The views of the sub-query expressions and of the UNION members.
  bool bExpandInnerViews(ISqlNameResolver& resolver, SqlCommandParser parse, std::vector<std::u16string>& views);
  // Source index is a view: it becomes a sub-query of FROM.
  bool bReplaceView(ISqlNameResolver& resolver, SqlCommandParser parse, size_t index, const std::u16string& text);

  CSqlQueryNode* m_having = nullptr;
  SqlRowLimit m_limit;
};

}  // namespace sql
