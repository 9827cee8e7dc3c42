// The builders that fill the current command clause by clause: the names and
// options of DROP, the rights, objects and grantees of GRANT and REVOKE, and
// the EXPLAIN command around a SELECT.
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlTextHelpers.h"
#include "sql/tree/commands/SqlDropCommand.h"
#include "sql/tree/commands/SqlExplainCommand.h"
#include "sql/tree/commands/SqlGrantCommand.h"

namespace {

// The current command when it is of the kind, else null.
template <class T>
T* pCurrentOfKind(sql::CSqlCommand* command, int32_t kind) noexcept {
  return command && command->nKind == kind ? static_cast<T*>(command) : nullptr;
}

sql::SqlNamePosition Position(const SqlLocation& location) noexcept {
  return {static_cast<uint32_t>(location.first_column), static_cast<uint32_t>(location.first_line),
          static_cast<uint32_t>(location.last_column), static_cast<uint32_t>(location.last_line)};
}

}  // namespace

sql::CSqlDropCommand* CSqlStatement::pCurrentDrop() const noexcept {
  return pCurrentOfKind<sql::CSqlDropCommand>(pCurrentCommand(), sql::kCommandDrop);
}

sql::CSqlGrantCommand* CSqlStatement::pCurrentGrant() const noexcept {
  return pCurrentOfKind<sql::CSqlGrantCommand>(pCurrentCommand(), sql::kCommandRights);
}

void CSqlStatement::SetDropType(int32_t type, int32_t bIfExists) noexcept {
  if (sql::CSqlDropCommand* drop = pCurrentDrop()) drop->nDropType = type, drop->bIfExists = bIfExists;
}

void CSqlStatement::AddDropName(const char16_t* name, const SqlLocation& location) {
  if (sql::CSqlDropCommand* drop = pCurrentDrop())
    drop->AddDropName(name ? name : u"", location.first_column, location.first_line, location.last_column,
                      location.last_line);
}

void CSqlStatement::SetDropOption(int32_t option) noexcept {
  if (sql::CSqlDropCommand* drop = pCurrentDrop()) drop->nDropOption = option;
}

void CSqlStatement::SetRevoke(int32_t bRevoke) noexcept {
  if (sql::CSqlGrantCommand* grant = pCurrentGrant()) grant->SetRevoke(bRevoke != 0);
}

void CSqlStatement::AddRights(uint64_t rights, const SqlLocation& location) noexcept {
  if (sql::CSqlGrantCommand* grant = pCurrentGrant()) grant->AddRights(rights, Position(location));
}

void CSqlStatement::AddObjectName(const char16_t* name, const SqlLocation& location) {
  if (sql::CSqlGrantCommand* grant = pCurrentGrant()) grant->AddObjectName(name ? name : u"", Position(location));
}

void CSqlStatement::AddGrantee(const char16_t* name) {
  if (sql::CSqlGrantCommand* grant = pCurrentGrant()) grant->AddGrantee(name ? name : u"");
}

void CSqlStatement::SetGrantObjectKind(int32_t kind, int32_t bTable) noexcept {
  if (sql::CSqlGrantCommand* grant = pCurrentGrant()) grant->SetGrantObjectKind(kind, bTable != 0);
}

void CSqlStatement::EndExplain(const SqlLocation& span) {
  if (!pCurrentCommand()) return;
  auto* explain = new sql::CSqlExplainCommand(m_bUnicode, m_options.context, m_options.nMode);
  explain->AddRef();
  ++m_endedCommands;
  if (m_command) m_command->Release();
  m_command = explain;
  sql::CSqlCommand* select = pPopCommand();
  explain->SetExplained(select);
  select->Release();
  sql::SqlLocatedText source;
  sql::InitLocatedText(source, m_text, span.first_column, span.last_column);
  explain->SetSourceText(source.text);
  explain->SetSourceLocation(source.first, source.last);
}
