#pragma once
// A call of a built-in SQL function: its kind (the operator code naming
// the function) and its arguments in the order the function takes them.
// The functions' own evaluation is not built yet: a call answers the null
// value, and a condition that holds one is never true.
#include <vector>

#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlFunctionNode : public CSqlQueryNode {
 public:
  // Each argument given gets one reference; empty positions are skipped.
  CSqlFunctionNode(int32_t kind, const std::vector<CSqlQueryNode*>& arguments);
  ~CSqlFunctionNode() override;

  const std::vector<CSqlQueryNode*>& Arguments() const noexcept { return m_arguments; }

  CSqlQueryNode** NextChildSlot(int32_t& iterator) noexcept override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  bool FoldConstant(uintptr_t, uintptr_t) override { return false; }
  bool IsConstant() override { return false; }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The call as SQL text in the form the parser reads back: the function's
  // name and its arguments in their written order and with their keywords
  // (CASE ... END, TRIM(BOTH x FROM y), POSITION(a IN b), ...).
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // " NAME(" and the arguments' text forms separated by "," then " )".
  void WriteText(std::u16string& out) override;

 protected:
  // The arguments' SQL forms from first, separated by ", ".
  bool WriteArgumentsSql(std::u16string& out, int32_t mode, size_t first = 0) const;

 private:
  std::vector<CSqlQueryNode*> m_arguments;
};

}  // namespace sql
