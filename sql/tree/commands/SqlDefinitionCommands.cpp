#include "sql/tree/commands/SqlDefinitionCommands.h"

namespace sql {

CSqlCreateTableCommand::~CSqlCreateTableCommand() {
  if (m_query) m_query->Release();
}

void CSqlCreateTableCommand::SetTableName(const std::u16string& name, const SqlLocation& location) {
  TableName = name;
  TableLocation = location;
}

void CSqlCreateTableCommand::AddColumnDef(std::unique_ptr<CSqlColumnDefinition> column) {
  Columns.push_back(std::move(column));
}

void CSqlCreateTableCommand::AddIndexToTable(std::unique_ptr<CSqlIndexDefinition> index) {
  Indexes.push_back(std::move(index));
}

void CSqlCreateTableCommand::SetCreateAsQuery(CSqlCommand* query, bool bWithData) noexcept {
  if (query) query->AddRef();
  if (m_query) m_query->Release();
  m_query = query;
  m_bWithData = bWithData;
}

void CSqlIndexCommand::SetCommandTable(const std::u16string& name, const SqlLocation& location) {
  TableName = name;
  TableLocation = location;
}

SqlAlterAction& CSqlIndexCommand::NewAction(int32_t kind, const std::u16string& name, const SqlLocation& span) {
  SqlAlterAction& action = Actions.emplace_back();
  action.nKind = kind;
  action.Name = name;
  action.Span = span;
  return action;
}

void CSqlIndexCommand::DropColumn(const std::u16string& name, bool bIfExists, const SqlLocation& span) {
  NewAction(kAlterDropColumn, name, span).bIfExists = bIfExists;
}

void CSqlIndexCommand::DropIndex(const std::u16string& name, bool bIfExists, const SqlLocation& span) {
  NewAction(kAlterDropIndex, name, span).bIfExists = bIfExists;
}

void CSqlIndexCommand::AlterColumnType(const std::u16string& column, std::unique_ptr<CSqlAlterTypeDescriptor> type,
                                       const SqlLocation& span) {
  type->ColumnName = column;
  NewAction(kAlterColumnType, column, span).Type = std::move(type);
}

void CSqlIndexCommand::AlterColumnDefault(const std::u16string& column, const CTypedValue& value,
                                          const SqlLocation& span) {
  NewAction(kAlterSetDefault, column, span).Value = value;
}

void CSqlIndexCommand::DropColumnDefault(const std::u16string& column, const SqlLocation& span) {
  NewAction(kAlterDropDefault, column, span);
}

void CSqlIndexCommand::RenameColumn(const std::u16string& column, const std::u16string& newName,
                                    const SqlLocation& span) {
  NewAction(kAlterRenameColumn, column, span).NewName = newName;
}

}  // namespace sql
