#pragma once
// A literal of the expression tree (operator 48): its value is the node's
// cached value, constant for every row.
#include <string>

#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlLiteralNode : public CSqlQueryNode {
 public:
  explicit CSqlLiteralNode(const CTypedValue& value);

  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  bool IsConstant() override { return true; }
  CSqlQueryNode* Optimize(uintptr_t, uintptr_t) override { return this; }
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The value's own types; a NULL literal leaves the type open.
  int32_t GetItemType() override;
  int32_t GetValueType() override;
  bool IsUntyped() override;
  // The digits of the value: integers their own with scale 0, reals the
  // digits of their integer part with the rest of 38 as scale.
  void ComputePrecision() override;
  // Appends the literal as SQL text for its command: " NULL " without a value.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override { WriteSql(out, 0); }

 private:
  CSqlLiteralNode() noexcept = default;  // filled by CopyFrom
};

}  // namespace sql
