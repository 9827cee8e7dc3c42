#pragma once
// The parse object of one SQL text: it owns the scanner, hands the parser its
// tokens with their character columns, records messages in the caller's
// status block, and keeps what the grammar's actions leave with it (the
// kinds of the statements begun and closed, whether the text was a bare
// condition, and on request the trace of every reduction). It keeps every
// node the builders make until a parent takes it over, and the commands under
// construction, outermost first, until each is closed.
#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "sql/tree/pieces/SqlBuilderObjects.h"
#include "sql/parser/SqlLexer.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/pieces/SqlValue.h"
#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/commands/SqlJoin.h"

namespace sql {

// Thrown by the token request once an error-level message is recorded; the
// parse entry catches it.
struct SqlParseStopped {};

// The result of the parser: accepted, a syntax error, the stacks exhausted.
enum SqlParseResult : int32_t { kParseAccepted = 0, kParseSyntaxError = 1, kParseStackExhausted = 2 };

// One token as the token reader hands it on.
struct SqlToken {
  int32_t code = 0;
  int32_t firstColumn = 0;
  int32_t lastColumn = 0;
  std::u16string text;
};

// One reduction: the rule, its left-hand symbol and the columns it covers.
struct SqlReduction {
  int32_t rule;
  int32_t symbol;
  int32_t firstColumn;
  int32_t lastColumn;
};

// What a request asks of the commands that its statement creates.
struct SqlStatementOptions {
  SqlCommandContext context = kDefaultCommandContext;
  int32_t nMode = 2;                // 0, 1 or 2
  bool bFlag2 = false;
  bool bRewritePredicates = false;  // predicates rewritten into comparisons an index serves
  bool bNoServer = false;           // the statement must not run on a server
};

class CSqlQueryNode;
class CSqlParamNode;
class CSqlColumnName;
class ISqlNameResolver;
class CSqlDropCommand;
class CSqlGrantCommand;
class CSqlCreateTableCommand;
class CSqlQueryCommand;
struct SqlRowLimit;
class CSqlIndexCommand;

using SqlArguments = std::initializer_list<CSqlQueryNode*>;

// How a LIKE pattern is read: wide text, the ESCAPE text (with its quotes)
// or none, compared exactly or without regard to case and accents.
struct SqlLikeOptions {
  int32_t bWide = 0;
  const char16_t* escapeText = nullptr;
  int32_t bExact = 0;
};

SqlGrammarShape GrammarShape() noexcept;
const char* GrammarSymbolName(int symbol) noexcept;

}  // namespace sql

class CSqlStatement {
 public:
  CSqlStatement(std::u16string text, bool bUnicode, sql::CSqlStatus* status,
                const sql::SqlStatementOptions& options = {});
  virtual ~CSqlStatement();
  CSqlStatement(const CSqlStatement&) = delete;
  CSqlStatement& operator=(const CSqlStatement&) = delete;

  // Parses under the library's lock: 1 when parsed without a message.
  int32_t nRunLocked();
  // Parses, expands the views the resolver knows, then checks the names of
  // the finished command through the resolver: 1 when all pass without a message.
  int32_t nRunChecked(sql::ISqlNameResolver& resolver);
  // Parses: 1 when accepted and nothing but message 0 was recorded.
  int32_t nParseChecked();
  // The parser's own result (SqlParseResult); throws SqlParseStopped.
  int32_t Parse();

  // The parser's scanner entry: the next token's code, value and location.
  int32_t nLex(SqlValue* value, SqlLocation* location);
  // The token reader: skips blanks and counts columns.
  void NextToken();
  const sql::SqlToken& Token() const noexcept { return m_token; }

  // Records a message at the current token, or at a place of the text.
  void ReportError(int32_t message);
  void ReportErrorAt(int32_t message, const SqlLocation& where);
  const std::u16string& pSqlText() const noexcept { return m_text; }
  bool bFailed() const noexcept { return m_bFailed; }

