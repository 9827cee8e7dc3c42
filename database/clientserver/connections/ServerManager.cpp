#include "database/clientserver/connections/ServerManager.h"

#include "database/clientserver/connections/ServerConnection.h"

size_t SDjb2Hash::operator()(const std::u16string& key) const noexcept {
  uint32_t hash = 5381;
  for (char16_t unit : key) hash = hash * 33 + unit;
  return hash;
}

CServerManager::CServerManager() { CDeadlineScheduler::Register(this); }

CServerManager::~CServerManager() {
  std::vector<CServerConnection*> listed;
  {
    std::lock_guard<std::recursive_mutex> lock(m_connectionLock);
    for (auto& [key, connection] : m_connections) {
      connection->SetListed(false);
      listed.push_back(connection);
    }
    m_connections.clear();
  }
  // Connections still listed go with the manager, whatever their holders.
  for (CServerConnection* connection : listed) {
    while (connection->nReferences() > 1) connection->Release();
    connection->Release();
  }
  CDeadlineScheduler::Remove(this);
}

void CServerManager::OnTimer() noexcept {
  // Nothing waits in the deferred releases yet: the task stays unarmed.
}

CServerConnection* CServerManager::pFindConnection(const std::u16string& key) const {
  std::lock_guard<std::recursive_mutex> lock(m_connectionLock);
  const auto found = m_connections.find(key);
  return found == m_connections.end() ? nullptr : found->second;
}

void CServerManager::ListConnection(const std::u16string& key, CServerConnection* connection) {
  std::lock_guard<std::recursive_mutex> lock(m_connectionLock);
  m_connections[key] = connection;
  connection->SetListed(true);
}

bool CServerManager::bUnlistConnection(CServerConnection* connection) {
  std::lock_guard<std::recursive_mutex> lock(m_connectionLock);
  if (!connection->bIsListed()) return false;
  const auto found = m_connections.find(connection->PeerAddress());
  if (found != m_connections.end() && found->second == connection) m_connections.erase(found);
  connection->SetListed(false);
  return true;
}

std::vector<CServerConnection*> CServerManager::ListedConnections() const {
  std::lock_guard<std::recursive_mutex> lock(m_connectionLock);
  std::vector<CServerConnection*> listed;
  for (const auto& [key, connection] : m_connections) listed.push_back(connection);
  return listed;
}

void CServerManager::RegisterObject(uint32_t id, void* object) {
  std::lock_guard<std::mutex> lock(m_registryLock);
  m_registry[id % kRegistryBuckets].emplace_back(id, object);
  ++m_registryCount;
}

void* CServerManager::pFindObjectLocked(uint32_t id) const {
  for (const auto& [key, object] : m_registry[id % kRegistryBuckets])
    if (key == id) return object;
  return nullptr;
}

void* CServerManager::pFindObject(uint32_t id) {
  std::lock_guard<std::mutex> lock(m_registryLock);
  return pFindObjectLocked(id);
}

void CServerManager::UnregisterObject(uint32_t id) {
  std::lock_guard<std::mutex> lock(m_registryLock);
  auto& bucket = m_registry[id % kRegistryBuckets];
  for (auto entry = bucket.begin(); entry != bucket.end(); ++entry)
    if (entry->first == id) {
      bucket.erase(entry);
      --m_registryCount;
      return;
    }
}

uint32_t CServerManager::nRegisteredObjects() {
  std::lock_guard<std::mutex> lock(m_registryLock);
  return m_registryCount;
}
