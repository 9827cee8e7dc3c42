#include "database/clientserver/connections/ServerConnection.h"

#include "database/clientserver/engine/ClientServerEngine.h"
#include "platform/Threads.h"

CServerConnection::CServerConnection() : m_channel(this, ClientServerEngine().nLargestSendPiece()) {}

CServerConnection::~CServerConnection() {
  StopReceiveThread();
  ClientServerEngine().PendingRequests().ForgetConnection(this);
  if (m_socketsLoaded) platform::UnloadSockets();
}

void CServerConnection::Release() noexcept {
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete this;
}

bool CServerConnection::bHasCapability(uint32_t capability) const noexcept {
  return bMaskHasCapability(m_mask, capability);
}

uint32_t CServerConnection::nThreadState() {
  std::lock_guard<std::recursive_mutex> lock(m_receiveLock);
  return m_threadState;
}

void CServerConnection::SetThreadState(uint32_t set, uint32_t clear) {
  std::lock_guard<std::recursive_mutex> lock(m_receiveLock);
  m_threadState = (m_threadState & ~clear) | set;
}

bool CServerConnection::bReceiveThreadRunning() { return (nThreadState() & kThreadRunning) != 0; }

void CServerConnection::StopReceiveThread() noexcept {
  SetThreadState(kThreadStop, 0);
  m_alive->store(false);
  // Shutting the socket down wakes the thread out of its wait; the socket
  // is closed only once the thread is joined, so that its number cannot go
  // to another socket while the thread may still wait on it.
  m_channel.Shutdown();
  if (m_receiveThread.joinable()) {
    if (m_receiveThread.get_id() == std::this_thread::get_id()) m_receiveThread.detach();
    else m_receiveThread.join();
  }
  m_channel.Close();
}
