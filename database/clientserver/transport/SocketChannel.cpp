/*
 * Moves bytes over one socket with bounded waits and turns each failure into an engine error. Send
 * holds m_lock from its first wait to its last byte, while the receiving functions take the lock
 * only to fetch the handle, so a blocked read does not hold up senders or Close. The Throw
 * functions build the error first, then shut down or close the socket, drop the connection from
 * the table and throw, so code after them never runs.
 */
#include "database/clientserver/transport/SocketChannel.h"

#include <algorithm>
#include <string>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/foundation/EngineError.h"
#include "platform/StreamSockets.h"
#include "platform/Threads.h"

namespace {

constexpr uint32_t kBytesPerSecond = 62;
constexpr uint32_t kShortestReceiveWait = 5;
constexpr uint32_t kReceiveRetries = 20;
constexpr uint32_t kReceiveRetrySleep = 100;
// Consecutive would-block answers of a send: below the first, send again at
// once; up to the second, wait for writability; up to the third, sleep and
// wait; at the third, give up.
constexpr uint32_t kSendRetryAtOnce = 500, kSendWaitUntil = 505, kSendGiveUp = 545;
constexpr uint32_t kSendRetrySleep = 25;

// Each byte becomes one char16_t without decoding, which keeps ASCII text intact.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

void CSocketChannel::Attach(platform::SocketHandle socket) noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_socket = socket;
}

platform::SocketHandle CSocketChannel::nSocket() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_socket;
}

void CSocketChannel::ApplyDelay(uint32_t n) const noexcept {
  // perSize counts ten-thousandths of a millisecond per byte: base 10 and perSize 50 with 4000
  // bytes give 10 + 200000 / 10000 = 30 ms. The product is formed in 64 bits so that a large n
  // cannot overflow it.
  if (m_delayBase || m_delayPerSize) platform::Sleep(m_delayBase + uint32_t(uint64_t(n) * m_delayPerSize / 10000));
}

uint32_t CSocketChannel::nErrorNumber(uint32_t first, uint32_t second) const noexcept {
  const uint32_t kind = m_owner ? m_owner->nGetPeerKind() : 0;
  // A channel without an owner counts as kind 0 and so takes the first number, as kind 1 does.
  return kind <= 1 ? first : second;
}

int32_t CSocketChannel::nWaitWritable(platform::SocketHandle socket, uint32_t n, const char16_t*) {
  uint32_t error = 0;
  const int32_t ready = platform::nWaitSocket(socket, true, int32_t(kWritableTimeout), nullptr, &error);
  if (ready == 0) ThrowTimeout(3, kWritableTimeout, n);
  if (ready < 0) ThrowSocketError(error);
  return ready;
}

void CSocketChannel::Send(const uint8_t* bytes, uint32_t n, const char16_t* name) {
  // The delay is served before the lock is taken, so a slowed sender does not keep others waiting.
  ApplyDelay(n);
  // The lock is held for the whole message so that two senders cannot mix their bytes. It has to
  // be recursive, because the Throw functions lock it again through Shutdown or Close.
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_socket == platform::kNoSocket) ThrowClosed();
  nWaitWritable(m_socket, n, name);
  uint32_t wouldBlock = 0;
  while (n) {
    uint32_t error = 0;
    const int32_t sent = platform::nSendSome(m_socket, bytes, std::min(n, m_largestSendPiece), &error);
    if (sent >= 0) {
      bytes += sent;
      n -= uint32_t(sent);
      // Progress of any size starts the count again; only would-block answers in a row lead to
      // giving up.
      wouldBlock = 0;
      continue;
    }
    if (error != platform::kSocketWouldBlock) ThrowSocketError(error);
    ++wouldBlock;
    // Counts 1 to 499 retry at once, 500 to 505 wait for writability, 506 to 544 sleep 25 ms
    // first, and 545 raises the time-out.
    if (wouldBlock < kSendRetryAtOnce) continue;
    if (wouldBlock >= kSendGiveUp) ThrowTimeout(4, 0, n);
    if (wouldBlock > kSendWaitUntil) platform::Sleep(kSendRetrySleep);
    nWaitWritable(m_socket, n, name);
  }
}

