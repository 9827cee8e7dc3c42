#pragma once
// The commands that change rows: INSERT with its value rows (a DEFAULT
// entry holds no node) and UPDATE with its assignments. Their target and
// column lists are those of the query command; each node they keep holds
// one reference.
#include <cstdint>
#include <memory>
#include <vector>

#include "sql/tree/commands/SqlQueryCommand.h"

namespace sql {

// How the rows of INSERT ... VALUES compare: no row yet, all rows of one
// length, rows of different lengths.
enum SqlRowState : int32_t { kRowsNone = 0, kRowsEven = 1, kRowsUneven = 2 };

struct SqlInsertValue {
  CSqlQueryNode* pNode = nullptr;  // null for DEFAULT
  SqlLocation Span{};
};

class CSqlInsertCommand : public CSqlQueryCommand {
 public:
  using CSqlQueryCommand::CSqlQueryCommand;
  ~CSqlInsertCommand() override;

  // An entry of the current row: the node (which takes a reference) or DEFAULT.
  void AddDefaultValue(CSqlQueryNode* node, const SqlLocation& span);
  // Closes the current row: the rows' state after it.
  void EndValuesRow() noexcept;

  std::vector<SqlInsertValue> Values;
  int32_t nRowState = kRowsNone;
  int32_t nRowLength = 0;
  int32_t nLastCount = 0;
};

struct SqlAssignment {
  std::unique_ptr<CSqlColumnName> Column;
  CSqlQueryNode* pValue = nullptr;  // one reference
  SqlLocation Span{};
};

class CSqlUpdateCommand : public CSqlQueryCommand {
 public:
  using CSqlQueryCommand::CSqlQueryCommand;
  ~CSqlUpdateCommand() override;

  // The value takes a reference and is told its command.
  void AddAssignment(std::unique_ptr<CSqlColumnName> column, CSqlQueryNode* value, const SqlLocation& span);

  std::vector<SqlAssignment> Assignments;
};

}  // namespace sql
