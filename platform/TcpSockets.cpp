/*
 * Wraps the host's blocking IPv4 stream calls for a connecting side and a loopback listener.
 * Addresses and ports are in host byte order for callers and are swapped only where they meet the
 * system structures. Failures leave a last error, taken from errno or set directly where errno
 * says nothing. The caller owns each socket returned and ends it with CloseSocket.
 */
#include "platform/TcpSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/LastError.h"

namespace platform {

namespace {

sockaddr_in AddressOf(uint32_t address, uint16_t port) noexcept {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  socketAddress.sin_addr.s_addr = htonl(address);
  return socketAddress;
}

// Must directly follow the failed call, before anything else can change errno. Its constant false
// lets callers chain it in a return.
bool bFail() noexcept {
  SetLastErrorFromErrno(errno);
  return false;
}

}  // namespace

bool bResolveHost(const std::string& host, uint32_t* address) noexcept {
  in_addr parsed{};
  if (inet_pton(AF_INET, host.c_str(), &parsed) == 1) {
    *address = ntohl(parsed.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // getaddrinfo reports through its own codes, not errno, so every failure here becomes one fixed
  // number.
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    SetLastError(11001);  // host not found
    return false;
  }
  *address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

bool bIsLoopbackAddress(uint32_t address) noexcept { return (address >> 24) == 127; }

SocketHandle CreateTcpSocket() noexcept {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) bFail();
  return s < 0 ? kNoSocket : s;
}

bool bConnectSocket(SocketHandle socket, uint32_t address, uint16_t port) noexcept {
  const sockaddr_in target = AddressOf(address, port);
  return connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 || bFail();
}

SocketHandle ListenOnLoopback(uint16_t port, uint16_t* boundPort) noexcept {
  const SocketHandle s = CreateTcpSocket();
  if (s == kNoSocket) return kNoSocket;
  const int yes = 1;
  // Lets bind succeed while old connections on the same port still linger in TIME_WAIT.
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in local = AddressOf(INADDR_LOOPBACK, port);
  socklen_t length = sizeof local;
  // getsockname overwrites local with the bound address, so port 0 comes back as the port the
  // system picked.
  if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || listen(s, 1) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    // Comes before close, which could change errno.
    bFail();
    close(s);
    return kNoSocket;
  }
  if (boundPort) *boundPort = ntohs(local.sin_port);
  return s;
}

SocketHandle AcceptConnection(SocketHandle listener, uint32_t timeoutMs) noexcept {
  pollfd waiting{listener, POLLIN, 0};
  // Time-outs of 0x80000000 and above turn negative here, and poll then waits without limit;
  // kWaitForever becomes -1.
  const int ready = poll(&waiting, 1, int(timeoutMs));
  if (ready <= 0) {
    if (ready == 0) SetLastError(10060);  // timed out
    else bFail();
    return kNoSocket;
  }
  const int s = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (s < 0) bFail();
  return s < 0 ? kNoSocket : s;
}

bool bSendAll(SocketHandle socket, const void* data, uint32_t n) noexcept {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (n) {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the process
    // by default. One call may move only part: if 600 of 1000 bytes go, the loop sends the other
    // 400.
    const ssize_t sent = send(socket, bytes, n, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return bFail();
    bytes += sent;
    n -= uint32_t(sent);
  }
  return true;
}

// On false, part of the data may already be in the buffer, and the caller is not told how much.
bool bReceiveAll(SocketHandle socket, void* data, uint32_t n) noexcept {
  auto* bytes = static_cast<uint8_t*>(data);
  while (n) {
    const ssize_t received = recv(socket, bytes, n, 0);
    if (received < 0 && errno == EINTR) continue;
    if (received == 0) {
      SetLastError(10054);  // closed by the peer
      return false;
    }
    if (received < 0) return bFail();
    bytes += received;
    n -= uint32_t(received);
  }
  return true;
}

// Leaves the descriptor open, so CloseSocket is still needed afterwards.
void ShutdownSocket(SocketHandle socket) noexcept {
  if (socket != kNoSocket) shutdown(socket, SHUT_RDWR);
}

void CloseSocket(SocketHandle socket) noexcept {
  if (socket != kNoSocket) close(socket);
}

}  // namespace platform
