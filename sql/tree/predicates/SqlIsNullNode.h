#pragma once
// The predicate IS [NOT] NULL (operator 33) over its left operand: true when
// the operand's value is null, inverted by NOT, never unknown.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlIsNullNode : public CSqlQueryNode {
 public:
  CSqlIsNullNode(CSqlQueryNode* operand, bool bNot) noexcept;

  bool bIsNot() const noexcept { return (m_flagsB & kNodeNegated) != 0; }
  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The operand, then "IS [NOT] NULL".
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override;
};

}  // namespace sql
