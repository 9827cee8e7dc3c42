#include "platform/StreamSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

std::atomic<uint32_t> gSocketUses{0};

struct SErrnoNumber {
  int errnoValue;
  uint32_t number;
};
constexpr SErrnoNumber kSocketErrors[] = {
    {EWOULDBLOCK, kSocketWouldBlock}, {EINPROGRESS, 10036}, {EINTR, 10004},      {EBADF, 10009},
    {EACCES, 10013},  {EFAULT, 10014},  {EINVAL, 10022},   {EMFILE, 10024},      {ENOTSOCK, 10038},
    {EMSGSIZE, 10040}, {EADDRINUSE, 10048}, {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050}, {ENETUNREACH, 10051},
    {ECONNABORTED, 10053}, {ECONNRESET, 10054}, {EPIPE, 10054}, {ENOBUFS, 10055}, {ENOTCONN, 10057},
    {ESHUTDOWN, 10058}, {ETIMEDOUT, 10060}, {ECONNREFUSED, 10061}, {EHOSTUNREACH, 10065},
};

uint32_t NumberOf(int errnoValue) noexcept {
  for (const SErrnoNumber& row : kSocketErrors)
    if (row.errnoValue == errnoValue) return row.number;
  return 10000u + uint32_t(errnoValue);
}

struct SErrorText {
  uint32_t number;
  const char* text;
};
constexpr SErrorText kErrorTexts[] = {
    {kSocketWouldBlock, "A non-blocking socket operation could not be completed immediately."},
    {10053, "An established connection was aborted by the software in your host machine."},
    {10054, "An existing connection was forcibly closed by the remote host."},
    {10057, "A request to send or receive data was disallowed because the socket is not connected."},
    {10060, "A connection attempt failed because the connected party did not properly respond after a period of time."},
    {10061, "No connection could be made because the target machine actively refused it."},
    {10065, "A socket operation was attempted to an unreachable host."},
    {11001, "No such host is known."},
};

std::string HostPortText(const sockaddr* address, socklen_t length) {
  char host[65] = {};
  char service[32] = {};
  if (getnameinfo(address, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return {};
  const bool six = address->sa_family == AF_INET6;
  return (six ? "[" : "") + std::string(host) + (six ? "]" : "") + ":" + service;
}

}  // namespace

void LoadSockets() noexcept { gSocketUses.fetch_add(1); }
void UnloadSockets() noexcept {
  uint32_t uses = gSocketUses.load();
  while (uses && !gSocketUses.compare_exchange_weak(uses, uses - 1)) {
  }
}
uint32_t nSocketLibraryUses() noexcept { return gSocketUses.load(); }

bool bResolveStreamAddresses(const std::string& host, uint32_t port, std::vector<SSocketAddress>* addresses,
                             uint32_t* error) noexcept {
  addresses->clear();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (host.empty() || getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    *error = 11001;
    return false;
  }
  try {
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
      if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
      SSocketAddress address;
      address.family = entry->ai_family == AF_INET ? 4 : 6;
      const auto* bytes = reinterpret_cast<const uint8_t*>(entry->ai_addr);
      address.bytes.assign(bytes, bytes + entry->ai_addrlen);
      addresses->push_back(std::move(address));
    }
  } catch (...) {
    addresses->clear();
  }
  freeaddrinfo(found);
  if (addresses->empty()) *error = 11001;
  return !addresses->empty();
}

std::string NumericAddressText(const SSocketAddress& address) noexcept {
  if (address.bytes.empty()) return {};
  try {
    return HostPortText(reinterpret_cast<const sockaddr*>(address.bytes.data()), socklen_t(address.bytes.size()));
  } catch (...) {
    return {};
  }
}

SocketHandle ConnectWithTimeout(const SSocketAddress& address, uint32_t timeoutMs, uint32_t* error) noexcept {
  const auto* target = reinterpret_cast<const sockaddr*>(address.bytes.data());
  const int s = socket(target->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (s < 0) {
    *error = NumberOf(errno);
    return kNoSocket;
  }
  if (connect(s, target, socklen_t(address.bytes.size())) != 0) {
    if (errno != EINPROGRESS) {
      *error = NumberOf(errno);
      close(s);
      return kNoSocket;
    }
    pollfd waiting{s, POLLOUT, 0};
    int ready;
    do ready = poll(&waiting, 1, int(timeoutMs));
    while (ready < 0 && errno == EINTR);
    int failure = 0;
    socklen_t length = sizeof failure;
    if (ready <= 0 || getsockopt(s, SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0) {
      *error = ready == 0 ? 10060 : NumberOf(failure ? failure : errno);
      close(s);
      return kNoSocket;
    }
  }
  const int flags = fcntl(s, F_GETFL);
  fcntl(s, F_SETFL, flags & ~O_NONBLOCK);
  return s;
}

bool bSetKeepAlive(SocketHandle socket) noexcept {
  const int yes = 1;
  return setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &yes, sizeof yes) == 0;
}

bool bSetNonBlocking(SocketHandle socket) noexcept {
  const int flags = fcntl(socket, F_GETFL);
  return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

int32_t nWaitSocket(SocketHandle socket, bool forWriting, int32_t timeoutMs, bool* errorCondition,
                    uint32_t* error) noexcept {
  pollfd waiting{socket, short(forWriting ? POLLOUT : POLLIN), 0};
  int ready;
  do ready = poll(&waiting, 1, timeoutMs < 0 ? -1 : timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready < 0) {
    *error = NumberOf(errno);
    return -1;
  }
  if (errorCondition) *errorCondition = ready > 0 && (waiting.revents & (POLLERR | POLLNVAL)) != 0;
  return ready > 0 ? 1 : 0;
}

int32_t nSendSome(SocketHandle socket, const void* data, uint32_t n, uint32_t* error) noexcept {
  ssize_t sent;
  do sent = send(socket, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
  while (sent < 0 && errno == EINTR);
  if (sent < 0) *error = NumberOf(errno);
  return sent < 0 ? -1 : int32_t(sent);
}

int32_t nReceiveSome(SocketHandle socket, void* data, uint32_t n, uint32_t* error) noexcept {
  ssize_t received;
  do received = recv(socket, data, n, MSG_DONTWAIT);
  while (received < 0 && errno == EINTR);
  if (received < 0) *error = NumberOf(errno);
  return received < 0 ? -1 : int32_t(received);
}

bool bPeerAddressText(SocketHandle socket, std::string* text) noexcept {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
  try {
    *text = HostPortText(reinterpret_cast<sockaddr*>(&peer), length);
  } catch (...) {
    return false;
  }
  return !text->empty();
}

bool bLocalAddress(SocketHandle socket, std::string* hostName, std::string* numeric, uint32_t* port) noexcept {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
  char host[1025] = {}, number[65] = {}, service[32] = {};
  const auto* address = reinterpret_cast<const sockaddr*>(&local);
  if (getnameinfo(address, length, number, sizeof number, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return false;
  if (getnameinfo(address, length, host, sizeof host, nullptr, 0, 0) != 0) std::strcpy(host, number);
  try {
    *hostName = host;
    *numeric = number;
  } catch (...) {
    return false;
  }
  *port = uint32_t(std::strtoul(service, nullptr, 10));
  return true;
}

bool bComputerName(std::string* name) noexcept {
  char buffer[260] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
  try {
    *name = buffer;
  } catch (...) {
    return false;
  }
  return true;
}

std::string SocketErrorText(uint32_t error) noexcept {
  for (const SErrorText& row : kErrorTexts)
    if (row.number == error) return row.text;
  return {};
}

}  // namespace platform
