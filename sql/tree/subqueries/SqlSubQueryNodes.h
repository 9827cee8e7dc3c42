#pragma once
// A SELECT written inside an expression (operator 58): the node holds a
// reference to the sub-query's command and knows the command it stands in.
// The sub-query used as a value, EXISTS, and the comparisons with ANY, SOME,
// ALL and [NOT] IN over its rows derive from it. Their rows come from the
// cursor the engine builds for the sub-query when its owner runs its
// sub-queries ahead; until one is built a value is null, EXISTS is false and
// a comparison is unknown.
#include "sql/tree/pieces/SqlValue.h"
#include "sql/tree/nodes/SqlQueryNode.h"

class ISqlLibraryEngine;

namespace sql {

class CSqlCommand;
class ISqlCursor;
class ISqlCursorColumn;
class ISqlRowSource;
struct SqlSelectItem;

enum SqlSubQueryUse : int32_t {
  kSubQueryCompare = 0,
  kSubQueryExists = 1,
  kSubQueryAll = 2,
  kSubQueryAny = 3,  // ANY, SOME and IN
  kSubQueryValue = 4,
};

// The item type and display size of EXISTS and of the comparisons.
inline constexpr int32_t kSubQueryTruthType = 37;
inline constexpr int32_t kSubQueryTruthSize = 4;

class CSqlSubQueryNode : public CSqlQueryNode {
 public:
  ~CSqlSubQueryNode() override;

  CSqlCommand* pSubStatement() const noexcept { return m_subStatement; }
  // The command whose expression holds the node (not held), null for none.
  CSqlCommand* pOwner() const noexcept { return m_owner; }
  void SetOwner(CSqlCommand* owner) noexcept { m_owner = owner; }
  int32_t nUseMode() const noexcept { return m_useMode; }
  ISqlCursor* pCursor() const noexcept { return m_cursor; }
  // The owner's rows, once its result is built (not held).
  void SetOwnerSource(ISqlRowSource* source) noexcept { m_ownerSource = source; }
  ISqlRowSource* pOwnerSource() const noexcept { return m_ownerSource; }

  // Runs the sub-query ahead of its owner: the engine builds its cursor
  // (the one built before is given back), which the node then prepares.
  // Nothing when the owner runs as a whole through one named connection.
  void Run(void* request, uint32_t flags, ::ISqlLibraryEngine& engine);

  bool IsConstant() override { return false; }
  // "( ", the sub-query's SQL and " ) ".
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // Nothing: each form writes its own text.
  void WriteText(std::u16string&) override {}
  // The tested expression, then the sub-query, are bound.
  CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  // The tested expression, then the sub-query, whose names may also be
  // those of the command the node stands in.
  bool Check(ISqlNameResolver& resolver, int32_t mode) override;
  // Each after the tested expression's answer:
  // the sub-query's parameters join command's, borrowed.
  void CollectSubqueryColumns(CSqlQueryCommand& command) override;
  // The sub-query's TableNames join names (each once); bDeep: it first
  // gathers its table names into them.
  void CollectNames(std::vector<std::u16string>& names, bool bDeep) override;
  // Forwarded to the sub-query's command.
  void CollectTableNames(std::vector<std::u16string>& names) override;
  void ResolveTableAliases(::ISqlLibraryEngine& engine, bool bDeep) override;
  void ReplaceTableNames(ISqlTableNameService& names) override;

 protected:
  enum : uint8_t { kOpened = 0x01, kRan = 0x02, kCopiedCompare = 0x04 };

  // Takes a reference on the sub-statement; with an owner that reads
  // tables, joins its list of sub-query expressions.
  CSqlSubQueryNode(CSqlQueryNode* left, CSqlCommand* subStatement, CSqlCommand* owner, int32_t useMode) noexcept;
  // A copy of the sub-statement with one reference, or null.
  CSqlCommand* pCopiedSubStatement() const;
  // The sub-query's text form.
  void WriteSubStatementText(std::u16string& out) const;
  // The copy shares the cursor and what ran of it.
  void ShareRunStateWith(CSqlSubQueryNode& copy) const noexcept;
  // The sub-query's first select item, null for none.
  const SqlSelectItem* pFirstItem() const noexcept;
  // The output name of the sub-query's first select item, empty for none.
  std::u16string FirstItemName() const;
  // Its rows depend on the enclosing row.
  bool bRepeated() const noexcept;
  // Binds what the node reads of its cursor, once one is built.
  virtual void Prepare() {}
  // Runs the cursor, unless the rows it holds still answer.
  virtual void Open();

