// The builders that fill the current command clause by clause: the names and
// options of DROP, the rights, objects and grantees of GRANT and REVOKE, and
// the EXPLAIN command around a SELECT.
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlDropCommand.h"
#include "sql/tree/commands/SqlExplainCommand.h"
#include "sql/tree/commands/SqlGrantCommand.h"

// Except for EXPLAIN, each action here looks up the current command as the type it needs and does
// nothing when pCurrentOf gives null, so a clause without its command leaves no trace. Names that
// arrive null are stored as empty strings. EndExplain instead puts a new command in m_command and
// moves the command on top into it.
void CSqlStatement::SetDropType(int32_t type, int32_t bIfExists) noexcept {
  auto* drop = pCurrentOf<sql::CSqlDropCommand>(sql::kCommandDrop);
  if (!drop) return;
  drop->nDropType = type;
  drop->bIfExists = bIfExists;
}

void CSqlStatement::AddDropName(const char16_t* name, const SqlLocation& location) {
  if (auto* drop = pCurrentOf<sql::CSqlDropCommand>(sql::kCommandDrop))
    drop->AddDropName(name ? name : u"", location.first_column, location.first_line, location.last_column,
                      location.last_line);
}

void CSqlStatement::SetDropOption(int32_t option) noexcept {
  if (auto* drop = pCurrentOf<sql::CSqlDropCommand>(sql::kCommandDrop)) drop->nDropOption = option;
}

void CSqlStatement::SetRevoke(int32_t bRevoke) noexcept {
  if (auto* grant = pCurrentOf<sql::CSqlGrantCommand>(sql::kCommandRights)) grant->SetRevoke(bRevoke != 0);
}

void CSqlStatement::AddRights(uint64_t rights, const SqlLocation& location) noexcept {
  if (auto* grant = pCurrentOf<sql::CSqlGrantCommand>(sql::kCommandRights))
    grant->AddRights(rights, sql::PositionOf(location));
}

void CSqlStatement::AddObjectName(const char16_t* name, const SqlLocation& location) {
  if (auto* grant = pCurrentOf<sql::CSqlGrantCommand>(sql::kCommandRights))
    grant->AddObjectName(name ? name : u"", sql::PositionOf(location));
}

void CSqlStatement::AddGrantee(const char16_t* name) {
  if (auto* grant = pCurrentOf<sql::CSqlGrantCommand>(sql::kCommandRights)) grant->AddGrantee(name ? name : u"");
}

void CSqlStatement::SetGrantObjectKind(int32_t kind, int32_t bTable) noexcept {
  if (auto* grant = pCurrentOf<sql::CSqlGrantCommand>(sql::kCommandRights))
    grant->SetGrantObjectKind(kind, bTable != 0);
}

void CSqlStatement::EndExplain(const SqlLocation& span) {
  // The popped command is used below without a null check, so this test has to come before
  // anything is created or counted.
  if (!pCurrentCommand()) return;
  auto* explain = new sql::CSqlExplainCommand(m_bUnicode, m_options.context, m_options.nMode);
  // This reference is the one m_command holds once the pointer is assigned below; the command it
  // held before is released first.
  explain->AddRef();
  ++m_endedCommands;
  if (m_command) m_command->Release();
  m_command = explain;
  sql::CSqlCommand* select = pPopCommand();
  explain->SetExplained(select);
  // The reference that came with the popped command is given up only after SetExplained, so the
  // SELECT is still alive while it is handed over.
  select->Release();
  GiveSourceText(*explain, span);
}
