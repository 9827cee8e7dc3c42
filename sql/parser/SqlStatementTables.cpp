// The builders that fill the commands of data definition: CREATE TABLE,
// CREATE INDEX and ALTER TABLE, and the view statements. Each definition they hand on is taken out of
// the statement's pending pieces; a builder called without its command does
// nothing, and the piece stays with the statement.
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDefinitionCommands.h"
#include "sql/tree/commands/SqlViewCommand.h"

// A null name is passed on as an empty text, so the command gets no null pointer from here; the
// builders below that hand a raw name to a command do the same.
void CSqlStatement::SetTableName(const char16_t* name, const SqlLocation& location) {
  if (auto* table = pCurrentOf<sql::CSqlCreateTableCommand>(sql::kCommandCreateTable))
    table->SetTableName(name ? name : u"", location);
}

void CSqlStatement::AddColumnDef(sql::CSqlColumnDefinition* column) {
  auto* table = pCurrentOf<sql::CSqlCreateTableCommand>(sql::kCommandCreateTable);
  if (!table || !column) return;
  // Take can come back empty, so its result is tested; the move then makes the table the owner of
  // the definition.
  if (auto taken = Take(column)) table->AddColumnDef(std::move(taken));
}

void CSqlStatement::AddIndexToTable(sql::CSqlIndexDefinition* index, const SqlLocation& span) {
  auto* table = pCurrentOf<sql::CSqlCreateTableCommand>(sql::kCommandCreateTable);
  if (!table || !index) return;
  // The span is written through the raw pointer before Take, because the move below leaves the
  // local holder empty.
  index->Span = span;
  if (auto taken = Take(index)) table->AddIndexToTable(std::move(taken));
}

// Needs two commands in place: the finished query on top and CREATE TABLE directly beneath it. The
// pop comes first because pCurrentOf looks at the current command, which is the query until then.
void CSqlStatement::SetCreateAsQuery(int32_t bWithData) {
  sql::CSqlCommand* query = pPopCommand();
  if (!query) return;
  if (auto* table = pCurrentOf<sql::CSqlCreateTableCommand>(sql::kCommandCreateTable))
    table->SetCreateAsQuery(query, bWithData != 0);
  // Gives back the reference that came with the pop. It runs whether or not a CREATE TABLE was
  // found, so a query with no table to go to is let go here.
  query->Release();
}

void CSqlStatement::SetCommandTable(const char16_t* name, const SqlLocation& location) {
  if (auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex))
    command->SetCommandTable(name ? name : u"", location);
}

// Takes the same kind of definition as AddIndexToTable, but for an index command; the command
// under construction decides which of the two has an effect.
void CSqlStatement::AddIndex(sql::CSqlIndexDefinition* index, const SqlLocation& span) {
  auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex);
  if (!command || !index) return;
  index->Span = span;
  if (auto taken = Take(index)) command->AddIndex(std::move(taken));
}

void CSqlStatement::AlterAddColumn(sql::CSqlColumnDefinition* column) {
  auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex);
  if (!command || !column) return;
  if (auto taken = Take(column)) command->AlterAddColumn(std::move(taken));
}

void CSqlStatement::DropColumn(const char16_t* name, int32_t bIfExists, const SqlLocation& location) {
  if (auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex))
    command->DropColumn(name ? name : u"", bIfExists != 0, location);
}

void CSqlStatement::DropColumns(sql::CSqlNameTokenList* names, int32_t bIfExists) {
  auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex);
  if (!command || !names) return;
  const auto taken = Take(names);
  if (!taken) return;
  // One DropColumn call is made per name, in list order and with the name's own location: a list
  // of a and b gives two drops. The local holder keeps the list alive while the loop reads it.
  for (const auto& name : taken->Names) command->DropColumn(name->Name, bIfExists != 0, name->NameSpan);
}

void CSqlStatement::DropIndex(const char16_t* name, int32_t bIfExists, const SqlLocation& span) {
  if (auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex))
    command->DropIndex(name ? name : u"", bIfExists != 0, span);
}

void CSqlStatement::DropIndexes(sql::CSqlNameTokenList* names, int32_t bIfExists, const SqlLocation& span) {
  auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex);
  if (!command || !names) return;
  const auto taken = Take(names);
  if (!taken) return;
  // All drops of the list carry the one span given by the caller, where DropColumns uses the span
  // of each name.
  for (const auto& name : taken->Names) command->DropIndex(name->Name, bIfExists != 0, span);
}

