#pragma once
// A SELECT written inside an expression (operator 58): the node holds a
// reference to the sub-query's command and knows the command it stands in.
// The sub-query used as a value, EXISTS, and the comparisons with ANY, SOME,
// ALL and [NOT] IN over its rows derive from it. Their rows come from the
// cursor the execution layer builds for the sub-query; until one is built
// a value is null, EXISTS is false and a comparison is unknown.
#include "sql/parser/SqlValue.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlCommand;

enum SqlSubQueryUse : int32_t {
  kSubQueryCompare = 0,
  kSubQueryExists = 1,
  kSubQueryAll = 2,
  kSubQueryAny = 3,  // ANY, SOME and IN
  kSubQueryValue = 4,
};

class CSqlSubQueryNode : public CSqlQueryNode {
 public:
  ~CSqlSubQueryNode() override;

  CSqlCommand* pSubStatement() const noexcept { return m_subStatement; }
  // The command whose expression holds the node (not held), null for none.
  CSqlCommand* pOwner() const noexcept { return m_owner; }
  int32_t nUseMode() const noexcept { return m_useMode; }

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

 protected:
  // Takes a reference on the sub-statement.
  CSqlSubQueryNode(CSqlQueryNode* left, CSqlCommand* subStatement, CSqlCommand* owner, int32_t useMode) noexcept;
  // A copy of the sub-statement with one reference, or null.
  CSqlCommand* pCopiedSubStatement() const;
  // The sub-query's text form.
  void WriteSubStatementText(std::u16string& out) const;

  CSqlCommand* m_subStatement = nullptr;
  CSqlCommand* m_owner = nullptr;
  int32_t m_useMode;
};

// The sub-query used as a value: the first column of its only row.
class CSqlScalarSubQueryNode : public CSqlSubQueryNode {
 public:
  CSqlScalarSubQueryNode(CSqlCommand* subStatement, CSqlCommand* owner, const SqlLocation& location) noexcept;

  const SqlLocation& SubQueryLocation() const noexcept { return m_location; }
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

 private:
  CTypedValue m_fetched;
  SqlLocation m_location;
};

// [NOT] EXISTS (SELECT ...): no left operand; NOT is the negated flag.
class CSqlExistsNode : public CSqlSubQueryNode {
 public:
  CSqlExistsNode(CSqlCommand* subStatement, CSqlCommand* owner) noexcept;

  bool bIsNot() const noexcept { return (m_flagsB & kNodeNegated) != 0; }
  void Negate(uintptr_t, uintptr_t) override { m_flagsB ^= kNodeNegated; }
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override;
  // False while the sub-query cannot be opened.
  void Evaluate(CTypedValue& out, int32_t mode) override;
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
};

// The comparison of the tested expression with the sub-query's rows.
class CSqlSubQueryCompareNode : public CSqlSubQueryNode {
 public:
  int32_t nCompareOperator() const noexcept { return m_compareOp; }
  // "( ", the tested expression, IN, NOT IN or the operator, and the
  // sub-query's text form in parentheses; the quantifier is not shown.
  void WriteText(std::u16string& out) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;

 protected:
  CSqlSubQueryCompareNode(CSqlQueryNode* left, int32_t compareOp, CSqlCommand* subStatement, CSqlCommand* owner,
                          int32_t useMode) noexcept;

  int32_t m_compareOp;
  CTypedValue m_subValue;
};

// x op ANY | SOME | ALL (SELECT ...), and x [NOT] IN (SELECT ...) as = ANY
// and <> ALL in the IN form.
class CSqlQuantifiedNode : public CSqlSubQueryCompareNode {
 public:
  CSqlQuantifiedNode(CSqlQueryNode* left, int32_t compareOp, bool bAll, bool bInForm, CSqlCommand* subStatement,
                     CSqlCommand* owner) noexcept;

  bool bAll() const noexcept { return m_useMode == kSubQueryAll; }
  bool bInForm() const noexcept { return m_bInForm; }
  // "( ", the tested expression, IN, NOT IN or the operator with ALL or ANY, the sub-query, " ) ".
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // Unknown while the sub-query has no rows to read.
  void Evaluate(CTypedValue& out, int32_t mode) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;

 private:
  bool m_bInForm;
};

}  // namespace sql
