#pragma once
// Opening and sharing the process's server connections: one per numeric
// address and port, listed in the client/server manager's connection
// table, shared by reference count, dropped from the table when its
// transport fails (its holders keep it; the next open makes a new one).
#include <cstdint>
#include <string>

class CServerConnection;
class CServerManager;
class CXError;
class IServerPeer;

// What a database context hands the opening for its performance notices.
class INoticeSink {
 public:
  virtual bool bWantsNotices() noexcept = 0;
  virtual void TakeNotice(const CXError& notice) noexcept = 0;

 protected:
  ~INoticeSink() = default;
};

inline constexpr uint32_t kDefaultServerPort = 4900;
inline constexpr uint32_t kDefaultLockRetryCount = 50;
inline constexpr uint32_t kSlowResolutionMs = 1000;

// The connection of the address with one reference for the caller.
CServerConnection* pOpenServerConnection(const std::u16string& address, INoticeSink* sink);
CServerConnection* pConnectServer(CServerManager& manager, const std::u16string& address, INoticeSink* sink);
// Gives back one reference; the last one unlists and destroys the
// connection and gives back its use of the manager.
void ReleaseServerConnection(CServerConnection* connection) noexcept;
// Takes a failed connection out of the table (peers of kind 0 only).
void DropServerConnection(const IServerPeer* peer) noexcept;
// The server's own end of the connection: the socket shut down, the
// connection dropped.
void ShutdownAndDropConnection(const IServerPeer* peer) noexcept;
// Gives one of the two lock-retry counts to every listed server with
// capability 53.
void SendLockRetriesToServers(uint32_t kind, uint32_t count);
// Hands the notice of a slow resolution to the sink when it wants notices.
void NoticeSlowResolution(INoticeSink* sink, const std::u16string& host, uint32_t milliseconds);
