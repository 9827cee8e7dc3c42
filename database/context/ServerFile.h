#pragma once
// CServerFile: the client-side entry of a data file, or of a connection, on
// a database server: what every request addressed to it needs (the id the
// server gave it, its connection, its channel cipher, key and compression)
// and what its opening needs (its connection description, its context and
// its handle number, kind 5, under which the server names it). The engine
// core keeps one per description; each holder counts one reference, and
// the last one tells the server the entry is released and gives its
// connection back.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "database/foundation/RefCounted.h"

class CConnectionDescription;
class CDatabaseContext;
class CServerConnection;

// Channel cipher kinds.
enum : uint32_t { kChannelPlain = 0, kChannelStreamCipher = 1, kChannelRc5 = 3 };

class CServerFile {
 public:
  static constexpr uint8_t kHandleKind = 5;

  // One reference for the caller; the description gets one use.
  CServerFile(CDatabaseContext* context, CConnectionDescription* description);
  CServerFile(const CServerFile&) = delete;
  CServerFile& operator=(const CServerFile&) = delete;

  void AddRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
  // One more reference unless the last one is being given back.
  bool bTryAddRef() noexcept;
  void Release() noexcept;
  int32_t nReferences() const noexcept { return m_references.load(); }

  // The server file registered under the handle with one reference for
  // the caller, or null.
  static CServerFile* pFindByHandle(uint32_t handle) noexcept;
  // The handle number (kind 5), registered on first use.
  uint32_t nHandle();
  uint32_t nKnownHandle() const noexcept { return m_handle; }

  int32_t nServerId() const noexcept { return m_serverId.load(); }
  void SetServerId(int32_t id) noexcept { m_serverId.store(id); }
  bool bIsOpen() const noexcept { return m_serverId.load() != -1; }
  CConnectionDescription* pDescription() const noexcept { return m_description; }
  CDatabaseContext* pContext() const noexcept { return m_context; }
  // The context is gone: the entry lives on for its last holders.
  void DetachContext() noexcept { m_context = nullptr; }
  uint32_t nContextNumber() const noexcept;
  // The server address of the description: the name errors carry.
  const char16_t* pszName() const noexcept;

  // The connection (one reference held), replaced by another: the old one
  // is given back.
  CServerConnection* pConnection() const noexcept { return m_connection; }
  void SetConnection(CServerConnection* connection) noexcept;

  uint32_t nCipherKind() const noexcept;
  std::vector<uint8_t>& Key() noexcept { return m_key; }
  bool bIsCompressed() const noexcept;
  uint32_t nDelayBase() const noexcept { return m_delayBase; }
  uint32_t nDelayPerSize() const noexcept { return m_delayPerSize; }
  bool bReopened() const noexcept { return m_reopened; }

 private:
  ~CServerFile();
  // Tells the server the entry is released (errors are dropped).
  void ReleaseOnServer() noexcept;

  std::atomic<int32_t> m_references{1};
  uint32_t m_handle = 0;
  CConnectionDescription* m_description;
  CDatabaseContext* m_context;
  std::atomic<int32_t> m_serverId{-1};
  CServerConnection* m_connection = nullptr;
  std::vector<uint8_t> m_key;
  uint32_t m_delayBase = 0;
  uint32_t m_delayPerSize = 0;
  bool m_reopened = false;
};
