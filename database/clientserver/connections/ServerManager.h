#pragma once
// CServerManager: the client side's state shared by the whole process: the
// connection table, the registry of remote result objects by the id the
// server gave them, and the ticket table of long requests. It lives from
// its first use to its last (the engine manager counts them) and is a task
// of the engine's timer thread.
#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/records/DeadlineScheduler.h"
#include "database/serverdata/tickets/TicketTable.h"

class CServerConnection;

// The djb2 hash of a key text (h = h * 33 + unit from 5381).
struct SDjb2Hash {
  size_t operator()(const std::u16string& key) const noexcept;
};

class CServerManager final : public CScheduledTask {
 public:
  static constexpr uint32_t kRegistryBuckets = 43;
  static constexpr uint32_t kRearmSeconds = 5;

  CServerManager();
  ~CServerManager() override;
  CServerManager(const CServerManager&) = delete;
  CServerManager& operator=(const CServerManager&) = delete;

  void OnTimer() noexcept override;
  uint32_t nGetRearmDelay() const noexcept { return kRearmSeconds; }

  // Usage: one unit per open in progress and per listed connection.
  void AddUse() noexcept { m_uses.fetch_add(1); }
  int32_t nReleaseUse() noexcept { return m_uses.fetch_sub(1) - 1; }
  int32_t nUses() const noexcept { return m_uses.load(); }

  // The connection table, under the connection lock.
  std::recursive_mutex& ConnectionLock() noexcept { return m_connectionLock; }
  CServerConnection* pFindConnection(const std::u16string& key) const;
  void ListConnection(const std::u16string& key, CServerConnection* connection);
  bool bUnlistConnection(CServerConnection* connection);
  std::vector<CServerConnection*> ListedConnections() const;

  // Remote result objects by their server id.
  std::mutex& RegistryLock() noexcept { return m_registryLock; }
  void RegisterObject(uint32_t id, void* object);
  // Under the registry lock held by the caller.
  void* pFindObjectLocked(uint32_t id) const;
  void* pFindObject(uint32_t id);
  void UnregisterObject(uint32_t id);
  uint32_t nRegisteredObjects();

  CTicketTable& Tickets() noexcept { return m_tickets; }

 private:
  std::atomic<int32_t> m_uses{0};
  CTicketTable m_tickets;
  mutable std::recursive_mutex m_connectionLock;
  std::unordered_map<std::u16string, CServerConnection*, SDjb2Hash> m_connections;
  std::mutex m_registryLock;
  std::vector<std::list<std::pair<uint32_t, void*>>> m_registry{kRegistryBuckets};
  uint32_t m_registryCount = 0;
};
