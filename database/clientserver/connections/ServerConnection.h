#pragma once
// CServerConnection: the reference-counted TCP connection of the process to
// one database server (one per numeric address and port, shared by every
// context, server file and remote call that reaches it). It owns the
// socket channel and the receive thread, keeps what the handshake told
// (protocol version, capability mask, server name) and the texts that
// identify this client, and carries every request of the protocol as one
// of its methods (requests/).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "database/clientserver/peer/ServerPeer.h"
#include "database/clientserver/transport/SocketChannel.h"
#include "platform/StreamSockets.h"

class CFrameBuffer;
class CMessageBuffer;
class CServerFile;
class CRequestWait;

class CServerConnection final : public IServerPeer {
 public:
  static constexpr uint32_t kFirstLimit = 0x500000;
  static constexpr uint32_t kSecondLimit = 512000;
  static constexpr uint32_t kServerNameLength = 33;

  CServerConnection();
  CServerConnection(const CServerConnection&) = delete;
  CServerConnection& operator=(const CServerConnection&) = delete;

  void AddRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the last one destroys the connection.
  void Release() noexcept;
  int32_t nReferences() const noexcept { return m_references.load(); }

  // IServerPeer.
  bool bHasCapability(uint32_t capability) const noexcept override;
  const char16_t* pszGetAddress() const noexcept override { return m_requestedAddress.c_str(); }
  uint32_t nGetPeerKind() const noexcept override { return 0; }

  // Opening (ConnectionStart.cpp).
  void Connect(const std::u16string& address, const std::vector<platform::SSocketAddress>& resolved);
  void Handshake();
  void CollectClientInfo();
  void StartThreads();

  CSocketChannel& Channel() noexcept { return m_channel; }
  const std::u16string& PeerAddress() const noexcept { return m_peerAddress; }
  const std::u16string& ServerName() const noexcept { return m_serverName; }
  int16_t nVersionMajor() const noexcept { return m_versionMajor; }
  int16_t nVersionMinor() const noexcept { return m_versionMinor; }
  uint32_t nHandshakeValue() const noexcept { return m_handshakeValue; }
  const uint8_t* pCapabilityMask() const noexcept { return m_mask; }
  const std::u16string& ClientProgram() const noexcept { return m_clientProgram; }
  const std::u16string& LocalAddress() const noexcept { return m_localAddress; }
  const std::u16string& StationName() const noexcept { return m_stationName; }

  bool bIsBroken() const noexcept { return m_broken.load() != 0; }
  void SetBroken() noexcept { m_broken.store(1); }
  bool bIsListed() const noexcept { return m_listed; }
  void SetListed(bool listed) noexcept { m_listed = listed; }
  bool bOpeningDone() const noexcept { return m_openingDone; }
  void SetOpeningDone() noexcept { m_openingDone = true; }
  uint32_t nFirstLimit() const noexcept { return m_firstLimit; }
  uint32_t nSecondLimit() const noexcept { return m_secondLimit; }
  void SetLimits(uint32_t first, uint32_t second) noexcept {
    m_firstLimit = first;
    m_secondLimit = second;
  }
  // The largest frame accepted from the server: larger ones are refused
  // before anything is allocated for them.
  uint32_t nLargestFrame() const noexcept { return m_firstLimit + 19; }
  bool bReceiveThreadRunning();
  // True on the connection's own receive thread, which can wait for no
  // answer: it is the thread that would read it.
  bool bOnReceiveThread() const noexcept { return m_receiverId.load() == std::this_thread::get_id(); }

