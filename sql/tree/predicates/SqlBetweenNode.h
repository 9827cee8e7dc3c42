#pragma once
// The predicate x [NOT] BETWEEN low AND high (operator 23): the tested
// expression is the left operand, the bounds are held beside it. It is not
// evaluated row by row; it serves the regenerated text, the expression view
// and the optimizer's estimates.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlBetweenNode : public CSqlQueryNode {
 public:
  CSqlBetweenNode(CSqlQueryNode* tested, CSqlQueryNode* low, CSqlQueryNode* high, bool bNot) noexcept;
  ~CSqlBetweenNode() override;

  bool bIsNot() const noexcept { return (m_flagsB & kNodeNegated) != 0; }
  CSqlQueryNode* pLowBound() const noexcept { return m_low; }
  CSqlQueryNode* pHighBound() const noexcept { return m_high; }

  // The tested expression, the low bound, the high bound.
  CSqlQueryNode** NextChildSlot(int32_t& iterator) noexcept override;
  bool IsConstant() override { return false; }
  // The same operands and the same NOT: x BETWEEN a AND b is not x NOT BETWEEN a AND b.
  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "( x [NOT] BETWEEN low AND high ) ".
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override;
  // Prunes the high bound, then the low bound: null when either vanishes.
  CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) override;

 private:
  CSqlQueryNode* m_low = nullptr;
  CSqlQueryNode* m_high = nullptr;
};

}  // namespace sql
