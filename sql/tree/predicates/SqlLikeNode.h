#pragma once
// The predicate x [NOT] LIKE pattern (operator 32) over its left operand:
// the pattern is text as written between the quotes, or an expression (a
// parameter) until binding turns its value into text. '%' stands for any
// run of characters, '_' for one; the escape character makes the wildcard
// or escape after it stand for itself. Unless exact, both sides are
// compared without regard to case and accents.
#include <string>

#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlLikeNode : public CSqlQueryNode {
 public:
  // The escape character is the backslash unless an ESCAPE clause gave one.
  CSqlLikeNode(CSqlQueryNode* tested, bool bPositive, const std::u16string& pattern, char16_t escape, bool bExact);
  CSqlLikeNode(CSqlQueryNode* tested, bool bPositive, CSqlQueryNode* patternExpr, char16_t escape, bool bExact);
  ~CSqlLikeNode() override;

  bool bIsNot() const noexcept { return (m_flagsB & kNodeNegated) != 0; }
  const std::u16string& PatternText() const noexcept { return m_pattern; }
  CSqlQueryNode* pPatternExpr() const noexcept { return m_patternExpr; }
  char16_t nEscape() const noexcept { return m_escape; }
  bool bExact() const noexcept { return m_bExact; }

  // The pattern's location goes to its literal; the escape's is kept.
  CSqlQueryNode* SetSubLocation(const SqlLocation& location) noexcept override;
  CSqlQueryNode* SetTailLocation(const SqlLocation& location) noexcept override;
  const SqlLocation& EscapeLocation() const noexcept { return m_escapeLocation; }

  // The tested expression, then the pattern's literal or expression.
  CSqlQueryNode** NextChildSlot(int32_t& iterator) noexcept override;
  bool IsSame(CSqlQueryNode& other) override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  // Evaluated into the cached value at every call.
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  bool IsConstant() override { return false; }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "x [NOT] LIKE 'pattern'" with the ESCAPE clause of an escape other than
  // the backslash; a pattern expression not yet bound is written in its place.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // The spaced text form: "x LIKE  'pattern'", the ESCAPE clause as in
  // the SQL form.
  void WriteText(std::u16string& out) override;
  // A pattern expression's value becomes the pattern text: matched as
  // written for a plain parameter, literally for one with '%' around it.
  // Null when the pattern vanishes.
  CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) override;

 private:
  CSqlLikeNode() noexcept;  // filled by CopyFrom
  void SetPattern(const std::u16string& pattern);
  // " ESCAPE 'c'" for an escape other than the backslash.
  void WriteEscapeClause(std::u16string& out) const;
  // The pattern ready to match: quotes reduced, folded unless exact.
  const std::u16string& Prepared();

  std::u16string m_pattern;
  char16_t m_escape = u'\\';
  bool m_bExact = false;
  CSqlQueryNode* m_patternExpr = nullptr;
  CSqlQueryNode* m_patternLiteral = nullptr;
  SqlLocation m_escapeLocation{};
  std::u16string m_prepared;
  bool m_bPrepared = false;
};

}  // namespace sql
