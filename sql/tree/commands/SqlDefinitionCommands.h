#pragma once
// The commands of data definition: CREATE TABLE with its columns, indexes
// and source query, and the command of CREATE INDEX and ALTER TABLE with
// its table, new indexes and columns and its list of changes. Both write
// back their source text as typed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sql/tree/pieces/SqlBuilderObjects.h"
#include "sql/tree/commands/SqlCommand.h"

namespace sql {

class CSqlCreateTableCommand : public CSqlCommand {
 public:
  using CSqlCommand::CSqlCommand;
  ~CSqlCreateTableCommand() override;

  void SetTableName(const std::u16string& name, const SqlLocation& location);
  void AddColumnDef(std::unique_ptr<CSqlColumnDefinition> column);
  void AddIndexToTable(std::unique_ptr<CSqlIndexDefinition> index);
  // CREATE TABLE ... AS: the query takes a reference; WITH DATA or WITH NO DATA.
  void SetCreateAsQuery(CSqlCommand* query, bool bWithData) noexcept;
  void AddViewColumn(const std::u16string& name) { ColumnNames.push_back(name); }
  bool bWriteSQL(std::u16string& text, bool bAppend) override { return bWriteSourceText(text, bAppend); }

  CSqlCommand* pSourceQuery() const noexcept { return m_query; }
  bool bWithData() const noexcept { return m_bWithData; }

  std::u16string TableName;
  SqlLocation TableLocation{};
  std::vector<std::unique_ptr<CSqlColumnDefinition>> Columns;
  std::vector<std::unique_ptr<CSqlIndexDefinition>> Indexes;
  std::vector<std::u16string> ColumnNames;  // of CREATE TABLE ... (names) AS

 private:
  CSqlCommand* m_query = nullptr;
  bool m_bWithData = true;
};

// One change that ALTER TABLE makes besides adding columns and indexes.
enum SqlAlterKind : int32_t {
  kAlterDropColumn = 1,
  kAlterDropIndex = 2,
  kAlterColumnType = 3,
  kAlterSetDefault = 4,
  kAlterDropDefault = 5,
  kAlterRenameColumn = 6,
};

struct SqlAlterAction {
  int32_t nKind = 0;
  std::u16string Name;     // the column or the index
  std::u16string NewName;  // of a renamed column
  bool bIfExists = false;
  SqlLocation Span{};
  CTypedValue Value;                               // a new default
  std::unique_ptr<CSqlAlterTypeDescriptor> Type;  // a new type
};

class CSqlIndexCommand : public CSqlCommand {
 public:
  using CSqlCommand::CSqlCommand;

  void SetCommandTable(const std::u16string& name, const SqlLocation& location);
  void AddIndex(std::unique_ptr<CSqlIndexDefinition> index) { Indexes.push_back(std::move(index)); }
  void AlterAddColumn(std::unique_ptr<CSqlColumnDefinition> column) { AddedColumns.push_back(std::move(column)); }
  void DropColumn(const std::u16string& name, bool bIfExists, const SqlLocation& span);
  void DropIndex(const std::u16string& name, bool bIfExists, const SqlLocation& span);
  // The descriptor is told its column.
  void AlterColumnType(const std::u16string& column, std::unique_ptr<CSqlAlterTypeDescriptor> type,
                       const SqlLocation& span);
  void AlterColumnDefault(const std::u16string& column, const CTypedValue& value, const SqlLocation& span);
  void DropColumnDefault(const std::u16string& column, const SqlLocation& span);
  void RenameColumn(const std::u16string& column, const std::u16string& newName, const SqlLocation& span);
  bool bWriteSQL(std::u16string& text, bool bAppend) override { return bWriteSourceText(text, bAppend); }

  std::u16string TableName;
  SqlLocation TableLocation{};
  std::vector<std::unique_ptr<CSqlIndexDefinition>> Indexes;
  std::vector<std::unique_ptr<CSqlColumnDefinition>> AddedColumns;
  std::vector<SqlAlterAction> Actions;

 private:
  SqlAlterAction& NewAction(int32_t kind, const std::u16string& name, const SqlLocation& span);
};

}  // namespace sql
