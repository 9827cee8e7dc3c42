#pragma once
// A read-only view of one expression node, for the parts of the engine that
// read conditions without knowing the node classes. Each view holds one
// reference to its node and is itself shared by reference count; every
// answer is read from the node at the time of the call.
#include <atomic>
#include <cstdint>
#include <string>

#include "sql/tree/commands/SqlCommand.h"

class CTypedValue;

namespace sql {

class CSqlQueryNode;

class ISqlExprView {
 public:
  virtual void AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual int32_t nGetOperator() const noexcept = 0;
  // Views of the operands: new, with one reference, null without one.
  virtual ISqlExprView* pLeft() const = 0;
  virtual ISqlExprView* pRight() const = 0;
  virtual bool bIsAggregate() const noexcept = 0;
  virtual bool bIsArithmetic() const noexcept = 0;
  // A literal's value copied into out: false for another node.
  virtual bool bGetLiteral(CTypedValue& out) const = 0;
  // A parameter's LIKE mode and name: 0 and the empty text for another node.
  virtual int32_t nGetParamMode() const noexcept = 0;
  virtual std::u16string pszParamName() const = 0;
  // BETWEEN's NOT flag and bounds: false and null for another node.
  virtual bool bIsNotBetween() const noexcept = 0;
  virtual ISqlExprView* pLowBound() const = 0;
  virtual ISqlExprView* pHighBound() const = 0;
  // The NOT flag of IN, BETWEEN, LIKE and the NULL test.
  virtual bool bIsNegated() const noexcept = 0;
  // The view of the operand after the iterator's (which starts at 0), null at the end.
  virtual ISqlExprView* pNextOperand(int32_t& iterator) const = 0;
  virtual int32_t nGetPrecision() const noexcept = 0;
  virtual int32_t nGetScale() const noexcept = 0;
  // A column reference's qualified flag and subscript: false and -1 for another node.
  virtual bool bIsQualified() const noexcept = 0;
  virtual int32_t nGetSubscript() const noexcept = 0;
  // The node's SQL text, kept by the view until the next call; null when
  // the node cannot be written.
  virtual const char16_t* pszSql() = 0;
  // The item type of the node's result, and whether a parameter or NULL leaves it open.
  virtual int32_t nGetSqlType() const = 0;
  virtual bool bIsUntyped() const = 0;
  // LIKE's NOT and exact flags, its escape character (92 for another node)
  // and the form of its pattern: "x%", "%x" or "%x%".
  virtual bool bIsNotLike() const noexcept = 0;
  virtual bool bIsExactLike() const noexcept = 0;
  virtual int32_t nGetEscapeChar() const noexcept = 0;
  virtual bool bIsPrefixPattern() const noexcept = 0;
  virtual bool bIsSuffixPattern() const noexcept = 0;
  virtual bool bIsContainsPattern() const noexcept = 0;
  // MATCH's ALL setting: 0 for AGAINST and for another node.
  virtual int32_t nGetMatchAll() const noexcept = 0;
  // A column reference's qualifier, name and FROM source name (empty texts
  // for another node), whether it names an alias of the select list and
  // whether it carries the outer-join marker "(+)".
  virtual const std::u16string& pszQualifier() const noexcept = 0;
  virtual const std::u16string& pszColumnName() const noexcept = 0;
  virtual const std::u16string& pszSourceName() const noexcept = 0;
  virtual bool bIsSelectAlias() const noexcept = 0;
  virtual bool bHasOuterMark() const noexcept = 0;
  // Where the node was written: its own span, and the whole construct.
  virtual void GetPosition(SqlNamePosition& out) const noexcept = 0;
  virtual void GetEndPosition(SqlNamePosition& out) const noexcept = 0;
  // LIKE's pattern expression (a new view, null for a text pattern), its
  // pattern text, its operator code (33 for another node) and where its
  // ESCAPE clause stands (zeros for another node).
  virtual ISqlExprView* pPatternExpr() const = 0;
  virtual const std::u16string& pszPattern() const noexcept = 0;
  virtual int32_t nGetLikeOperator() const noexcept = 0;
  virtual void GetEscapePosition(SqlNamePosition& out) const noexcept = 0;
  // True when the node lacks what its class refers to: a column's name, a
  // LIKE's pattern text, a parameter's LIKE mode, a sub-query's command.
  virtual bool bHasNoReference() const noexcept = 0;
  // A sub-query predicate's command (held by the node, no reference
  // added), its form (the SqlSubQueryUse code) and, for a comparison with
  // its rows, its comparison operator; null and -1 for another node.
  virtual ISqlCommand* pSubQuery() const noexcept = 0;
  virtual int32_t nGetSubQueryForm() const noexcept = 0;
  virtual int32_t nGetSubQueryComparison() const noexcept = 0;
  // The two arguments a text function gives the engine, and the two
  // resolution values of a call of an application procedure: -1 while
  // they are not known.
  virtual int32_t nGetStringArgA() const noexcept = 0;
  virtual int32_t nGetStringArgB() const noexcept = 0;
  virtual int32_t nGetCallInfoA() const noexcept = 0;
  virtual int32_t nGetCallInfoB() const noexcept = 0;

