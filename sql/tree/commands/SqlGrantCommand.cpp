#include "sql/tree/commands/SqlGrantCommand.h"

#include "sql/library/SqlStatus.h"
#include "sql/tree/names/SqlNameResolver.h"

namespace sql {
namespace {

// The text of each right by its bit; null for bits that carry none.
const char16_t* RightText(int bit) noexcept {
  static const char16_t* const kLow[32] = {
      u"INSERT", u"LOCK", u"MANAGE RIGHTS", u"REFERENCES", u"OWNER", u"MANAGE DUPLICATE", u"SELECT",
      u"MAINTENANCE", u"ALTER", u"UPDATE", u"DELETE", u"DROP TABLE", u"DROP VIEW", nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, u"CONNECT", u"ENCRYPTED CONNECT", u"CREATE TABLE", u"CREATE VIEW",
      u"DEBUG", u"RUN_PROCEDURE", u"MANAGE REFERENCES", u"MANAGE PROCEDURE", u"MANAGE TRIGGER",
      u"FORBID ACCESS", u"BACKUP", u"DELETE DATABASE"};
  static const char16_t* const kHigh[12] = {u"STOP",          u"CHANGE PASSWORD", u"CREATE DATABASE",
                                            u"DISCONNECT",    u"SEND MESSAGE",    u"MANAGE TASK",
                                            u"MANAGE SERVER", u"MANAGE USER",     u"READ LOG",
                                            u"PRIORITY",      u"REPLICATE",       u"SEE USER"};
  if (bit < 32) return kLow[bit];
  if (bit >= 40 && bit < 52) return kHigh[bit - 40];
  return nullptr;
}

void AppendJoined(std::u16string& text, const std::vector<std::u16string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) text += u", ";
    text += names[i];
  }
}

}  // namespace

void CSqlGrantCommand::AddRights(uint64_t value, const SqlNamePosition& location) noexcept {
  m_rights += value;
  m_rightsLocation = location;
}

void CSqlGrantCommand::AddObjectName(const std::u16string& name, const SqlNamePosition& location) {
  m_objects.insert(m_objects.begin(), {name, location});
}

void CSqlGrantCommand::AddGrantee(const std::u16string& name) { m_grantees.insert(m_grantees.begin(), name); }

void CSqlGrantCommand::SetGrantObjectKind(int32_t kind, bool bTable) noexcept {
  m_objectKind = kind;
  m_bTable = bTable;
}

bool CSqlGrantCommand::bWriteRights(std::u16string& text) const {
  if (m_rights == kRightsAll) return text += u"ALL", true;
  if (m_rights == kRightsAllPrivileges) return text += u"ALL PRIVILEGES", true;
  bool bWritten = false;
  for (int bit = 0; bit < 52; ++bit) {
    const char16_t* name = RightText(bit);
    if (!name || !(m_rights & (uint64_t{1} << bit))) continue;
    if (bWritten) text += u", ";
    text += name;
    bWritten = true;
  }
  return bWritten;
}

bool CSqlGrantCommand::bCheck(ISqlNameResolver& resolver) {
  if (resolver.nCheckingMode == kCheckingDescriptions || Connection().bRunsOnServer()) return true;
  return resolver.nRecord(kMsgGrantRefused, SqlNamePosition{}, u"") != 0;
}

bool CSqlGrantCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  text += m_bRevoke ? u"REVOKE " : u"GRANT ";
  if (!bWriteRights(text)) return false;
  text += u' ';
  if (m_objectKind != kGrantNoObject) {
    text += u"ON ";
    if (m_objectKind == kGrantDatabase) {
      text += u"DATABASE ";
    } else if (m_bTable) {
      text += u"TABLE ";
    }
    for (size_t i = 0; i < m_objects.size(); ++i) {
      if (i) text += u", ";
      text += m_objects[i].name;
    }
    text += u' ';
  }
  text += m_bRevoke ? u"FROM " : u"TO ";
  AppendJoined(text, m_grantees);
  return true;
}

const char16_t* CSqlGrantCommand::pszGetObjectName(int32_t index, SqlNamePosition* position) const noexcept {
  const bool bHasObjects = m_objectKind == kGrantUnset || m_objectKind == 8 || m_objectKind == kGrantObjects;
  if (!bHasObjects || index < 0 || static_cast<size_t>(index) >= m_objects.size()) return nullptr;
  if (position) *position = m_objects[index].position;
  return m_objects[index].name.c_str();
}

}  // namespace sql