  // The deepest expression tree a statement may build, sub-queries, joins
  // and union members counted: every walk over a tree recurses, so a deeper
  // one is refused as a statement too complex, like one that exhausts the
  // parser's stacks.
  static constexpr int32_t kMaxExpressionDepth = 4000;
  // A nested command or a join counts for several levels: each walk takes
  // a few frames to pass through it.
  static constexpr int32_t kCommandDepth = 10;

  // ---- what the grammar's actions call ----
  void SetBracketIsToken(int32_t bSet) noexcept { m_lexer.bBracketIsToken = bSet; }
  void SetInHaving(int32_t bSet) noexcept { m_bInHaving = bSet; }
  // Set while the grammar reads a HAVING condition.
  int32_t bInHaving() const noexcept { return m_bInHaving; }
  void SetBareCondition() noexcept { m_bBareCondition = true; }
  // Creates the command of that kind and makes it current.
  void BeginCommand(int32_t kind);
  // Closes the current command: it becomes the finished one.
  void EndCommand(const SqlLocation* fragment);
  // The current command, whose reference passes to the caller; its depth
  // counts in the one below, and one too deep stops the parse (message 1).
  sql::CSqlCommand* pPopCommand();
  // A finished sub-statement that no node takes (a UNION member, a FROM
  // sub-query, the query of an INSERT, a CREATE TABLE or a view) leaves the
  // stack so that its outer command is current again; nothing holds it yet,
  // so its reference is given up.
  void CloseSubCommand();
  sql::CSqlCommand* pCurrentCommand() const noexcept { return m_commands.empty() ? nullptr : m_commands.back(); }
  // A new node kept with one reference of the statement's until its parent takes it.
  void KeepPending(sql::CSqlQueryNode* node);
  // Drops the statement's reference to a node a parent has taken.
  void ReleasePending(sql::CSqlQueryNode* node) noexcept;
  const std::vector<sql::CSqlQueryNode*>& PendingNodes() const noexcept { return m_pendingNodes; }
  // The condition of a text that is a bare condition (one reference is taken).
  void SetFilter(sql::CSqlQueryNode* condition) noexcept;
  void NoteReduction(int32_t rule, int32_t symbol, const SqlLocation& where);
  // The parser's grown stacks: blocks freed by the parser or, when the parse
  // is stopped by an exception, with the statement.
  void* pParserBlock(size_t size);
  void FreeParserBlock(void* block) noexcept;
  // The command's condition becomes the node (the pending reference is dropped).
  void SetWhere(sql::CSqlQueryNode* condition, const SqlLocation& span);

