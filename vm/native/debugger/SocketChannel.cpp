#include "vm/native/debugger/SocketChannel.h"

#include <chrono>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"
#include "vm/native/debugger/DebugMessages.h"
#include "vm/native/debugger/MessageFrame.h"

namespace debuglink {

namespace {

constexpr int32_t kLevelLink = 3;

}  // namespace

CSocketDebugChannel::CSocketDebugChannel(uint32_t address, uint16_t port) noexcept
    : m_address(address),
      m_port(port),
      m_receive(new (std::nothrow) uint8_t[kBufferSize]),
      m_send(new (std::nothrow) uint8_t[kBufferSize]) {}

CSocketDebugChannel::~CSocketDebugChannel() { Close(); }

void CSocketDebugChannel::Fail(uint32_t code, const char16_t* line) noexcept {
  m_clError.SetError(VmModuleInfo(), code);
  m_clError.nLevel = kLevelLink;
  if (line) m_clError.AddText(line);
}

bool CSocketDebugChannel::bStartReader() noexcept {
  if (!m_receive || !m_send) return false;
  try {
    m_reader = std::thread(&CSocketDebugChannel::ReaderLoop, this);
  } catch (...) {
    return false;
  }
  return true;
}

bool CSocketDebugChannel::bMarkConnected(platform::SocketHandle socket) noexcept {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_socket = socket;
    m_connected = true;
    m_receiveNext = true;
  }
  m_changed.notify_all();
  return true;
}

int32_t CSocketDebugChannel::nConnect(bool flag) noexcept {
  if (!bStartReader()) return kChannelFailed;
  const platform::SocketHandle socket = platform::CreateTcpSocket();
  if (socket == platform::kNoSocket) return kChannelFailed;
  bool connected = false;
  for (uint32_t attempt = 0; attempt < nAttempts && !connected; ++attempt) {
    connected = platform::bConnectSocket(socket, m_address, m_port);
    if (!connected && attempt + 1 < nAttempts) std::this_thread::sleep_for(std::chrono::milliseconds(nRetryMs));
  }
  if (!connected) {
    platform::CloseSocket(socket);
    return kConnectRefused;
  }
  bMarkConnected(socket);
  return bSend(flag ? kMsgHelloWithFlag : kMsgHello, nullptr) ? kChannelConnected : kChannelFailed;
}

int32_t CSocketDebugChannel::nListen(platform::SocketHandle listener, uint32_t timeoutMs) noexcept {
  if (!bStartReader()) return kChannelFailed;
  const platform::SocketHandle socket = platform::AcceptConnection(listener, timeoutMs);
  if (socket == platform::kNoSocket)
    return platform::GetLastError() == 10060 ? kNoPeerCame : kChannelFailed;
  bMarkConnected(socket);
  return bSend(kMsgHello, nullptr) ? kChannelConnected : kChannelFailed;
}

bool CSocketDebugChannel::bAcknowledgeHello() noexcept {
  CBinaryStream body;
  uint32_t number = 0;
  if (nWaitArrival(platform::kWaitForever) != kArrived || !bRead(&number, body)) return false;
  if (number != kMsgHello) {
    Fail(kErrLinkSetup, nullptr);
    m_clError.AddFormattedText(u"Message attendu : %d, message recu : %d.", int(kMsgHello), int(number));
    return false;
  }
  return bSend(kMsgHelloAnswer, nullptr);
}

bool CSocketDebugChannel::bWaitFirstMessage() noexcept {
  CBinaryStream body;
  uint32_t number = 0;
  if (!bRead(&number, body)) return false;
  if (number == kMsgFirstContact || number == kMsgHelloAnswer) return true;
  Fail(kErrLinkSetup, nullptr);
  m_clError.AddFormattedText(u"Message attendu : %d ou %d, message recu : %d.", int(kMsgFirstContact),
                             int(kMsgHelloAnswer), int(number));
  return false;
}

uint32_t CSocketDebugChannel::nCapacity() const noexcept { return kChannelCapacity; }

int32_t CSocketDebugChannel::nWaitArrival(uint32_t timeoutMs) noexcept {
  std::unique_lock<std::mutex> hold(m_lock);
  const auto ready = [this] { return m_arrived || m_broken; };
  if (timeoutMs == platform::kWaitForever)
    m_changed.wait(hold, ready);
  else if (!m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), ready))
    return kWaitTimedOut;
  return m_arrived ? kArrived : kChannelBroken;
}

bool CSocketDebugChannel::bRead(uint32_t* number, CBinaryStream& body) noexcept {
  bool taken = false;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_arrived) return false;
    *number = m_number;
    taken = bTakeReceivedBody(m_receive.get() + kHeaderSize, m_length, body);
    m_arrived = false;
    m_receiveNext = true;
    // A body that does not decode is not a message: the peer goes.
    if (!taken) m_broken = true;
  }
  m_changed.notify_all();
  if (!taken) platform::ShutdownSocket(m_socket);
  return taken;
}

bool CSocketDebugChannel::bSend(uint32_t number, CBinaryStream* body) noexcept {
  const uint8_t* bytes = nullptr;
  uint32_t n = 0;
  if (body && !bEncodeBody(*body, &bytes, &n)) return false;
  if (n > kMaxBodySize) {
    Fail(kErrMessageTooLarge, u"KVVM : Taille du message envoye superieure a celle de la zone memoire partagee.");
    m_clError.AddFormattedText(u"message=%d, taille=%d, taille zone memoire=%d", int(number), int(n),
                               int(kMaxBodySize));
    return false;
  }
  std::lock_guard<std::mutex> hold(m_sendLock);
  if (!m_send || m_socket == platform::kNoSocket) return false;
  WriteFrameHeader(m_send.get(), number, n);
  if (n) std::memcpy(m_send.get() + kHeaderSize, bytes, n);
  return platform::bSendAll(m_socket, m_send.get(), kHeaderSize + n);
}

bool CSocketDebugChannel::bReceiveOne() noexcept {
  uint8_t* buffer = m_receive.get();
  if (!platform::bReceiveAll(m_socket, buffer, kHeaderSize)) return false;
  SFrameHeader header;
  if (nCheckFrameHeader(buffer, &header) < 0) return false;
  if (header.length && !platform::bReceiveAll(m_socket, buffer + kHeaderSize, header.length)) return false;
  std::lock_guard<std::mutex> hold(m_lock);
  m_number = header.number;
  m_length = header.length;
  m_arrived = true;
  m_receiveNext = false;
  return true;
}

void CSocketDebugChannel::ReaderLoop() noexcept {
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(m_lock);
      m_changed.wait(hold, [this] { return m_receiveNext || m_closing || m_broken; });
      if (m_closing || m_broken || !m_connected) break;
    }
    const bool received = bReceiveOne();
    m_changed.notify_all();
    if (!received) break;
  }
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_broken = true;
  }
  m_changed.notify_all();
}

bool CSocketDebugChannel::bBroken() const noexcept {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_broken;
}

void CSocketDebugChannel::Close() noexcept {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_connected = false;
    m_closing = true;
  }
  platform::ShutdownSocket(m_socket);
  m_changed.notify_all();
  if (m_reader.joinable()) m_reader.join();
  std::lock_guard<std::mutex> hold(m_sendLock);
  platform::CloseSocket(m_socket);
  m_socket = platform::kNoSocket;
}

void CSocketDebugChannel::CloseWithGoodbye() noexcept {
  if (!bBroken()) bSend(kMsgGoodbye, nullptr);
  Close();
}

}  // namespace debuglink