  // Requests (requests/*.cpp). Each returns the low byte of the answer's
  // status; 13 when it tests the broken flag first and finds it set.
  int8_t nSetLockRetryCount(uint32_t kind, uint32_t count);
  int8_t nEndContext(uint32_t contextNumber, CMessageBuffer& msg);
  int8_t nReleaseServerEntry(uint32_t entryId, CMessageBuffer& msg);
  int8_t nReleaseServerEntryEx(uint32_t entryId, uint32_t contextNumber, CMessageBuffer& msg);
  int8_t nEndContextOnServer(uint32_t fileId, uint32_t contextNumber, CMessageBuffer& msg);
  int8_t nReleaseServerFiles(uint32_t count, uint32_t contextNumber, CMessageBuffer& msg);
  int8_t nSendServerDefinition(const char16_t* name, uint32_t a, uint32_t b, uint32_t c, const char16_t* text1,
                               const char16_t* valueText, const char16_t* text2, uint32_t* result,
                               CMessageBuffer& msg);
  int8_t nOpenBatchStart(CMessageBuffer& request, CMessageBuffer& answer);
  int8_t nOpenBatchFinish(CMessageBuffer& msg);
  int8_t nOpenServerFiles(CServerFile* target, uint32_t contextNumber, uint32_t mode, uint32_t options, uint8_t flag,
                          const char16_t* password, CMessageBuffer& tables, CMessageBuffer& msg);
  int8_t nCloseServerFiles(CServerFile* target, CMessageBuffer& tables, CMessageBuffer& msg);
  int8_t nOpenServerTable(CServerFile* target, uint32_t contextNumber, uint32_t flag, const char16_t* name,
                          const char16_t* password, const char16_t* connectionName, uint32_t a, uint32_t b,
                          CMessageBuffer& msg);
  int8_t nSendTransactionText(CServerFile* target, uint32_t contextNumber, const char16_t* text, CMessageBuffer& msg);
  int8_t nSendClientContent(CServerFile* target, uint32_t a, uint32_t b, uint32_t c, const char16_t* name,
                            const char16_t* numberText, const char16_t* text, uint8_t kind, uint32_t contentHandle,
                            CMessageBuffer& msg);
  int8_t nSendElementReference(CServerFile* target, uint32_t kind, uint32_t id, uint32_t mask, const char16_t* name,
                               CMessageBuffer& msg);
  void NotifyServer(CServerFile* target, uint32_t value);
  int8_t nSendContextText(CServerFile* target, uint32_t contextNumber, const char16_t* text, CMessageBuffer& msg);
  int8_t nSendQueuedOperations(CServerFile* target, CMessageBuffer& queued, CMessageBuffer& msg);
  int8_t nSendContextSetting(CServerFile* target, uint32_t contextNumber, const char16_t* text, CMessageBuffer& msg);

  // Receiving (transport/ReceiveLoop.cpp); the thread's state word.
  enum : uint32_t { kThreadStop = 1, kThreadRunning = 4 };
  std::recursive_mutex& ReceiveLock() noexcept { return m_receiveLock; }
  uint32_t nThreadState();
  void SetThreadState(uint32_t set, uint32_t clear);

 private:
  friend class CReceiveLoop;
  ~CServerConnection();
  void StopReceiveThread() noexcept;

  std::atomic<int32_t> m_references{0};
  CSocketChannel m_channel;
  uint32_t m_firstLimit = kFirstLimit;
  uint32_t m_secondLimit = kSecondLimit;
  std::u16string m_serverName;
  std::u16string m_peerAddress;
  std::u16string m_requestedAddress;
  std::atomic<uint32_t> m_broken{0};
  bool m_listed = false;
  bool m_socketsLoaded = false;
  bool m_openingDone = false;
  uint32_t m_handshakeValue = 0;
  std::u16string m_clientProgram, m_localAddress, m_stationName;
  std::recursive_mutex m_receiveLock;
  uint32_t m_threadState = 0;
  // False once the connection is destroyed: the receive thread, which may
  // give back the last reference of a server file (and so of the
  // connection) itself, then touches nothing more.
  std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
  std::thread m_receiveThread;
  std::atomic<std::thread::id> m_receiverId{};
  int16_t m_versionMajor = 0, m_versionMinor = 0;
  uint8_t m_mask[kCapabilityMaskSize] = {};
};

// Creates, connects and starts a connection (reference count 0); an error
// of any step destroys it and passes on.
CServerConnection* pCreateServerConnection(const std::u16string& address,
                                           const std::vector<platform::SSocketAddress>& resolved);
// The numeric form of a server address ("host:port" when a port is given):
// 73202 when the host cannot be resolved.
std::u16string ResolveServerAddress(const std::u16string& address, class INoticeSink* sink);
