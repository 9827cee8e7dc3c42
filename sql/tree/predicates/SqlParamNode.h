#pragma once
// A parameter of the statement (operator 49): {name}, with the LIKE
// decorations '%' around it, or the positional marker '?'. Binding replaces
// it by a literal of its value, or makes it vanish when it has none.
#include <string>

#include "sql/tree/pieces/SqlValue.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace sql {

enum SqlParamLikeMode : int32_t {
  kParamPlain = 0,
  kParamThenPercent = 1,     // {p}%
  kParamInPercents = 2,      // %{p}%
  kParamAfterPercent = 3,    // %{p}
  kParamPositional = 4,      // ?
};

class CSqlParamNode : public CSqlQueryNode {
 public:
  CSqlParamNode(int32_t position, std::u16string name, int32_t likeMode, const SqlLocation& location);

  const std::u16string& Name() const noexcept { return m_name; }
  int32_t nLikeMode() const noexcept { return m_likeMode; }
  // Its rank among the statement's parameters, from 1.
  int32_t nPosition() const noexcept { return m_position; }
  // The name without its braces.
  std::u16string BareName() const;
  // The run's value of the parameter, or null.
  const CTypedValue* pFindValue(const CSqlParameterSet& parameters) const;
  // The item type the check gave (0 while untyped).
  void SetCheckedType(int32_t itemType) noexcept { m_itemType = itemType; }
  // As the upper end of the texts that start with the value, the parameter
  // binds to its value followed by the highest character.
  void SetUpperBound() noexcept { m_bUpperBound = true; }

  bool HasValue() const noexcept override { return true; }
  // Its value comes with each run: a condition optimised before the
  // binding keeps the parameter instead of folding it into an empty value.
  bool IsConstant() override { return false; }
  // The type the check gave, else an 8-bit text; untyped until checked.
  int32_t GetItemType() override { return m_itemType != 0 ? m_itemType : 2; }
  bool IsUntyped() override { return m_itemType == 0; }
  // As an operand, takes the type the check expects of it (the resolver's
  // first result word), when there is one.
  bool Check(ISqlNameResolver& resolver, int32_t mode) override;
  // The parameter as written, with the "%" of its LIKE mode.
  bool WriteSql(std::u16string& out, int32_t mode) override;
  void WriteText(std::u16string& out) override { WriteSql(out, 0); }
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  CSqlQueryNode* BindParameters(const CSqlParameterSet& parameters, CSqlStatus* status, bool bRequired) override;

 private:
  // The value converted to the type the parameter was checked against.
  CTypedValue Converted(const CTypedValue& value) const;

  int32_t m_likeMode;
  std::u16string m_name;
  int32_t m_position;
  SqlLocation m_location;
  bool m_bUpperBound = false;
};

}  // namespace sql
