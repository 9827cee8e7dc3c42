/*
 * Turns a provider name into a kind number and a kind back into a display name, and writes a
 * connection's fields as text. One table serves both directions, and a provider name it lacks
 * counts as OLE DB. Both connection texts come from one builder and differ only in the password,
 * and the server comparison relies on the kind and on the text without the password.
 */
#include "database/descriptions/ConnectionDescription.h"

#include <string_view>

#include "database/descriptions/FileDescription.h"

namespace {

struct SProviderName {
  uint32_t kind;
  std::u16string_view name;
};

constexpr SProviderName kProviderNames[] = {
    {kProviderNative, u"NodraSQL"},       {kProviderOleDb, u"OLE DB"},
    {kProviderOracle, u"ORACLE"},         {kProviderSqlServer, u"SQLSERVER"},
    {kProviderAs400, u"AS400"},           {kProviderXBase, u"XBase"},
    {kProviderMySql, u"MySQL"},           {kProviderInformix, u"Informix"},
    {kProviderDb2, u"DB2"},               {kProviderSybase, u"Sybase"},
    {kProviderProgress, u"Progress"},     {kProviderServer, u"NodraSQL Client/Server"},
    {kProviderXml, u"XML"},               {kProviderOracleLite, u"ORACLELITE"},
    {kProviderSqlServerMobile, u"SQLSERVER Mobile"}, {kProviderPostgreSql, u"PostgreSQL"},
    {kProviderSqlite, u"SQLite"},         {kProviderSqlAzure, u"SQLAZURE"},
    {kProviderMariaDb, u"MariaDB"},
};

bool bStartsWithNoCase(const std::u16string& text, std::u16string_view start) {
  return text.size() >= start.size() && FoldedName(text.substr(0, start.size())) == FoldedName(std::u16string(start));
}

}  // namespace

// The copy constructor is deleted, so the fields are copied by hand: a field added to the class
// but not here would keep its default value in the copy.
CConnectionDescription* CConnectionDescription::pCopy() const {
  auto* copy = new CConnectionDescription;
  copy->name = name;
  copy->provider = provider;
  copy->source = source;
  copy->user = user;
  copy->password = password;
  copy->database = database;
  copy->extended = extended;
  copy->access = access;
  copy->contextNumber = contextNumber;
  copy->cipherKind = cipherKind;
  copy->optionFlags = optionFlags;
  copy->secondText = secondText;
  copy->peerAddress = peerAddress;
  return copy;
}

uint32_t CConnectionDescription::nGetProviderKind() const noexcept {
  const uint32_t kind = nAccessKindOfProviderName(provider);
  return kind ? kind : uint32_t(kProviderOleDb);
}

// The source and the access are written even when nothing else is set; other empty fields drop out
// with their keyword. Source srv, user bob and the default access give "Data source=srv;user
// id=bob;accès=RW".
std::u16string CConnectionDescription::ConnectionText(bool withPassword) const {
  std::u16string text = u"Data source=" + source;
  if (!user.empty()) text += u";user id=" + user;
  if (withPassword && !password.empty()) text += u";password=" + password;
  if (!provider.empty()) text += u";provider=" + provider;
  text += u";accès=";
  // The whole access word is compared, so 0x40000000 alone gives XX.
  text += access == kAccessRead ? u"R" : access == kAccessReadWrite ? u"RW" : u"XX";
  if (!extended.empty()) text += u";ExtendedInfo=" + extended;
  if (!database.empty()) text += u";DefaultDataBase=" + database;
  return text;
}

std::u16string CConnectionDescription::pszBuildConnectionText() const { return ConnectionText(true); }
std::u16string CConnectionDescription::pszGetConnectionText() const { return ConnectionText(false); }

std::u16string CConnectionDescription::KeyText() const {
  std::u16string text;
  for (char c : std::to_string(contextNumber)) text += char16_t(c);
  return text + name;
}

std::u16string pszGetProviderName(uint32_t providerKind, const CConnectionDescription* connection) {
  // A provider text such as MSDASQL.1 matches no table row, so nGetProviderKind gives 2 and this
  // prefix test then picks the ODBC name.
  if (providerKind == kProviderOleDb && connection && bStartsWithNoCase(connection->provider, u"MSDASQL"))
    return u"ODBC/OLEDB (provider=MSDASQL)";
  for (const SProviderName& row : kProviderNames)
    if (row.kind == providerKind) return std::u16string(row.name);
  return u"OLE DB";
}

uint32_t nAccessKindOfProviderName(const std::u16string& providerName) noexcept {
  const std::u16string folded = FoldedName(providerName);
  for (const SProviderName& row : kProviderNames)
    if (FoldedName(std::u16string(row.name)) == folded) return row.kind;
  // No row has kind 0, which is how nGetProviderKind knows that it must fall back to OLE DB.
  return 0;
}

bool bSameServer(const CConnectionDescription& a, const CConnectionDescription& b) {
  // Two connections of another kind give false even when their sources are equal.
  if (a.nGetProviderKind() != kProviderServer || b.nGetProviderKind() != kProviderServer) return false;
  return FoldedName(a.source) == FoldedName(b.source) || a.pszGetConnectionText() == b.pszGetConnectionText();
}
