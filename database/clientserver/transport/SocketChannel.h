#pragma once
// CSocketChannel: the TCP socket of a server connection. Sends come from
// any thread and are serialised whole under the channel's lock; receives
// come from the connection's receive thread (and from the handshake before
// it runs). Every wait has a time-out, and a failure raises the engine
// error of the peer's kind with the server's address, after shutting the
// socket down (or closing it) and dropping the connection from the table.
#include <cstdint>
#include <mutex>

#include "platform/TcpSockets.h"

class IServerPeer;

class CSocketChannel {
 public:
  static constexpr uint32_t kWritableTimeout = 20000;

  explicit CSocketChannel(const IServerPeer* owner, uint32_t largestSendPiece) noexcept
      : m_owner(owner), m_largestSendPiece(largestSendPiece) {}
  ~CSocketChannel() { Close(); }
  CSocketChannel(const CSocketChannel&) = delete;
  CSocketChannel& operator=(const CSocketChannel&) = delete;

  void Attach(platform::SocketHandle socket) noexcept;
  platform::SocketHandle nSocket();
  bool bIsOpen() { return nSocket() != platform::kNoSocket; }

  void Send(const uint8_t* bytes, uint32_t n, const char16_t* name);
  void ReceiveExactly(uint8_t* buffer, uint32_t n);
  // Waits for the first header of the peer within the time-out, then reads
  // its 19 bytes.
  void ReceiveHeaderTimed(uint8_t* buffer, uint32_t timeoutMs);
  // Waits, without time-out, until the server sends something; the
  // socket's error condition is not a failure here (the read tells it).
  void WaitReadable();
  int32_t nWaitWritable(platform::SocketHandle socket, uint32_t n, const char16_t* name);
  void Shutdown() noexcept;
  void Close() noexcept;

  [[noreturn]] void ThrowTimeout(uint32_t place, uint32_t value, uint32_t n);
  [[noreturn]] void ThrowClosed();
  [[noreturn]] void ThrowSocketError(uint32_t systemError);

  uint32_t nLargestSendPiece() const noexcept { return m_largestSendPiece; }
  void SetLargestSendPiece(uint32_t n) noexcept { m_largestSendPiece = n ? n : 1; }
  void SetDelays(uint32_t base, uint32_t perSize) noexcept {
    m_delayBase = base;
    m_delayPerSize = perSize;
  }

 private:
  void ApplyDelay(uint32_t n) const noexcept;
  uint32_t nErrorNumber(uint32_t first, uint32_t second) const noexcept;

  std::recursive_mutex m_lock;
  platform::SocketHandle m_socket = platform::kNoSocket;
  const IServerPeer* m_owner;
  uint32_t m_largestSendPiece;
  uint32_t m_delayBase = 0;
  uint32_t m_delayPerSize = 0;
};