void CSqlStatement::AlterColumnType(const char16_t* column, sql::CSqlAlterTypeDescriptor* type,
                                    const SqlLocation& span) {
  auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex);
  if (!command || !type) return;
  if (auto taken = Take(type)) command->AlterColumnType(column ? column : u"", std::move(taken), span);
}

void CSqlStatement::AlterColumnDefault(const char16_t* column, sql::CSqlLiteralValue* literal,
                                       const SqlLocation& span) {
  auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex);
  if (!command || !literal) return;
  // Only the literal's Value goes to the command, whereas AlterColumnType moves its whole
  // descriptor there.
  if (const auto taken = Take(literal)) command->AlterColumnDefault(column ? column : u"", taken->Value, span);
}

void CSqlStatement::DropColumnDefault(const char16_t* column, const SqlLocation& span) {
  if (auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex))
    command->DropColumnDefault(column ? column : u"", span);
}

void CSqlStatement::RenameColumn(const char16_t* column, const char16_t* newName, const SqlLocation& span) {
  if (auto* command = pCurrentOf<sql::CSqlIndexCommand>(sql::kCommandIndex))
    command->RenameColumn(column ? column : u"", newName ? newName : u"", span);
}

void CSqlStatement::AddViewColumn(const char16_t* name) {
  const std::u16string column = name ? name : u"";
  // A column list can belong to either kind of command. The current command is of one kind, so at
  // most one of these two tests adds the name.
  if (auto* table = pCurrentOf<sql::CSqlCreateTableCommand>(sql::kCommandCreateTable)) table->AddViewColumn(column);
  if (auto* view = pCurrentOf<sql::CSqlViewCommand>(sql::kCommandView)) view->ColumnNames.push_back(column);
}

// Fills a view command that must already be current; it creates none.
void CSqlStatement::BeginView(int32_t bMaterialized, int32_t bAlter, const char16_t* name,
                              const SqlLocation& location) {
  auto* view = pCurrentOf<sql::CSqlViewCommand>(sql::kCommandView);
  if (!view) return;
  view->nMode = bMaterialized ? sql::kViewMaterialized : sql::kViewPlain;
  view->bAlter = bAlter;
  view->Name = name ? name : u"";
  view->nNamePos = location;
}

void CSqlStatement::SetUuid(const char16_t* quoted) {
  if (auto* view = pCurrentOf<sql::CSqlViewCommand>(sql::kCommandView)) view->SetUuid(quoted ? quoted : u"");
}

void CSqlStatement::EndView(const SqlLocation& location, int32_t bCheckOption, int32_t bWithData) {
  // The select has to come off first, since the view it belongs to lies beneath it. Without a view
  // there, nothing is stored and the select is only released.
  sql::CSqlCommand* select = pPopCommand();
  if (!select) return;
  if (auto* view = pCurrentOf<sql::CSqlViewCommand>(sql::kCommandView)) {
    view->SetSelect(select);
    view->nSelectPos = location;
    view->bCheckOption = bCheckOption;
    view->bWithData = bWithData;
  }
  select->Release();
}

void CSqlStatement::SetRefreshView(const char16_t* name, const SqlLocation& location, int32_t bWithData) {
  auto* view = pCurrentOf<sql::CSqlViewCommand>(sql::kCommandView);
  if (!view) return;
  // A refresh has no select of its own, so nothing is popped here.
  view->nMode = sql::kViewRefresh;
  view->Name = name ? name : u"";
  view->nNamePos = location;
  view->bWithData = bWithData;
}

// Starts a list with one name, whose two leading qualifiers are null and share the name's
// location. AddDropListName adds further names, and the list then suits DropColumns or
// DropIndexes.
sql::CSqlNameTokenList* CSqlStatement::pNewDropNameList(const char16_t* name, const SqlLocation& location) {
  return pNewNameList(pQualifiedName(nullptr, location, nullptr, location, name, location, -1));
}

void CSqlStatement::AddDropListName(sql::CSqlNameTokenList* list, const char16_t* name, const SqlLocation& location) {
  AddName(list, pQualifiedName(nullptr, location, nullptr, location, name, location, -1));
}