 protected:
  ~ISqlExprView() = default;
};

class CSqlExprView final : public ISqlExprView {
 public:
  // The view takes a reference to node; its count starts at 0.
  explicit CSqlExprView(CSqlQueryNode* node) noexcept;
  CSqlExprView(const CSqlExprView&) = delete;
  CSqlExprView& operator=(const CSqlExprView&) = delete;

  void AddRef() noexcept override { m_refs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept override;
  int32_t nGetOperator() const noexcept override;
  ISqlExprView* pLeft() const override;
  ISqlExprView* pRight() const override;
  bool bIsAggregate() const noexcept override;
  bool bIsArithmetic() const noexcept override;
  bool bGetLiteral(CTypedValue& out) const override;
  int32_t nGetParamMode() const noexcept override;
  std::u16string pszParamName() const override;
  bool bIsNotBetween() const noexcept override;
  ISqlExprView* pLowBound() const override;
  ISqlExprView* pHighBound() const override;
  bool bIsNegated() const noexcept override;
  ISqlExprView* pNextOperand(int32_t& iterator) const override;
  int32_t nGetPrecision() const noexcept override;
  int32_t nGetScale() const noexcept override;
  bool bIsQualified() const noexcept override;
  int32_t nGetSubscript() const noexcept override;
  const char16_t* pszSql() override;
  int32_t nGetSqlType() const override;
  bool bIsUntyped() const override;
  bool bIsNotLike() const noexcept override;
  bool bIsExactLike() const noexcept override;
  int32_t nGetEscapeChar() const noexcept override;
  bool bIsPrefixPattern() const noexcept override;
  bool bIsSuffixPattern() const noexcept override;
  bool bIsContainsPattern() const noexcept override;
  int32_t nGetMatchAll() const noexcept override;
  const std::u16string& pszQualifier() const noexcept override;
  const std::u16string& pszColumnName() const noexcept override;
  const std::u16string& pszSourceName() const noexcept override;
  bool bIsSelectAlias() const noexcept override;
  bool bHasOuterMark() const noexcept override;
  void GetPosition(SqlNamePosition& out) const noexcept override;
  void GetEndPosition(SqlNamePosition& out) const noexcept override;
  ISqlExprView* pPatternExpr() const override;
  const std::u16string& pszPattern() const noexcept override;
  int32_t nGetLikeOperator() const noexcept override;
  void GetEscapePosition(SqlNamePosition& out) const noexcept override;
  bool bHasNoReference() const noexcept override;
  ISqlCommand* pSubQuery() const noexcept override;
  int32_t nGetSubQueryForm() const noexcept override;
  int32_t nGetSubQueryComparison() const noexcept override;
  int32_t nGetStringArgA() const noexcept override { return -1; }
  int32_t nGetStringArgB() const noexcept override { return -1; }
  int32_t nGetCallInfoA() const noexcept override { return -1; }
  int32_t nGetCallInfoB() const noexcept override { return -1; }

 private:
  ~CSqlExprView();

  std::atomic<int32_t> m_refs{0};
  // The pattern form of a LIKE: 1 prefix, 3 suffix, 2 contains, else 0.
  int32_t nPatternForm() const noexcept;

  CSqlQueryNode* m_node;
  std::u16string m_sql;
};

}  // namespace sql
