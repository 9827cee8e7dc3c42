#pragma once
// CAST, and calls by name: a procedure of the application's own language (KS.name,
// operator 73) and a named function or stored procedure, possibly
// qualified by a database and a table (operator 74). Their arguments are
// those of a function call; running them is not built yet, so a call
// answers the null value.
#include <string>
#include <vector>

#include "sql/tree/functions/SqlFunctionNode.h"

namespace sql {

inline constexpr int32_t kOpCast = 135;
inline constexpr int32_t kOpLanguageCall = 73;
inline constexpr int32_t kOpProcedureCall = 74;

class CSqlLanguageCallNode : public CSqlFunctionNode {
 public:
  CSqlLanguageCallNode(std::u16string name, const std::vector<CSqlQueryNode*>& arguments);

  const std::u16string& Name() const noexcept { return m_name; }
  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "KS.name( arguments) ".
  bool WriteSql(std::u16string& out, int32_t mode) override;

 private:
  std::u16string m_name;
};

// CAST(expression AS type): the type as the engine's item type, size and scale.
class CSqlCastNode : public CSqlFunctionNode {
 public:
  CSqlCastNode(CSqlQueryNode* expression, int32_t type, int32_t size, int32_t scale);

  int32_t nTargetType() const noexcept { return m_type; }
  int32_t nTargetSize() const noexcept { return m_size; }
  int32_t nTargetScale() const noexcept { return m_scale; }
  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "CAST( expression AS type) "; false for a type that has no SQL name.
  bool WriteSql(std::u16string& out, int32_t mode) override;

 private:
  int32_t m_type;
  int32_t m_size;
  int32_t m_scale;
};

class CSqlProcedureCallNode : public CSqlFunctionNode {
 public:
  CSqlProcedureCallNode(std::u16string base, std::u16string table, std::u16string name,
                        const std::vector<CSqlQueryNode*>& arguments);

  const std::u16string& Base() const noexcept { return m_base; }
  const std::u16string& Table() const noexcept { return m_table; }
  const std::u16string& Name() const noexcept { return m_name; }
  bool IsSame(CSqlQueryNode& other) override;
  CSqlQueryNode* Clone(uintptr_t a, uintptr_t b) override;
  CSqlQueryNode* Duplicate(CSqlCopyMap& map) const override;
  // "base:table.name( arguments) ", the base and the table when given.
  bool WriteSql(std::u16string& out, int32_t mode) override;

 private:
  std::u16string m_base;
  std::u16string m_table;
  std::u16string m_name;
};

}  // namespace sql
