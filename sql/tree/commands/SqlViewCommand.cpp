/*
 * Holds a view statement, checks whether it may run here, writes it back as SQL and carries it out
 * through the engine. Two SELECTs are kept, each with its own reference: bWriteSQL and the name
 * collection use m_select, while Execute writes the view's text from m_definition. An engine and,
 * except for a refresh, a definition must be set before Execute.
 */
#include "sql/tree/commands/SqlViewCommand.h"

#include "common/errors/CXError.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/library/SqlModule.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlNameResolver.h"

namespace sql {

CSqlViewCommand::~CSqlViewCommand() {
  if (m_select) m_select->Release();
  if (m_definition) m_definition->Release();
}

// The new reference is taken before the old one is dropped, so setting the same command again
// cannot destroy it.
void CSqlViewCommand::SetDefinition(CSqlCommand* definition) noexcept {
  if (definition) definition->AddRef();
  if (m_definition) m_definition->Release();
  m_definition = definition;
}

namespace {

// Does not return; Execute relies on this when it uses a pointer right after testing it for null.
[[noreturn]] void ThrowInternalError() {
  CXError error;
  error.SetError(SqlModuleInfo(), kErrSqlInternal);
  ThrowAsSqlError(error);
}

}  // namespace

// A negative mode does nothing at all, even without an engine.
void CSqlViewCommand::Execute() {
  if (nMode < 0) return;
  // A view made or refreshed without an engine, or made without its
  // working copy, is a failure, not a success that did nothing.
  if (!m_engine) ThrowInternalError();
  CXError error;
  // A refresh needs only the name and the data option, so it is done before the definition is
  // looked at.
  if (nMode == kViewRefresh) {
    if (!m_engine->bRefreshView(Name, bWithData != 0, error)) ThrowAsSqlError(error);
    return;
  }
  auto* definition = dynamic_cast<CSqlQueryCommand*>(m_definition);
  if (!definition) ThrowInternalError();
  if (auto* select = dynamic_cast<CSqlQueryCommand*>(m_select)) select->ResolveTableAliases(*m_engine, false);
  // The order matters: aliases are resolved before the text is written, so that the stored text
  // carries the result, and the table names are collected from the same resolved command.
  definition->ResolveTableAliases(*m_engine, true);
  definition->RegisterSourcesWithJoins();
  std::u16string text;
  if (!definition->bWriteSQL(text, false)) ThrowInternalError();
  std::vector<std::u16string> tables;
  definition->CollectTableNames(tables);
  if (!m_engine->bCreateView(Name, Uuid, bAlter != 0, nMode == kViewMaterialized, bWithData != 0, bCheckOption != 0,
                             text, tables, error))
    ThrowAsSqlError(error);
}

void CSqlViewCommand::SetSelect(CSqlCommand* select) noexcept {
  if (select) select->AddRef();
  if (m_select) m_select->Release();
  m_select = select;
}

// The first character is taken as the quote, so the text has to arrive quoted. For 'ab' first is 1
// and the last other character is at 2, giving length 2 and the value ab; a text of quotes alone
// clears Uuid.
void CSqlViewCommand::SetUuid(const std::u16string& quoted) {
  if (quoted.empty()) return Uuid.clear();
  const char16_t quote = quoted.front();
  const size_t first = quoted.find_first_not_of(quote);
  if (first == std::u16string::npos) return Uuid.clear();
  Uuid = quoted.substr(first, quoted.find_last_not_of(quote) + 1 - first);
}

// The flag stops a nested call from clearing the SELECT again while it is being cleared. The
// definition is left untouched.
CSqlCommand* CSqlViewCommand::Clear(bool bAllLevels) {
  if ((Flags() & kCommandClearing) || !m_select) return this;
  SetFlag(kCommandClearing, true);
  m_select->Clear(bAllLevels);
  SetFlag(kCommandClearing, false);
  return this;
}

// The tests run in order: a check from descriptions passes before any names are collected, and
// only a statement for a server collects them.
bool CSqlViewCommand::bCheck(ISqlNameResolver& resolver) {
  const CSqlConnectionInfo& connection = Connection();
  if (resolver.nCheckingMode == kCheckingDescriptions) return true;
  if (connection.bRunsOnServer()) {
    CollectSelectNames();
    return true;
  }
  if (connection.bNamedConnectionOnly()) return true;
  static const char16_t* const kStatementNames[] = {u"CREATE VIEW", u"CREATE MATERIALIZED VIEW",
                                                    u"REFRESH MATERIALIZED VIEW"};
  // nMode indexes the array, so a value outside 0 to 2 gets an empty name instead.
  const char16_t* statement = nMode >= kViewPlain && nMode <= kViewRefresh ? kStatementNames[nMode] : u"";
  return resolver.nRecord(kMsgViewRefused, PositionOf(nNamePos), statement) != 0;
}

// The names gather in the SELECT's own list first and are then added to the view's list without
// repeats.
void CSqlViewCommand::CollectSelectNames() {
  auto* select = dynamic_cast<CSqlQueryCommand*>(m_select);
  if (!select) return;
  select->AddSourceTableNames(select->TableNames);
  select->CollectConditionNames(true, select->TableNames);
  for (const std::u16string& name : select->TableNames) AddNameOnce(TableNames, name);
}

// REFRESH is complete without a SELECT; the other forms return false when there is none, leaving
// the text begun.
bool CSqlViewCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  if (nMode == kViewRefresh) {
    text += u"REFRESH MATERIALIZED VIEW " + Name;
    if (!bWithData) text += u" WITH NO DATA";
    return true;
  }
  text += bAlter ? u"ALTER " : u"CREATE ";
  text += nMode == kViewMaterialized ? u"MATERIALIZED VIEW " : u"VIEW ";
  text += Name + u' ';
  if (!ColumnNames.empty()) {
    text += u'(';
    for (size_t i = 0; i < ColumnNames.size(); ++i) text += (i ? u", " : u"") + ColumnNames[i];
    text += u") ";
  }
  text += u"AS ";
  if (!m_select || !m_select->bWriteSQL(text, true)) return false;
  if (bCheckOption) text += u" WITH CHECK OPTION";
  if (nMode == kViewMaterialized && !bWithData) text += u" WITH NO DATA";
  return true;
}

}  // namespace sql
