#pragma once
// The commands that change rows: INSERT with its value rows (a DEFAULT
// entry holds no node), UPDATE with its assignments, and DELETE. Their
// target and column lists are those of the query command; each node they
// keep holds one reference.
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
  int32_t nColumn = -1;  // after the check: the select item of the listed column it goes to
};

class CSqlInsertCommand : public CSqlQueryCommand {
 public:
  using CSqlQueryCommand::CSqlQueryCommand;
  CSqlInsertCommand() noexcept { nKind = kCommandInsert; }
  ~CSqlInsertCommand() override;

  // The query command's check, then the rows against the column list and
  // every value's expression.
  bool bValidate(ISqlNameResolver& resolver) override;
  // The values' parameters; a listed column (but the first) that no row
  // gives a value any more leaves the command, for the engine to fill.
  bool bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) override;
  // "INSERT INTO ", the target and its column list, then the SELECT or the VALUES.
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  bool bWriteInsertInto(std::u16string& text);
  // "VALUES (" and the rows separated by ") , ( ".
  bool bWriteValues(std::u16string& text);
  // Copies the query level only: the copy has no values.
  void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) override { CopyInsert(source, map); }
  void CopyInsert(const CSqlCommand& source, CSqlCopyMap& map) { CopyQuery(source, map); }
  // A new INSERT made by AssignQuery with the same values.
  CSqlCommand* pCreateFrom() const override;
  // The SELECT of INSERT ... SELECT (the FROM sub-query not parsed from a
  // view's text: such a one is a view target), null for INSERT ... VALUES.
  CSqlQueryCommand* pSourceQuery() const noexcept;
  // The view the INSERT writes through (its FROM sub-query parsed from the
  // view's text), else null.
  CSqlQueryCommand* pTargetView() const noexcept;

  const std::vector<SqlInsertValue>* pGetValueList() const noexcept override { return &Values; }
  ISqlCommand* pGetSourceCommand() noexcept override { return pSourceQuery(); }
  const SqlInsertValue* pNextValue(bool bRestart) override;

 private:
  // INSERT ... SELECT: one row of values, a reference to each column of
  // the SELECT, checked against it.
  bool bTakeValuesFromSelect(ISqlNameResolver& resolver);
  // A view target takes the INSERT (message 74 when it cannot).
  bool bTargetViewTakesIt(ISqlNameResolver& resolver);
  // The listed column has no value left in any row.
  bool bColumnIsEmpty(size_t column) const noexcept;
  void RemoveColumn(size_t column) noexcept;
 public:

  // An entry of the current row: the node (which takes a reference) or DEFAULT.
  void AddDefaultValue(CSqlQueryNode* node, const SqlLocation& span);
  // Closes the current row: the rows' state after it.
  void EndValuesRow() noexcept;

  std::vector<SqlInsertValue> Values;
  int32_t nRowState = kRowsNone;
  int32_t nRowLength = 0;
  int32_t nLastCount = 0;
  int32_t nValueCursor = 0;

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlInsertCommand(); }
};

struct SqlAssignment {
  std::unique_ptr<CSqlColumnName> Column;
  CSqlQueryNode* pValue = nullptr;  // one reference
  SqlLocation Span{};
};

class CSqlUpdateCommand : public CSqlQueryCommand {
 public:
  using CSqlQueryCommand::CSqlQueryCommand;
  CSqlUpdateCommand() noexcept { nKind = kCommandUpdate; }
  ~CSqlUpdateCommand() override;

  // The query command's check, then each column assigned once and every value checked.
  bool bValidate(ISqlNameResolver& resolver) override;
  // The WHERE condition's and the values' parameters; an assignment whose
  // value vanished goes. Always true: the status block holds any message.
  bool bBindParameters(const CSqlParameterSet& parameters, CSqlStatus* status) override;
  // "UPDATE ", the tables, the SET list and the WHERE clause.
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) override { CopyUpdate(source, map); }
  // The query level, then the assignments through the map.
  void CopyUpdate(const CSqlCommand& source, CSqlCopyMap& map);
  // A new UPDATE over clones of the conditions, sharing the assignments' values.
  CSqlCommand* pCreateFrom() const override;

  const std::vector<SqlAssignment>* pGetAssignmentList() const noexcept override { return &Assignments; }
  const SqlAssignment* pNextAssignment(bool bRestart) override;

  // The value takes a reference and is told its command.
  void AddAssignment(std::unique_ptr<CSqlColumnName> column, CSqlQueryNode* value, const SqlLocation& span);

  std::vector<SqlAssignment> Assignments;
  int32_t nAssignmentCursor = 0;

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlUpdateCommand(); }
};

// DELETE FROM tables [WHERE condition]: no select list.
class CSqlDeleteCommand : public CSqlQueryCommand {
 public:
  using CSqlQueryCommand::CSqlQueryCommand;
  CSqlDeleteCommand() noexcept { nKind = kCommandDelete; }

  // "DELETE ", the FROM clause and the WHERE clause.
  bool bWriteSQL(std::u16string& text, bool bAppend) override;
  void CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) override { CopyDelete(source, map); }
  void CopyDelete(const CSqlCommand& source, CSqlCopyMap& map) { CopyQuery(source, map); }
  // A new DELETE over clones of the condition, sharing the join trees.
  CSqlCommand* pCreateFrom() const override;

 protected:
  CSqlCommand* pNewEmpty() const override { return new CSqlDeleteCommand(); }
};

}  // namespace sql
