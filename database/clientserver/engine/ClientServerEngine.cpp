#include "database/clientserver/engine/ClientServerEngine.h"

#include "database/clientserver/connections/ServerManager.h"
#include "database/clientserver/servermessages/ServerMessageDecoder.h"
#include "database/component/EngineManager.h"
#include "database/context/ContextVariables.h"

CClientServerEngine::CClientServerEngine(CEngineManager& manager)
    : m_manager(manager), m_executor(&ServerMessageExecutor()) {}

CClientServerEngine::~CClientServerEngine() = default;

uint32_t CClientServerEngine::nLargestSendPiece() const noexcept {
  const int32_t setting = m_manager.ServerBufferSize();
  return setting > 0 ? uint32_t(setting) : 10240;
}

uint32_t CClientServerEngine::nConnectTimeout() const noexcept { return uint32_t(ServerTimeout()); }

CClientServerEngine& ClientServerEngine() { return pEngineManager()->ClientServer(); }

CClientServerEngine& CEngineManager::ClientServer() {
  std::lock_guard<std::mutex> lock(m_clientServerLock);
  if (!m_clientServer) m_clientServer = new CClientServerEngine(*this);
  return *m_clientServer;
}

CServerManager* CEngineManager::AcquireServerManager() {
  std::lock_guard<std::mutex> lock(m_clientServerLock);
  if (!m_serverManager) m_serverManager = new CServerManager;
  m_serverManager->AddUse();
  return m_serverManager;
}

void CEngineManager::ReleaseServerManager() noexcept {
  CServerManager* ended = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_clientServerLock);
    if (!m_serverManager || m_serverManager->nReleaseUse() > 0) return;
    ended = m_serverManager;
    m_serverManager = nullptr;
  }
  delete ended;
}

CServerManager* CEngineManager::pCurrentServerManager() noexcept {
  std::lock_guard<std::mutex> lock(m_clientServerLock);
  return m_serverManager;
}

void CEngineManager::EndClientServer() noexcept {
  CServerManager* manager;
  CClientServerEngine* parts;
  {
    std::lock_guard<std::mutex> lock(m_clientServerLock);
    manager = m_serverManager;
    parts = m_clientServer;
    m_serverManager = nullptr;
    m_clientServer = nullptr;
  }
  delete manager;
  delete parts;
}
