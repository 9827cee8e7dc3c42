#pragma once
// A literal of the expression tree (operator 48): its value is the node's
// cached value, constant for every row. A literal may stand for its text
// followed by the highest character (the upper bound of a prefix range),
// and keeps the value it is compared in once a comparison has prepared it.
#include <memory>
#include <string>

#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlLiteralNode : public CSqlQueryNode {
 public:
  explicit CSqlLiteralNode(const CTypedValue& value, bool bWithMaxValue = false);

  // The prepared comparison value while the node works on a converted value.
  const CTypedValue* GetValue() const noexcept override;
  using CSqlQueryNode::GetValue;
  const CTypedValue* GetValueForRow(uintptr_t, uintptr_t) override { return GetMaxValue(); }
  // With the highest character after it: the text so extended, built once.
  const CTypedValue* GetMaxValue() override;
  bool HasMaxValueSuffix() const noexcept override { return m_bWithMaxValue; }
  // The value a comparison compares: prepared once, for the side it was
  // first asked for, converted to valueType (the bound for a literal with
  // the highest character after it).
  const CTypedValue& GetCompareValue(bool bLeft, int32_t valueType);

  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  bool IsConstant() override { return true; }
  CSqlQueryNode* Optimize(uintptr_t, uintptr_t) override { return this; }
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  // The value's own types; a NULL literal leaves the type open.
  int32_t GetItemType() override;
  int32_t GetValueType() override;
  bool IsUntyped() override;
  // The length of the value's text (of its bytes for a binary value), with
  // room for quotes when withSign is set: 2 more for a wide text, 1 for an
  // 8-bit one; 2 more always for bytes.
  int32_t GetDisplaySize(bool withSign) override;
  // The digits of the value: integers their own with scale 0, reals the
  // digits of their integer part with the rest of 38 as scale.
  void ComputePrecision() override;
  // Appends the literal as SQL text for its command: " NULL " without a
  // value, "+hMaxVal" after a text with the highest character after it.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override { WriteSql(out, 0); }

 private:
  CSqlLiteralNode() noexcept;  // filled by CopyFrom
  void CopyLiteralState(const CSqlLiteralNode& source);

  bool m_bWithMaxValue = false;
  CTypedValue m_compareValue;  // null until prepared
  bool m_bPreparedLeft = false;
  std::unique_ptr<CTypedValue> m_maxValue;
};

}  // namespace sql