  // ---- builders of the clauses of the current command ----
  // INSERT and UPDATE: a column of the list (taken over; the command's
  // answer, a message recorded when not 0), a value of the current row or
  // DEFAULT (null), the end of a row; an UPDATE assignment of the column.
  int32_t AddInsertColumn(sql::CSqlColumnName* column, const SqlLocation& span);
  void AddValue(sql::CSqlQueryNode* expression, const SqlLocation& span);
  void EndValuesRow() noexcept;
  void AddAssignment(sql::CSqlColumnName* column, sql::CSqlQueryNode* expression, const SqlLocation& span);
  // SELECT: an item of the select list (a column reference becomes a column
  // item), "*", an aggregate item; a message answered by the command is
  // recorded at the current token.
  void AddSelectItem(sql::CSqlQueryNode* node, const char16_t* alias, const SqlLocation& span,
                     const SqlLocation& aliasSpan);
  void AddSelectStar(const SqlLocation& span);
  void AddAggregateItem(sql::CSqlQueryNode* aggregate, const char16_t* alias, const SqlLocation& aliasSpan);
  // The FROM source known by the alias (or the name), appended when there is
  // none; its index, or -1 when several sources are known by it.
  int32_t nAddTable(const char16_t* name, const char16_t* alias, const SqlLocation& span,
                    const SqlLocation& aliasSpan);
  // Joins of FROM over sources (by index) and joins, of a kind, NATURAL or
  // not; each enters the command's root joins, which hold it. Null without
  // a query or an operand.
  sql::CSqlJoin* nJoinTT(int32_t left, int32_t right, int32_t kind, int32_t bNatural);
  sql::CSqlJoin* nJoinJT(sql::CSqlJoin* left, int32_t right, int32_t kind, int32_t bNatural);
  sql::CSqlJoin* nJoinTJ(int32_t left, sql::CSqlJoin* right, int32_t kind, int32_t bNatural);
  sql::CSqlJoin* nJoinJJ(sql::CSqlJoin* left, sql::CSqlJoin* right, int32_t kind, int32_t bNatural);
  // The ON condition of the join (the pending reference is dropped).
  void SetCondition(sql::CSqlJoin* join, sql::CSqlQueryNode* condition);
  // The sub-query just closed becomes a sub-query of the current command's
  // FROM (or the query of INSERT ... SELECT), with the text of the span as its
  // source when it has none; its index, or -1.
  int32_t nEndSubQueryTable(const char16_t* alias, const SqlLocation& span);
  void AddGroupBy(sql::CSqlQueryNode* expression, const SqlLocation& span);
  void EndGroupBy(sql::CSqlQueryNode* having, const SqlLocation& havingSpan, const SqlLocation* groupBySpan);
  // ORDER BY of the current SELECT (the SELECT of INSERT ... SELECT is the
  // current command while its ORDER BY is read); a column number counts from 1.
  void AddOrderByExpr(sql::CSqlQueryNode* expression, int32_t bDescending, const SqlLocation& span);
  void AddOrderByColumn(int32_t column, int32_t bDescending, const SqlLocation& span);
  void EndOrderBy(const SqlLocation* span);
  // ALL (1) or DISTINCT (0), TOP (1) or BOTTOM (2) or neither (0) with a
  // count or a count parameter, PERCENT.
  void SetSelectOptions(int32_t bAll, int32_t form, int32_t count, int32_t bPercent) noexcept;
  void SetSelectOptionsParam(int32_t bAll, int32_t form, sql::CSqlQueryNode* count, int32_t bPercent) noexcept;
  // LIMIT of form 3 (offset, count) or 4 (count OFFSET offset), each a number or a parameter.
  void SetLimit(int32_t form, int32_t count, int32_t offset) noexcept;
  void SetLimitParamCount(int32_t form, sql::CSqlQueryNode* count, int32_t offset) noexcept;
  void SetLimitParamOffset(int32_t form, int32_t count, sql::CSqlQueryNode* offset) noexcept;
  void SetLimitParams(int32_t form, sql::CSqlQueryNode* count, sql::CSqlQueryNode* offset) noexcept;
  // The SELECT just closed joins the current one as a UNION member; each
  // gets the text of its span as its source when it has none.
  void AddUnion(int32_t bAll, const SqlLocation& leftSpan, const SqlLocation& rightSpan);
  // DROP: the kind of object and IF EXISTS, each name with its place, RESTRICT (1) or CASCADE (2).
  void SetDropType(int32_t type, int32_t bIfExists) noexcept;
  void AddDropName(const char16_t* name, const SqlLocation& location);
  void SetDropOption(int32_t option) noexcept;
  // GRANT (0) or REVOKE (1); the rights, the objects after ON and the
  // grantees; what follows ON (1 nothing, 2 DATABASE, 12 objects, TABLE or not).
  void SetRevoke(int32_t bRevoke) noexcept;
  void AddRights(uint64_t rights, const SqlLocation& location) noexcept;
  void AddObjectName(const char16_t* name, const SqlLocation& location);
  void AddGrantee(const char16_t* name);
  void SetGrantObjectKind(int32_t kind, int32_t bTable) noexcept;
  // CREATE TABLE: its name, columns and indexes (taken over), the query
  // just closed as its source (WITH DATA or not).
  void SetTableName(const char16_t* name, const SqlLocation& location);
  void AddColumnDef(sql::CSqlColumnDefinition* column);
  void AddIndexToTable(sql::CSqlIndexDefinition* index, const SqlLocation& span);
  void SetCreateAsQuery(int32_t bWithData);
  // A column name of CREATE TABLE ... (names) AS or of a view.
  void AddViewColumn(const char16_t* name);
  // The view statements: CREATE or ALTER [MATERIALIZED] VIEW name, its
  // WITH UUID text (quoted), the SELECT just closed as its definition with
  // its options; REFRESH MATERIALIZED VIEW name.
  void BeginView(int32_t bMaterialized, int32_t bAlter, const char16_t* name, const SqlLocation& location);
  void SetUuid(const char16_t* quoted);
  void EndView(const SqlLocation& location, int32_t bCheckOption, int32_t bWithData);
  void SetRefreshView(const char16_t* name, const SqlLocation& location, int32_t bWithData);
  // CREATE INDEX and ALTER TABLE: the table, the indexes and columns added
  // (taken over), and the changes, each with the place it was written.
  void SetCommandTable(const char16_t* name, const SqlLocation& location);
  void AddIndex(sql::CSqlIndexDefinition* index, const SqlLocation& span);
  void AlterAddColumn(sql::CSqlColumnDefinition* column);
  void DropColumn(const char16_t* name, int32_t bIfExists, const SqlLocation& location);
  // One change per name of the list, which is taken over.
  void DropColumns(sql::CSqlNameTokenList* names, int32_t bIfExists);
  void DropIndex(const char16_t* name, int32_t bIfExists, const SqlLocation& span);
  void DropIndexes(sql::CSqlNameTokenList* names, int32_t bIfExists, const SqlLocation& span);
  void AlterColumnType(const char16_t* column, sql::CSqlAlterTypeDescriptor* type, const SqlLocation& span);
  // The literal's value becomes the default; the literal is taken over.
  void AlterColumnDefault(const char16_t* column, sql::CSqlLiteralValue* literal, const SqlLocation& span);
  void DropColumnDefault(const char16_t* column, const SqlLocation& span);
  void RenameColumn(const char16_t* column, const char16_t* newName, const SqlLocation& span);
  // The list of names that ALTER TABLE drops, each with its place.
  sql::CSqlNameTokenList* pNewDropNameList(const char16_t* name, const SqlLocation& location);
  void AddDropListName(sql::CSqlNameTokenList* list, const char16_t* name, const SqlLocation& location);
  // EXPLAIN: the SELECT just closed goes into a new EXPLAIN command, which
  // becomes the finished one with the text of the span as its source.
  void EndExplain(const SqlLocation& span);

