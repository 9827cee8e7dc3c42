#pragma once
// The parts of the engine manager that every server connection of the
// process shares: the pool of frame buffers, the pending requests, the
// workers that run server messages and their executor, the two channel
// ciphers under one lock, the packer of compressed frames, the digest set
// of the opening exchange, and the settings of the transport.
#include <cstdint>
#include <mutex>

#include "common/packer/LzwPacker.h"
#include "common/security/StreamCipher.h"
#include "database/clientserver/auth/DigestSet.h"
#include "database/clientserver/engine/EngineWorkerPool.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/clientserver/frames/PendingRequests.h"
#include "database/foundation/Rc5Cipher.h"

class CEngineManager;

class CClientServerEngine {
 public:
  explicit CClientServerEngine(CEngineManager& manager);
  ~CClientServerEngine();
  CClientServerEngine(const CClientServerEngine&) = delete;
  CClientServerEngine& operator=(const CClientServerEngine&) = delete;

  CEngineManager& Manager() noexcept { return m_manager; }
  CFrameBufferPool& FramePool() noexcept { return m_framePool; }
  CPendingRequestTable& PendingRequests() noexcept { return m_pending; }
  CEngineWorkerPool& Workers() noexcept { return m_workers; }
  IServerMessageExecutor& Executor() noexcept { return *m_executor; }
  // The channel ciphers and the random blocks share this lock.
  std::recursive_mutex& CipherLock() noexcept { return m_cipherLock; }
  CStreamCipher& StreamCipher() noexcept { return m_streamCipher; }
  CRc5Cipher& Rc5Cipher() noexcept { return m_digests.Cipher(); }
  CLzwPacker& Packer() noexcept { return m_packer; }
  CDigestSetHolder& DigestSet() noexcept { return m_digests; }

  // The largest piece one send hands to the socket (10240 unless changed).
  uint32_t nLargestSendPiece() const noexcept;
  // The delays of slow links, in milliseconds (0 unless set).
  uint32_t nDelayBase() const noexcept { return m_delayBase; }
  uint32_t nDelayPerSize() const noexcept { return m_delayPerSize; }
  void SetDelays(uint32_t base, uint32_t perSize) noexcept {
    m_delayBase = base;
    m_delayPerSize = perSize;
  }
  // The value of the access-library interface sent to servers with
  // capability 21 (1 when there is none).
  uint32_t nAccessLibraryValue() const noexcept { return 1; }
  // The connection time-out in milliseconds: the contexts' setting (10000
  // unless changed).
  uint32_t nConnectTimeout() const noexcept;

 private:
  CEngineManager& m_manager;
  CFrameBufferPool m_framePool;
  CPendingRequestTable m_pending;
  CEngineWorkerPool m_workers;
  IServerMessageExecutor* m_executor;
  std::recursive_mutex m_cipherLock;
  CStreamCipher m_streamCipher;
  CLzwPacker m_packer;
  CDigestSetHolder m_digests;
  uint32_t m_delayBase = 0;
  uint32_t m_delayPerSize = 0;
};

// The shared parts of the library's engine manager.
CClientServerEngine& ClientServerEngine();
