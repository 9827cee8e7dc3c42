#pragma once
// The predicate x [NOT] IN (value, ...) over a list of values (operator 22):
// the tested expression is the left operand; at the first evaluation the
// values go into a hash set, and each row costs one lookup.
#include <memory>
#include <vector>

#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/predicates/SqlValueSet.h"

namespace sql {

class CSqlInListNode : public CSqlQueryNode {
 public:
  CSqlInListNode(CSqlQueryNode* tested, bool bNegated) noexcept;
  ~CSqlInListNode() override;

  // The builder stores the values in order, one reference each.
  void AddValue(CSqlQueryNode* value);
  const std::vector<CSqlQueryNode*>& Values() const noexcept { return m_values; }
  bool bIsNot() const noexcept { return (m_flagsB & kNodeNegated) != 0; }
  const CSqlValueSet* pValueSet() const noexcept { return m_valueSet.get(); }

  // Sorts the values once by their current values, under the tested
  // expression's collation when it holds collated texts.
  void SortValues();

  // The left operand's holder (even when empty), then each value's.
  CSqlQueryNode** NextChildSlot(int32_t& iterator) noexcept override;
  void Evaluate(CTypedValue& out, int32_t mode) override;
  // Evaluated into the cached value at every call.
  bool FoldConstant(uintptr_t a, uintptr_t b) override;
  bool IsConstant() override { return false; }
  // The tested expression and every value pass their checks; the tested
  // expression then computes its precision.
  bool Check(ISqlNameResolver& resolver, int32_t mode) override;
  // The same operands and the same NOT: x IN (...) is not x NOT IN (...).
  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  void CopyFrom(const CSqlQueryNode& source, CSqlCopyMap& map) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "x [NOT] IN (value, ...) ".
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override;
  // A single list parameter is expanded into literals; otherwise each value
  // is bound, the vanished ones removed. Null when no value is left.
  CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) override;

 private:
  void BuildValueSet(int32_t mode);
  // The items of a list parameter's text, as literals.
  void ExpandListParameter(const CSqlParameterSet& parameters);

  std::vector<CSqlQueryNode*> m_values;
  std::unique_ptr<CSqlValueSet> m_valueSet;
};

// The items of a list text: separated by tabs, ";" or CR LF, each possibly
// quoted (doubled quotes stay inside), doubled quotes then reduced to one.
std::vector<std::u16string> SplitListText(const std::u16string& text);

}  // namespace sql
