#pragma once
// Stream sockets as the device's socket library offers them to the
// database engine's client/server transport: addresses of both families
// resolved by name, connects with a time-out, non-blocking sends and
// receives that answer what arrived, readiness waits with time-outs, and
// the numeric texts of a socket's two ends. Failures answer the device's
// socket error numbers (10035 would block, 10054 reset, 10060 timed out,
// 10061 refused, 11001 host not found, ...).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/TcpSockets.h"

namespace platform {

inline constexpr uint32_t kSocketWouldBlock = 10035;

// One resolved address, kept opaque (a socket address of either family).
struct SSocketAddress {
  int32_t family = 0;  // 4 or 6
  std::vector<uint8_t> bytes;
};

// Takes and gives back one use of the socket library (counted).
KP_PLATFORM_API void LoadSockets() noexcept;
KP_PLATFORM_API void UnloadSockets() noexcept;
KP_PLATFORM_API uint32_t nSocketLibraryUses() noexcept;

// The stream addresses of a host and port, in the resolver's order; false
// (with the error) when the host cannot be resolved.
KP_PLATFORM_API bool bResolveStreamAddresses(const std::string& host, uint32_t port,
                                             std::vector<SSocketAddress>* addresses, uint32_t* error) noexcept;
// "host:port" with the host numeric (in brackets for IPv6); empty when it
// cannot be formed.
KP_PLATFORM_API std::string NumericAddressText(const SSocketAddress& address) noexcept;
// A socket connected within the time-out, or kNoSocket with the error.
KP_PLATFORM_API SocketHandle ConnectWithTimeout(const SSocketAddress& address, uint32_t timeoutMs,
                                                uint32_t* error) noexcept;
KP_PLATFORM_API bool bSetKeepAlive(SocketHandle socket) noexcept;
KP_PLATFORM_API bool bSetNonBlocking(SocketHandle socket) noexcept;

// Waits until the socket can be read (or written) or reports an error
// condition: 1 ready, 0 timed out, -1 failed (with the error). A negative
// time-out waits without limit. errorCondition tells a pending error.
KP_PLATFORM_API int32_t nWaitSocket(SocketHandle socket, bool forWriting, int32_t timeoutMs, bool* errorCondition,
                                    uint32_t* error) noexcept;
// One send or receive of at most n bytes: the bytes moved (0 on receive:
// the peer closed), or -1 with the error (kSocketWouldBlock when nothing
// can move now).
KP_PLATFORM_API int32_t nSendSome(SocketHandle socket, const void* data, uint32_t n, uint32_t* error) noexcept;
KP_PLATFORM_API int32_t nReceiveSome(SocketHandle socket, void* data, uint32_t n, uint32_t* error) noexcept;

// The numeric "host:port" of the socket's peer (IPv6 host in brackets).
KP_PLATFORM_API bool bPeerAddressText(SocketHandle socket, std::string* text) noexcept;
// The socket's local end: the host name its address looks up to, the
// numeric address and the port.
KP_PLATFORM_API bool bLocalAddress(SocketHandle socket, std::string* hostName, std::string* numeric,
                                   uint32_t* port) noexcept;
// The computer's name.
KP_PLATFORM_API bool bComputerName(std::string* name) noexcept;
// The text of a socket error number.
KP_PLATFORM_API std::string SocketErrorText(uint32_t error) noexcept;

}  // namespace platform