  // ---- builders of literals, names and lists ----
  // Each piece is kept in PendingObjects until a builder takes it over.
  sql::CSqlLiteralValue* pNewNumberLiteral(const char16_t* text, int32_t bNegative);
  // The text with its quotes; wide when the statement or the literal is.
  sql::CSqlLiteralValue* pNewStringLiteral(const char16_t* text, int32_t bWide);
  sql::CSqlLiteralValue* pNewOdbcDate(const char16_t* text);
  sql::CSqlLiteralValue* pNewOdbcTime(const char16_t* text);
  sql::CSqlLiteralValue* pNewOdbcDateTime(const char16_t* text);
  // A name token's text without the brackets or double quotes around it.
  const char16_t* pIdentifier(const char16_t* text);
  sql::CSqlNameToken* pQualifiedName(const char16_t* base, const SqlLocation& baseSpan, const char16_t* table,
                                     const SqlLocation& tableSpan, const char16_t* name, const SqlLocation& nameSpan,
                                     int32_t subscript);
  // Not kept: the caller links it or hands it on.
  sql::CSqlColumnName* pNewColumnName(const char16_t* name, int32_t subscript, const SqlLocation& span);
  sql::CSqlColumnName* pNamedColumn(const char16_t* name, const SqlLocation& location);
  // The column of a name token (which it takes); null with message 47 for base.table.name.
  // bOuterMark: the reference was written with "(+)".
  sql::CSqlColumnName* pColumnRef(sql::CSqlNameToken* token, bool bOuterMark = false);
  sql::CSqlNameTokenList* pNewNameList(sql::CSqlNameToken* token);
  void AddName(sql::CSqlNameTokenList* list, sql::CSqlNameToken* token);
  // A new parameter node at the next position, pending.
  sql::CSqlQueryNode* pNewParameter(const char16_t* name, int32_t likeMode, const SqlLocation& span);
  sql::CSqlLiteralList* pNewLiteralList(sql::CSqlLiteralValue* literal, const SqlLocation& span);
  sql::CSqlLiteralList* pNewParamList(sql::CSqlQueryNode* parameter);
  void AddLiteral(sql::CSqlLiteralList* list, sql::CSqlLiteralValue* literal, const SqlLocation& span);
  void AddListParameter(sql::CSqlLiteralList* list, sql::CSqlQueryNode* parameter);
  sql::CSqlQueryNode* pLiteralNode(sql::CSqlLiteralValue* literal);
  sql::CSqlQueryNode* pNullNode();
  sql::CSqlQueryNode* pColumnNode(sql::CSqlColumnName* name);
  sql::CSqlColumnList* pNewColumnList(sql::CSqlColumnName* name);
  // The join takes the columns of the USING list, which the statement then drops.
  void SetJoinUsing(sql::CSqlJoin* join, sql::CSqlColumnList* columns);
  void AddColumn(sql::CSqlColumnList* list, sql::CSqlColumnName* name);
  sql::CSqlExprList* pNewExprList(sql::CSqlQueryNode* node);
  sql::CSqlExprList* AddExpr(sql::CSqlExprList* list, sql::CSqlQueryNode* node);
  const std::vector<std::unique_ptr<sql::CSqlPendingObject>>& PendingObjects() const noexcept {
    return m_pendingObjects;
  }

