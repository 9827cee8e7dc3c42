#pragma once
// CConnection: one connection of one context to where its tables live.
// Local files (access kind 1) need nothing to connect; a database server
// (kind 12) is reached through its server link, the core's entry of the
// connection opened on the server by the opening exchange; the access
// providers (the other kinds) through a provider library, which this
// engine does not load: connecting to them fails with the connection's
// error.
#include <atomic>
#include <cstdint>
#include <string>

class CCloneMap;
class CConnectionDescription;
class CDatabaseContext;
class CEngineCore;
class CServerFile;
class CXError;

class CConnection {
 public:
  // Holds one use of the description; declared: described or opened by
  // the program rather than made on demand for a file.
  CConnection(CDatabaseContext& owner, CConnectionDescription* description, bool declared);
  ~CConnection();
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  void AddUse() noexcept { m_uses.fetch_add(1); }
  // Deletes the connection at the last use.
  void Release() noexcept;
  uint32_t nUses() const noexcept { return m_uses.load(); }

  CConnectionDescription* pGetDescription() const noexcept { return m_description; }
  uint32_t nAccessKind() const noexcept;
  bool bIsConnected() const noexcept { return m_connected; }
  bool bIsOpenedExplicitly() const noexcept { return m_openedExplicitly; }
  void SetOpenedExplicitly() noexcept { m_openedExplicitly = true; }
  bool bIsDeclared() const noexcept { return m_declared; }
  int32_t nServerContextNumber() const noexcept { return m_serverContextNumber; }
  // The server link of a connected server connection (no reference added).
  CServerFile* pServerLink() const noexcept { return m_serverLink; }

  // The connection for a copied context: the flags, and the copy of the
  // description (made once through the map) numbered for the new owner.
  CConnection* pDuplicate(CDatabaseContext& owner, CCloneMap& map) const;
  void Connect(CEngineCore& core);
  void Disconnect();
  // Nothing is held between connections: no provider library is loaded.
  void ReleaseProvider() noexcept {}

 private:
  std::atomic<uint32_t> m_uses{0};
  CDatabaseContext& m_owner;
  CConnectionDescription* m_description;
  bool m_connected = false;
  bool m_openedExplicitly = false;
  bool m_declared;
  int32_t m_serverContextNumber = -1;
  CServerFile* m_serverLink = nullptr;
  void OpenServerSession(CEngineCore& core);
  void CloseServerSession() noexcept;
};

// A server's lock refusal (74011) opening a session gains, unless it has
// one, the lock's description as its info item 26: the second to fourth
// bracketed names of the server's message joined by tabs, else the
// database.
void NameLockedDatabase(CXError& error, const std::u16string& database);
