#include "database/context/ServerFile.h"

#include <mutex>

#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/engine/ClientServerEngine.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/foundation/EngineError.h"

namespace {

// Held while a handle is resolved to an entry and while an entry's handle
// is taken away, so that no lookup meets an entry being destroyed.
std::mutex& HandleLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

CServerFile::CServerFile(CDatabaseContext* context, CConnectionDescription* description)
    : m_description(description), m_context(context) {
  m_description->AddRef();
  m_description->ReadServerOptions();
  CClientServerEngine& engine = ClientServerEngine();
  m_delayBase = engine.nDelayBase();
  m_delayPerSize = engine.nDelayPerSize();
}

CServerFile::~CServerFile() {
  if (m_connection) ReleaseServerConnection(m_connection);
  m_description->Release();
}

bool CServerFile::bTryAddRef() noexcept {
  int32_t count = m_references.load();
  while (count > 0)
    if (m_references.compare_exchange_weak(count, count + 1)) return true;
  return false;
}

void CServerFile::Release() noexcept {
  if (m_references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (m_handle) {
    std::lock_guard<std::mutex> lock(HandleLock());
    if (CEngineManager* manager = pEngineManager()) manager->UnregisterHandle(m_handle);
  }
  if (m_context) m_context->Core().ForgetFileEntry(this);
  ReleaseOnServer();
  delete this;
}

CServerFile* CServerFile::pFindByHandle(uint32_t handle) noexcept {
  CEngineManager* manager = pEngineManager();
  if (!manager || handle == 0) return nullptr;
  std::lock_guard<std::mutex> lock(HandleLock());
  try {
    auto* file = static_cast<CServerFile*>(manager->pGetHandleObject(handle, kHandleKind));
    return file && file->bTryAddRef() ? file : nullptr;
  } catch (...) {
    return nullptr;
  }
}

uint32_t CServerFile::nHandle() {
  if (!m_handle) m_handle = pEngineManager()->nRegisterHandle(this, kHandleKind);
  return m_handle;
}

uint32_t CServerFile::nContextNumber() const noexcept {
  return m_context ? m_context->nGetNumber() : m_description->contextNumber;
}

const char16_t* CServerFile::pszName() const noexcept { return m_description->source.c_str(); }

void CServerFile::SetConnection(CServerConnection* connection) noexcept {
  if (connection == m_connection) return;
  if (connection) connection->AddRef();
  if (m_connection) ReleaseServerConnection(m_connection);
  m_connection = connection;
}

uint32_t CServerFile::nCipherKind() const noexcept { return m_description->cipherKind; }

bool CServerFile::bIsCompressed() const noexcept { return (m_description->optionFlags & 1) != 0; }

void CServerFile::ReleaseOnServer() noexcept {
  if (!m_connection || m_serverId.load() == -1) return;
  // The receive thread cannot wait for the answers of a release (it would
  // have to read them itself): the server keeps the entry until the
  // connection ends.
  if (m_connection->bOnReceiveThread()) return;
  try {
    CMessageBuffer msg;
    const uint32_t id = uint32_t(m_serverId.load());
    const uint32_t context = nContextNumber();
    // The context's session ends with its last entry on the connection;
    // the newer end (request 18) carries the entry's id and releases it
    // too, so that no second release can reach an id the server gave again.
    const bool last = !m_context || m_context->Core().bIsLastEntryOnConnection(this);
    bool released = false;
    if (last) {
      if (m_connection->bHasCapability(kCapEndContextOnServer)) {
        released = m_connection->nEndContextOnServer(id, context, msg) != 13;
      } else {
        m_connection->nEndContext(context, msg);
      }
    }
    if (!released) {
      msg.Stream().nRewind();
      if (m_connection->bHasCapability(kCapReleaseEntryEx)) m_connection->nReleaseServerEntryEx(id, context, msg);
      else m_connection->nReleaseServerEntry(id, msg);
    }
    m_serverId.store(-1);
  } catch (...) {
    // A server that cannot hear the release keeps the entry until the
    // connection ends.
  }
}
