#pragma once
// CConnectionDescription: a connection of the analysis or of the program:
// provider, source, user, password, database, access word and extended
// information, with its text forms. The text used in messages never holds
// the password; only the text handed to an access provider does.
#include <cstdint>
#include <string>

#include "database/foundation/RefCounted.h"

enum ProviderKind : uint32_t {
  kProviderNative = 1,
  kProviderOleDb = 2,
  kProviderOracle = 3,
  kProviderSqlServer = 4,
  kProviderAs400 = 5,
  kProviderXBase = 6,
  kProviderMySql = 7,
  kProviderInformix = 8,
  kProviderDb2 = 9,
  kProviderSybase = 10,
  kProviderProgress = 11,
  kProviderServer = 12,  // the engine's client/server access
  kProviderXml = 13,
  kProviderOracleLite = 14,
  kProviderSqlServerMobile = 15,
  kProviderPostgreSql = 16,
  kProviderSqlite = 17,
  kProviderSqlAzure = 18,
  kProviderMariaDb = 19,
};

enum : uint32_t {
  kAccessRead = 0x80000000u,
  kAccessReadWrite = 0xC0000000u,
};

class CConnectionDescription : public CRefCounted<CConnectionDescription> {
 public:
  CConnectionDescription() noexcept = default;
  CConnectionDescription(const CConnectionDescription&) = delete;
  CConnectionDescription& operator=(const CConnectionDescription&) = delete;

  CConnectionDescription* pCopy() const;

  std::u16string name, provider, source, user, password, database, extended;
  uint32_t access = kAccessReadWrite;
  uint32_t contextNumber = 0;
  // How a server connection's frames travel (ConnectionServerOptions.cpp):
  // the channel cipher kind (0 none, 1 the stream cipher, 3 RC5) and the
  // option flags (bit 0 compression, bit 1 the second option), read from
  // the extended information; the second text; the peer address of the
  // connection that serves it.
  uint32_t cipherKind = 0;
  uint32_t optionFlags = 0;
  std::u16string secondText, peerAddress;
  void ReadServerOptions();

  // The kind named by the provider text (an empty or unknown text: OLE DB).
  uint32_t nGetProviderKind() const noexcept;
  // "Data source=" ... with the password, for the access provider itself.
  std::u16string pszBuildConnectionText() const;
  // The same without the password, for messages.
  std::u16string pszGetConnectionText() const;
  const std::u16string& pszGetDatabase() const noexcept { return database; }
  // The key under which the engine keeps the connection: the context's
  // number and the name.
  std::u16string KeyText() const;

 private:
  friend class CRefCounted<CConnectionDescription>;
  ~CConnectionDescription() = default;
  std::u16string ConnectionText(bool withPassword) const;

};

// The display name of a provider kind ("MySQL"...; "ODBC/OLEDB (provider=MSDASQL)"
// for OLE DB through MSDASQL).
std::u16string pszGetProviderName(uint32_t providerKind, const CConnectionDescription* connection);
// 12 for the client/server provider's name, else the kind of the name.
uint32_t nAccessKindOfProviderName(const std::u16string& providerName) noexcept;
// Both on the engine's server and naming the same server (ignoring case)
// or with equal connection texts.
bool bSameServer(const CConnectionDescription& a, const CConnectionDescription& b);
