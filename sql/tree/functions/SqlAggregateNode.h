#pragma once
// An aggregate over the rows of a group: COUNT (31), AVG (27), SUM (28),
// MIN (29), MAX (30) and the kinds 136-142 (STRING_AGG, the standard
// deviations and variances). Its argument is the left operand (none for
// COUNT(*)), a second one the right operand; ALL or DISTINCT is kept. The
// group's value is computed by the query's result, not row by row.
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

class CSqlAggregateNode : public CSqlQueryNode {
 public:
  CSqlAggregateNode(int32_t kind, CSqlQueryNode* argument, CSqlQueryNode* second, bool bAll) noexcept;

  bool bAll() const noexcept { return m_bAll; }
  bool IsSame(CSqlQueryNode& other) override;
  bool IsConstant() override { return false; }
  bool FoldConstant(uintptr_t, uintptr_t) override { return false; }
  // An aggregate stands for its whole group.
  bool CheckGrouping(ISqlNameResolver&) override { return true; }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "NAME( [DISTINCT ]argument[, second]) ", and COUNT(*) as "COUNT(*) ":
  // the text parses again into the same aggregate.
  bool WriteSql(std::u16string& out, int32_t mode) override;

 private:
  bool m_bAll;
};

}  // namespace sql