void CSocketChannel::ReceiveExactly(uint8_t* buffer, uint32_t n) {
  ApplyDelay(n);
  while (n) {
    // The time allowed follows what is still missing: 6200 bytes give 100 seconds, and 19 bytes
    // give 0, raised to 5.
    const uint32_t seconds = std::max(n / kBytesPerSecond, kShortestReceiveWait);
    // The handle is fetched again for each piece, so a Close from another thread is noticed here.
    const platform::SocketHandle socket = nSocket();
    if (socket == platform::kNoSocket) ThrowClosed();
    uint32_t error = 0;
    const int32_t ready = platform::nWaitSocket(socket, false, int32_t(seconds * 1000), nullptr, &error);
    if (ready == 0) ThrowTimeout(1, n / kBytesPerSecond * 1000, n);
    if (ready < 0) ThrowSocketError(error);
    int32_t received;
    for (uint32_t attempt = 0;; ++attempt) {
      received = platform::nReceiveSome(socket, buffer, n, &error);
      if (received >= 0 || error != platform::kSocketWouldBlock) break;
      // Attempts 0 to 20 make 21 reads with 20 sleeps between them, about 2 seconds in all.
      if (attempt == kReceiveRetries) ThrowTimeout(2, 0, n);
      platform::Sleep(kReceiveRetrySleep);
    }
    // A read of zero bytes means that the peer closed its side in good order.
    if (received == 0) ThrowClosed();
    if (received < 0) ThrowSocketError(error);
    buffer += received;
    n -= uint32_t(received);
  }
}

void CSocketChannel::ReceiveHeaderTimed(uint8_t* buffer, uint32_t timeoutMs) {
  const platform::SocketHandle socket = nSocket();
  if (socket == platform::kNoSocket) ThrowClosed();
  uint32_t error = 0;
  bool failed = false;
  const int32_t ready = platform::nWaitSocket(socket, false, int32_t(timeoutMs), &failed, &error);
  if (ready == 0) ThrowTimeout(5, timeoutMs, 0);
  if (ready < 0) ThrowSocketError(error);
  // The socket became ready because of an error condition. Unlike the Throw functions, this path
  // does not drop the connection from the table.
  if (failed) {
    const char16_t* address = pszAddressOf(m_owner);
    _CXErrorModule7 raised(kErrConnectionLost, address);
    raised.Error().SetInfoItem(EIT_SERVEURCS, address);
    Shutdown();
    throw raised;
  }
  ReceiveExactly(buffer, 19);
}

void CSocketChannel::WaitReadable() {
  const platform::SocketHandle socket = nSocket();
  if (socket == platform::kNoSocket) ThrowClosed();
  uint32_t error = 0;
  if (platform::nWaitSocket(socket, false, -1, nullptr, &error) < 0) ThrowSocketError(error);
}

void CSocketChannel::Shutdown() noexcept {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // The handle stays set, so later calls still find a socket and fail on it; only Close gives the
  // handle up.
  platform::ShutdownSocket(m_socket);
}

void CSocketChannel::Close() noexcept {
  platform::SocketHandle socket;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    socket = m_socket;
    // The handle is taken and cleared in one locked step, so of two callers only one closes the
    // socket and the other returns.
    m_socket = platform::kNoSocket;
  }
  if (socket == platform::kNoSocket) return;
  platform::ShutdownSocket(socket);
  platform::CloseSocket(socket);
}

// The place tells which wait ran out: 1 for data, 2 for repeated would-block reads, 3 for
// writability, 4 for repeated would-block sends, 5 for the first header.
void CSocketChannel::ThrowTimeout(uint32_t place, uint32_t value, uint32_t n) {
  const char16_t* address = pszAddressOf(m_owner);
  _CXErrorModule7 raised(InternalErrorText(kModuleSocketChannel, place).c_str(),
                         nErrorNumber(kErrServerTimeout, kErrPeerTimeout), address);
  raised.Error().AddText(Widen("TO:" + std::to_string(value)).c_str());
  raised.Error().SetInfoItem(EIT_SERVEURCS, address);
  Shutdown();
  DropServerConnection(m_owner);
  throw raised;
}

void CSocketChannel::ThrowClosed() {
  const char16_t* address = pszAddressOf(m_owner);
  _CXErrorModule7 raised(nErrorNumber(kErrConnectionClosed, kErrPeerClosed), address);
  raised.Error().SetInfoItem(EIT_SERVEURCS, address);
  Close();
  DropServerConnection(m_owner);
  throw raised;
}

void CSocketChannel::ThrowSocketError(uint32_t systemError) {
  const char16_t* address = pszAddressOf(m_owner);
  _CXErrorModule7 raised(nErrorNumber(kErrConnectionLost, kErrPeerSocket), address);
  raised.Error().nSystemError = int32_t(systemError);
  if (systemError) {
    const std::u16string text = Widen(platform::SocketErrorText(systemError));
    raised.Error().AssignText(&raised.Error().pszSystemMessage, text.c_str());
  }
  raised.Error().SetInfoItem(EIT_SERVEURCS, address);
  Shutdown();
  DropServerConnection(m_owner);
  throw raised;
}
