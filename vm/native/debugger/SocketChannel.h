#pragma once
// The channel to the development environment over a TCP socket. A reader
// thread receives one message at a time into the receive buffer: it checks
// the header before it takes the body, and a peer that sends something that
// is not a message, or closes, breaks the channel. The dialogue reads the
// message, which lets the reader receive the next one, and sends its own.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "common/errors/CXError.h"
#include "platform/Synchronization.h"
#include "platform/TcpSockets.h"

class CBinaryStream;

namespace debuglink {

// Answers of nWaitArrival.
enum : int32_t { kArrived = 0, kWaitTimedOut = 1, kChannelBroken = 2 };
// Answers of nConnect and nListen.
enum : int32_t { kChannelConnected = 0, kConnectRefused = 1, kChannelFailed = 2, kNoPeerCame = 3 };

class CSocketDebugChannel {
 public:
  CSocketDebugChannel(uint32_t address, uint16_t port) noexcept;
  ~CSocketDebugChannel();
  CSocketDebugChannel(const CSocketDebugChannel&) = delete;
  CSocketDebugChannel& operator=(const CSocketDebugChannel&) = delete;

  // Connects (up to nAttempts tries, nRetryMs apart) and sends the hello:
  // 38 with the flag, else 0.
  int32_t nConnect(bool flag) noexcept;
  // Waits up to timeoutMs for the peer on a listening socket of the
  // caller's, then sends message 0.
  int32_t nListen(platform::SocketHandle listener, uint32_t timeoutMs) noexcept;
  // After nListen: message 0 must come; answers it with message 1.
  bool bAcknowledgeHello() noexcept;
  // The first message of the peer: 39 or 1.
  bool bWaitFirstMessage() noexcept;

  uint32_t nCapacity() const noexcept;
  // Waits up to timeoutMs for a received message.
  int32_t nWaitArrival(uint32_t timeoutMs) noexcept;
  // Gives the received message and lets the reader receive the next; false
  // when none is there or its body does not decode.
  bool bRead(uint32_t* number, CBinaryStream& body) noexcept;
  // Sends a message (body null: none); false when too large or not sent.
  bool bSend(uint32_t number, CBinaryStream* body) noexcept;
  void Close() noexcept;
  void CloseWithGoodbye() noexcept;
  // The peer is gone: a receive failed or it sent something that is not a
  // message.
  bool bBroken() const noexcept;

  CXError m_clError;
  uint32_t nAttempts = 20;
  uint32_t nRetryMs = 1000;

 private:
  bool bStartReader() noexcept;
  void ReaderLoop() noexcept;
  bool bReceiveOne() noexcept;
  void Fail(uint32_t code, const char16_t* line) noexcept;
  bool bMarkConnected(platform::SocketHandle socket) noexcept;

  uint32_t m_address;
  uint16_t m_port;
  platform::SocketHandle m_socket = platform::kNoSocket;
  std::unique_ptr<uint8_t[]> m_receive;
  std::unique_ptr<uint8_t[]> m_send;
  uint32_t m_number = 0;
  uint32_t m_length = 0;

  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_connected = false;
  bool m_broken = false;
  bool m_receiveNext = false;
  bool m_arrived = false;
  bool m_closing = false;
  std::mutex m_sendLock;
  std::thread m_reader;
};

}  // namespace debuglink