  CSqlCommand* m_subStatement = nullptr;
  CSqlCommand* m_owner = nullptr;
  int32_t m_useMode;
  ISqlCursor* m_cursor = nullptr;
  ISqlRowSource* m_ownerSource = nullptr;
  uint8_t m_subFlags = 0;
};

// The sub-query used as a value: the first column of its only row.
class CSqlScalarSubQueryNode : public CSqlSubQueryNode {
 public:
  CSqlScalarSubQueryNode(CSqlCommand* subStatement, CSqlCommand* owner, const SqlLocation& location) noexcept;

  const SqlLocation& SubQueryLocation() const noexcept { return m_location; }
  // Those of the sub-query's first select item (0 and 4 without one).
  int32_t GetItemType() override;
  int32_t GetDisplaySize(bool withSign) override;
  void ComputePrecision() override;
  // The base check; then the sub-query must select exactly one item.
  bool Check(ISqlNameResolver& resolver, int32_t mode) override;
  // The base form inside one more pair of parentheses.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // " ( ", the sub-query's text form, " ) ".
  void WriteText(std::u16string& out) override;
  // The fetched value: null while no row was fetched.
  void Evaluate(CTypedValue& out, int32_t mode) override;
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;

 protected:
  void Open() override;

 private:
  // Reads the value of the first row (null without one); a second row
  // raises error 28000006.
  void Fetch();
  CTypedValue m_fetched;
  SqlLocation m_location;
};

// [NOT] EXISTS (SELECT ...): no left operand; NOT is the negated flag.
class CSqlExistsNode : public CSqlSubQueryNode {
 public:
  CSqlExistsNode(CSqlCommand* subStatement, CSqlCommand* owner) noexcept;

  bool bIsNot() const noexcept { return (m_flagsB & kNodeNegated) != 0; }
  // A truth value, shown in 4 characters.
  int32_t GetItemType() override { return kSubQueryTruthType; }
  int32_t GetDisplaySize(bool) override { return kSubQueryTruthSize; }
  void Negate(uintptr_t, uintptr_t) override { m_flagsB ^= kNodeNegated; }
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override;
  // False while the sub-query cannot be opened.
  void Evaluate(CTypedValue& out, int32_t mode) override;
  // Whether the sub-query has a row (none for NOT EXISTS).
  bool Test();
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
};

// The comparison of the tested expression with the sub-query's rows.
class CSqlSubQueryCompareNode : public CSqlSubQueryNode {
 public:
  int32_t nCompareOperator() const noexcept { return m_compareOp; }
  // A truth value, shown in 4 characters.
  int32_t GetItemType() override { return kSubQueryTruthType; }
  int32_t GetDisplaySize(bool) override { return kSubQueryTruthSize; }
  // "( ", the tested expression, IN, NOT IN or the operator, and the
  // sub-query's text form in parentheses; the quantifier is not shown.
  void WriteText(std::u16string& out) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;

 protected:
  CSqlSubQueryCompareNode(CSqlQueryNode* left, int32_t compareOp, CSqlCommand* subStatement, CSqlCommand* owner,
                          int32_t useMode) noexcept;
  // The column of the first select item is taken from the cursor, which
  // is then opened.
  void Prepare() override;
  // Prepares again when the sub-query is repeated or has not run yet.
  void Open() override;

  int32_t m_compareOp;
  CTypedValue m_subValue;
  ISqlCursorColumn* m_column = nullptr;  // the cursor's
};

// x op ANY | SOME | ALL (SELECT ...), and x [NOT] IN (SELECT ...) as = ANY
// and <> ALL in the IN form.
class CSqlQuantifiedNode : public CSqlSubQueryCompareNode {
 public:
  CSqlQuantifiedNode(CSqlQueryNode* left, int32_t compareOp, bool bAll, bool bInForm, CSqlCommand* subStatement,
                     CSqlCommand* owner) noexcept;

  bool bAll() const noexcept { return m_useMode == kSubQueryAll; }
  bool bInForm() const noexcept { return m_bInForm; }
  // The opposite question: the negated operator with the other quantifier
  // (IN becomes NOT IN); the fuzzy matches, which have no opposite, give
  // the opposite answer.
  void Negate(uintptr_t a, uintptr_t b) override;
  // "( ", the tested expression, IN, NOT IN or the operator with ALL or ANY, the sub-query, " ) ";
  // "NOT " first for a negated fuzzy match.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // Unknown while the sub-query has no rows to read.
  void Evaluate(CTypedValue& out, int32_t mode) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The tested value against the sub-query's rows, by the node's operator
  // and quantifier.
  bool CompareQuantified(const CTypedValue& value);

 private:
  bool bCompare(const CTypedValue& value, int32_t op, bool bAll);
  // Whether the cursor has a row whose column equals the value.
  bool bSeekEqual(const CTypedValue& value);
  bool bAnyOrdered(const CTypedValue& value, int32_t op);
  bool bMatchScan(const CTypedValue& value, int32_t op, bool bAll);
  bool m_bInForm;
};

}  // namespace sql