  // ---- builders of expressions and predicates ----
  // Null when an operand is missing or the construct is not built here.
  virtual sql::CSqlQueryNode* pNewCompareNode(int32_t code, sql::CSqlQueryNode* left, sql::CSqlQueryNode* right,
                                              const SqlLocation& span, int32_t bRewrite);
  sql::CSqlQueryNode* pOperatorNode(int32_t code, sql::CSqlQueryNode* left, sql::CSqlQueryNode* right,
                                    const SqlLocation& span, const SqlLocation& endSpan);
  sql::CSqlQueryNode* pIsNullNode(sql::CSqlQueryNode* operand, int32_t bNegated);
  sql::CSqlQueryNode* pBetweenNode(sql::CSqlQueryNode* operand, sql::CSqlQueryNode* low, sql::CSqlQueryNode* high);
  sql::CSqlQueryNode* pNotBetweenNode(sql::CSqlQueryNode* operand, sql::CSqlQueryNode* low,
                                      sql::CSqlQueryNode* high);
  // code 9 IN, 10 NOT IN; the list is taken over.
  sql::CSqlQueryNode* pInListNode(int32_t code, sql::CSqlQueryNode* operand, sql::CSqlLiteralList* list,
                                  int32_t bFromIn, const SqlLocation& endSpan);
  // x op ANY/SOME (list) or x op ALL (list): the comparison with each value,
  // joined by OR for ANY and by AND for ALL (= ANY is IN, <> ALL NOT IN).
  sql::CSqlQueryNode* pQuantifiedListNode(int32_t code, bool bAll, sql::CSqlQueryNode* operand,
                                          sql::CSqlLiteralList* list, const SqlLocation& endSpan);
  // Sub-query predicates over the command just finished, which they take
  // off the commands under construction: x op ANY/SOME (and IN), x op ALL
  // (and NOT IN), the sub-query as a value, EXISTS.
  sql::CSqlQueryNode* pAnySubQueryNode(int32_t code, sql::CSqlQueryNode* operand, int32_t bFromIn,
                                       const SqlLocation& endSpan);
  sql::CSqlQueryNode* pAllSubQueryNode(int32_t code, sql::CSqlQueryNode* operand, int32_t bFromIn,
                                       const SqlLocation& endSpan);
  sql::CSqlQueryNode* pScalarSubQueryNode(const SqlLocation& span);
  sql::CSqlQueryNode* pExistsNode();
  // MATCH (columns) AGAINST [ALL] (search text): the column list is taken over.
  sql::CSqlQueryNode* pMatchNode(sql::CSqlColumnList* columns, sql::CSqlQueryNode* searchText, int32_t bAll,
                                 const SqlLocation& endSpan);
  // The pattern is the literal's text with its quotes.
  sql::CSqlQueryNode* pLikeNode(sql::CSqlQueryNode* operand, int32_t bPositive, const char16_t* pattern,
                                const sql::SqlLikeOptions& options);
  virtual sql::CSqlQueryNode* pLikeParamNode(sql::CSqlQueryNode* operand, int32_t bPositive,
                                             sql::CSqlQueryNode* parameter, const char16_t* escapeText,
                                             int32_t bExact);
  // "]=" (15), "~=" (19), "~~" (21) and "]" (17), "~]" (20) against a
  // literal, and their negations 16 and 18: LIKE predicates; messages 45
  // and 44 at where otherwise.
  sql::CSqlQueryNode* pStartsWithNode(int32_t code, sql::CSqlQueryNode* operand, sql::CSqlQueryNode* literal,
                                      const SqlLocation& where);
  sql::CSqlQueryNode* pContainsNode(int32_t code, sql::CSqlQueryNode* operand, sql::CSqlQueryNode* literal,
                                    const SqlLocation& where);
  // Aggregates: bAll 0 for DISTINCT; COUNT(*) has no argument.
  sql::CSqlQueryNode* pCountNode(int32_t bAll, sql::CSqlQueryNode* argument);
  sql::CSqlQueryNode* pAvgNode(int32_t bAll, sql::CSqlQueryNode* argument);
  sql::CSqlQueryNode* pSumNode(int32_t bAll, sql::CSqlQueryNode* argument);
  sql::CSqlQueryNode* pMinNode(int32_t bAll, sql::CSqlQueryNode* argument);
  sql::CSqlQueryNode* pMaxNode(int32_t bAll, sql::CSqlQueryNode* argument);
  // Kinds 136-142: STRING_AGG, STDDEV, STDDEV_POP, STDDEV_SAMP, VARIANCE, VAR_POP, VAR_SAMP.
  sql::CSqlQueryNode* pAggregateFunction(int32_t kind, sql::CSqlQueryNode* first, sql::CSqlQueryNode* second);
  // An aggregate used as an operand: message 23 at span outside HAVING.
  sql::CSqlQueryNode* pAggregateInExpr(sql::CSqlQueryNode* aggregate, const SqlLocation& span);
  // Calls of built-in functions by kind over the arguments the call
  // gives, in the function's order; span is the function name's. A
  // missing argument (a construct not built) makes no node.
  sql::CSqlQueryNode* pStringFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments);
  // CONCAT: the first argument and the list of the others (taken over).
  sql::CSqlQueryNode* pConcatFunction(int32_t kind, const SqlLocation& span, sql::CSqlQueryNode* first,
                                      sql::CSqlExprList* rest);
  sql::CSqlQueryNode* pTrimFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments);
  sql::CSqlQueryNode* pLengthFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments);
  sql::CSqlQueryNode* pSoundexFunction(int32_t kind, const SqlLocation& span, sql::CSqlQueryNode* argument);
  sql::CSqlQueryNode* pFunction(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments);
  // a SOUND LIKE b (kind 95, 96 for the second form): SOUNDEX(a) = SOUNDEX(b).
  sql::CSqlQueryNode* pSoundLikeNode(int32_t kind, sql::CSqlQueryNode* left, sql::CSqlQueryNode* right,
                                     const SqlLocation& span, const SqlLocation& endSpan);
  // The regular-expression predicates, kinds 152-155, negated or not.
  sql::CSqlQueryNode* pRegexpNode(int32_t kind, sql::CSqlQueryNode* operand, sql::CSqlQueryNode* pattern,
                                  const SqlLocation& span, const SqlLocation& endSpan, int32_t bNegated);
  // CAST(expression AS type), the type descriptor taken over.
  sql::CSqlQueryNode* pCastFunction(int32_t kind, const SqlLocation& span, sql::CSqlQueryNode* expression,
                                    sql::CSqlTypeDescriptor* type);
  // A column type: the engine's item type, size and scale.
  sql::CSqlTypeDescriptor* pTypeDesc(int32_t type, int32_t size, int32_t scale);
  // A column definition and an ALTER type made from a type (which they take).
  sql::CSqlColumnDefinition* pColumnDef(sql::CSqlTypeDescriptor* type);
  sql::CSqlAlterTypeDescriptor* pAlterTypeDesc(sql::CSqlTypeDescriptor* type);
  // An index definition with its name or none, plain; and one of a kind
  // with its first column.
  sql::CSqlIndexDefinition* pIndexDef(const char16_t* name);
  sql::CSqlIndexDefinition* pIndexDef(const char16_t* name, int32_t kind, const char16_t* column, int32_t options);
  // Calls by name with their argument list (taken over) or none: of a
  // procedure of the application's language, and of a named procedure
  // (message 48 at the name when it has a subscript).
  sql::CSqlQueryNode* pLanguageCall(const char16_t* name, sql::CSqlExprList* list);
  sql::CSqlQueryNode* pProcedureCall(sql::CSqlNameToken* token, sql::CSqlExprList* list);
  // DECODE, COALESCE, CASE, FIELD, ELT, LEAST, GREATEST over a list (taken over).
  sql::CSqlQueryNode* pListFunction(int32_t kind, const SqlLocation& span, sql::CSqlExprList* list);
  // The node's two locations set (null passes through).
  static sql::CSqlQueryNode* pLocated(sql::CSqlQueryNode* node, const SqlLocation& first,
                                      const SqlLocation& end) noexcept;
  // A token's text upper- or lower-cased (a LIKE pattern under UPPER or LOWER).
  const char16_t* pCaseMapped(const char16_t* text, int32_t bUpper);

  // ---- what the parse left ----
  bool bIsBareCondition() const noexcept { return m_bBareCondition; }
  const std::vector<int32_t>& CommandKinds() const noexcept { return m_commandKinds; }
  int32_t nEndedCommands() const noexcept { return m_endedCommands; }
  // The command of the last statement closed; the caller takes its own reference.
  sql::CSqlCommand* pCommand() const noexcept { return m_command; }
  // A bare condition wrapped in a new command with one reference, or null.
  sql::CSqlCommand* pCommandFromExpression() const;
  // Keeps every reduction from now on.
  void TraceReductions() noexcept { m_bTrace = true; }
  const std::vector<sql::SqlReduction>& Reductions() const noexcept { return m_reductions; }

 private:
  // The current command when it is of the kind (made of class T); else null.
  template <class T>
  T* pCurrentOf(int32_t kind) const noexcept {
    sql::CSqlCommand* command = pCurrentCommand();
    return command && command->nKind == kind ? static_cast<T*>(command) : nullptr;
  }
  sql::CSqlQueryCommand* pCurrentQuery() const noexcept;
  sql::CSqlJoin* pJoin(sql::CSqlJoin::Operand left, sql::CSqlJoin::Operand right, int32_t kind, int32_t bNatural);
  // The query's row limit; its parameters leave the pending nodes.
  void SetRowLimit(sql::CSqlQueryCommand& query, const sql::SqlRowLimit& limit) noexcept;
  // Records a message that a command answered (0: none).
  void ReportAnswer(int32_t message);
  // The command's source text becomes the statement's text of the span, unless it has one.
  void GiveSourceText(sql::CSqlCommand& command, const SqlLocation& span);
  // The piece taken out of PendingObjects with its own type (null when it is not there).
  template <class T>
  std::unique_ptr<T> Take(T* piece) noexcept {
    return std::unique_ptr<T>(static_cast<T*>(Unlink(piece).release()));
  }
  template <class T>
  T* Link(std::unique_ptr<T> piece);
  // The piece taken out of PendingObjects (null when it is not there).
  std::unique_ptr<sql::CSqlPendingObject> Unlink(const sql::CSqlPendingObject* piece) noexcept;
  // A new node (count 0) made pending; deleted when that fails. Its depth is
  // measured (at least innerDepth: that of the sub-query it stands for).
  sql::CSqlQueryNode* pKeptNew(sql::CSqlQueryNode* node, int32_t innerDepth = 0);
  // Sets the node's depth and raises the current command's to it; a tree
  // deeper than kMaxExpressionDepth stops the parse with message 1.
  void MeasureDepth(sql::CSqlQueryNode* node, int32_t innerDepth);
  void CheckDepth(int32_t depth);
  void RaiseCommandDepth(int32_t depth) noexcept;
  // Adds levels to the current command's depth, checked.
  void DeepenCommand(int32_t levels);
  sql::CSqlQueryNode* pBetween(sql::CSqlQueryNode* operand, sql::CSqlQueryNode* low, sql::CSqlQueryNode* high,
                               bool bNot);
  // A call node over the arguments (and the list's nodes after them); null
  // when an argument inside the call is missing.
  sql::CSqlQueryNode* pCall(int32_t kind, const SqlLocation& span, sql::SqlArguments arguments,
                            sql::CSqlExprList* list = nullptr);
  sql::CSqlQueryNode* pQuantified(int32_t code, sql::CSqlQueryNode* operand, bool bAll, int32_t bFromIn,
                                  const SqlLocation& endSpan);
  sql::CSqlQueryNode* pAggregate(int32_t kind, sql::CSqlQueryNode* first, sql::CSqlQueryNode* second, int32_t bAll);
  // LIKE rewritten into comparisons, unless inside a view statement.
  bool bRewritesLike() const noexcept;
  sql::CSqlQueryNode* pPrefixComparison(sql::CSqlQueryNode* operand, bool bPositive, const std::u16string& pattern,
                                        char16_t escape, bool bWide);
  // (operand >= parameter) AND (operand < the parameter's upper bound):
  // the texts that start with the parameter's value.
  sql::CSqlQueryNode* pPrefixRange(sql::CSqlQueryNode* operand, sql::CSqlParamNode& parameter);
  sql::CSqlQueryNode* pTextComparison(int32_t code, sql::CSqlQueryNode* operand, sql::CSqlQueryNode* literal,
                                      const SqlLocation& where);

  std::u16string m_text;
  std::string m_utf8;
  bool m_bUnicode;
  sql::CSqlStatus* m_status;
  sql::SqlStatementOptions m_options;
  sql::SqlInputCursor m_input;
  CSqlLexer m_lexer;
  sql::SqlToken m_token;
  int32_t m_lastColumn = -1;
  bool m_bFailed = false;
  int32_t m_bInHaving = 0;
  bool m_bBareCondition = false;
  std::list<std::u16string> m_tokenTexts;  // texts handed to the grammar
  std::vector<int32_t> m_commandKinds;
  std::vector<sql::CSqlCommand*> m_commands;  // one reference each
  std::vector<int32_t> m_commandDepths;  // the deepest tree each of them holds
  int32_t m_closedDepth = 0;             // that of the command last taken off
  sql::CSqlCommand* m_command = nullptr;
  sql::CSqlQueryNode* m_filter = nullptr;
  std::vector<sql::CSqlQueryNode*> m_pendingNodes;  // one reference each
  std::vector<std::unique_ptr<sql::CSqlPendingObject>> m_pendingObjects;
  std::vector<void*> m_parserBlocks;
  int32_t m_paramCount = 0;
  int32_t m_endedCommands = 0;
  bool m_bTrace = false;
  std::vector<sql::SqlReduction> m_reductions;
};

template <class T>
T* CSqlStatement::Link(std::unique_ptr<T> piece) {
  T* kept = piece.get();
  m_pendingObjects.push_back(std::move(piece));
  return kept;
}
