/*
 * Finds or opens the shared connection for a server address, and gives it back. An opening
 * resolves the name, searches the manager's table by numeric address under the connection lock,
 * and creates and lists a connection when none matches. A new connection adds a use of the
 * manager, which ReleaseServerConnection returns after the last reference. A failed connection can
 * leave the table earlier, while its holders still have it.
 */
#include "database/clientserver/connections/ConnectionTable.h"

#include <charconv>
#include <mutex>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/connections/ServerManager.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/messages/WireText.h"
#include "database/component/EngineManager.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/HostPort.h"
#include "platform/Clock.h"
#include "platform/StreamSockets.h"

namespace {

bool bIsLocalhost(const std::u16string& host) {
  if (host.size() != 9) return false;
  for (size_t i = 0; i < host.size(); ++i)
    if (char16_t(host[i] | 0x20) != u"localhost"[i]) return false;
  return true;
}

// The lock-retry counts of a new connection, when they differ from 50.
void SendLockRetries(CServerConnection& connection) {
  if (!connection.bHasCapability(kCapLockRetries)) return;
  CEngineManager* manager = pEngineManager();
  for (uint32_t kind = 0; kind < 2; ++kind) {
    const uint32_t count = uint32_t(manager->ServerWord(kind));
    if (count != kDefaultLockRetryCount) connection.nSetLockRetryCount(kind, count);
  }
}

struct SSocketUse {
  SSocketUse() { platform::LoadSockets(); }
  ~SSocketUse() { platform::UnloadSockets(); }
};

}  // namespace

void NoticeSlowResolution(INoticeSink* sink, const std::u16string& host, uint32_t milliseconds) {
  // Exactly 1000 ms gives no notice; 1500 ms gives one with the text 1.5.
  if (!sink || milliseconds <= kSlowResolutionMs || !sink->bWantsNotices()) return;
  // The seconds travel as text: message inserts are single words.
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, milliseconds * 0.001).ptr;
  const std::u16string seconds(digits, end);
  _CXErrorModule7 notice(kErrSlowResolution, host.c_str(), seconds.c_str());
  sink->TakeNotice(notice.Error());
}

CServerConnection* pOpenServerConnection(const std::u16string& address, INoticeSink* sink) {
  CEngineManager* engine = pEngineManager();
  CServerManager* manager = engine->AcquireServerManager();
  try {
    CServerConnection* connection = pConnectServer(*manager, address, sink);
    // Gives back just the use taken for this call. A newly created connection has added its own,
    // so the manager outlasts the opening.
    engine->ReleaseServerManager();
    return connection;
  } catch (...) {
    engine->ReleaseServerManager();
    throw;
  }
}

CServerConnection* pConnectServer(CServerManager& manager, const std::u16string& requested, INoticeSink* sink) {
  std::u16string address = requested;
  // Two leading backslashes are dropped, so \\name and name lead to the same lookup, and the
  // connection stores the shortened form.
  if (address.size() >= 2 && address[0] == u'\\' && address[1] == u'\\') address = address.substr(2);
  std::u16string host;
  uint32_t port = 0;
  SplitHostPort(address, kDefaultServerPort, &host, &port);
  SSocketUse sockets;
  const uint32_t start = platform::TickCount();
  std::vector<platform::SSocketAddress> resolved;
  uint32_t error = 0;
  platform::bResolveStreamAddresses(AnsiBytesOf(host), port, &resolved, &error);
  NoticeSlowResolution(sink, host, platform::TickCount() - start);
  // Held through connect and handshake, so a second thread asking for the same server waits and
  // then finds the listed connection instead of opening another. It must be recursive: the error
  // path below takes it again in ReleaseServerConnection.
  std::lock_guard<std::recursive_mutex> lock(manager.ConnectionLock());
  CServerConnection* found = nullptr;
  for (const platform::SSocketAddress& one : resolved) {
    const std::string key = platform::NumericAddressText(one);
    if (!key.empty() && (found = manager.pFindConnection(TextOfAnsiBytes(key)))) break;
  }
  if (!found && bIsLocalhost(host)) {
    const std::string digits = std::to_string(port);
    found = manager.pFindConnection(u"127.0.0.1:" + std::u16string(digits.begin(), digits.end()));
  }
  if (!found) {
    found = pCreateServerConnection(address, resolved);
    // Listing, use and reference are complete before anything is sent. If sending throws,
    // ReleaseServerConnection then sees a count of 1 and undoes all three.
    manager.ListConnection(found->PeerAddress(), found);
    manager.AddUse();
    found->AddRef();
    try {
      SendLockRetries(*found);
    } catch (...) {
      ReleaseServerConnection(found);
      throw;
    }
    return found;
  }
  found->AddRef();
  return found;
}

void ReleaseServerConnection(CServerConnection* connection) noexcept {
  CEngineManager* engine = pEngineManager();
  CServerManager* manager = engine ? engine->pCurrentServerManager() : nullptr;
  if (!manager) {
    connection->Release();
    return;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(manager->ConnectionLock());
    // Tested under the lock so that pConnectServer cannot hand the connection out between this
    // test and the unlisting.
    if (connection->nReferences() != 1) {
      connection->Release();
      return;
    }
    // The connection may already have been taken out by DropServerConnection, so the answer is
    // ignored.
    manager->bUnlistConnection(connection);
  }
  // Done outside the lock, because destroying the connection can wait for its receive thread to
  // end.
  connection->Release();
  engine->ReleaseServerManager();
}

void DropServerConnection(const IServerPeer* peer) noexcept {
  if (!peer || peer->nGetPeerKind() != 0) return;
  CEngineManager* engine = pEngineManager();
  CServerManager* manager = engine ? engine->pCurrentServerManager() : nullptr;
  if (!manager) return;
  // The cast rests on the kind test above: CServerConnection reports kind 0.
  auto* connection = const_cast<CServerConnection*>(static_cast<const CServerConnection*>(peer));
  manager->bUnlistConnection(connection);
}

void ShutdownAndDropConnection(const IServerPeer* peer) noexcept {
  if (!peer || peer->nGetPeerKind() != 0) return;
  auto* connection = const_cast<CServerConnection*>(static_cast<const CServerConnection*>(peer));
  // Wakes a receive thread waiting on the socket. The socket itself is closed later, when the
  // connection is destroyed.
  connection->Channel().Shutdown();
  DropServerConnection(peer);
}

void SendLockRetriesToServers(uint32_t kind, uint32_t count) {
  CEngineManager* engine = pEngineManager();
  CServerManager* manager = engine ? engine->pCurrentServerManager() : nullptr;
  if (!manager) return;
  // Keeps the list from changing under the loop while openings and releases wait. Connections
  // opened later get their counts from SendLockRetries.
  std::lock_guard<std::recursive_mutex> lock(manager->ConnectionLock());
  for (CServerConnection* connection : manager->ListedConnections())
    if (connection->bHasCapability(kCapLockRetries)) connection->nSetLockRetryCount(kind, count);
}
