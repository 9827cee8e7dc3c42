#pragma once
// A reference to a column (operator 47, no operands): it owns the name as
// written; its value is the bound column's for the current row.
#include <memory>

#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlColumnRefNode : public CSqlQueryNode {
 public:
  // Takes the name over.
  explicit CSqlColumnRefNode(std::unique_ptr<CSqlColumnName> name) noexcept;

  const CSqlColumnName& Name() const noexcept { return *m_name; }
  bool IsSame(CSqlQueryNode& other) override;
  bool IsConstant() override { return false; }
  bool FoldConstant(uintptr_t, uintptr_t) override { return false; }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // The name as written, followed by a blank.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  // A blank, then the name.
  void WriteText(std::u16string& out) override;

 private:
  std::unique_ptr<CSqlColumnName> m_name;
};

}  // namespace sql
