#pragma once
// TCP stream sockets over IPv4: connect to a peer, listen for one, send and
// receive whole buffers. Failing calls set the last error
// (platform/LastError.h) from the host's error.
#include <cstdint>
#include <string>

#include "platform/Export.h"

namespace platform {

using SocketHandle = int32_t;
inline constexpr SocketHandle kNoSocket = -1;

// The IPv4 address of a host: dotted text, else resolved by name. False
// when the host cannot be resolved.
KP_PLATFORM_API bool bResolveHost(const std::string& host, uint32_t* address) noexcept;
// Whether the address (host byte order) lies in 127.0.0.0/8.
KP_PLATFORM_API bool bIsLoopbackAddress(uint32_t address) noexcept;

KP_PLATFORM_API SocketHandle CreateTcpSocket() noexcept;
// Connects the socket to the address (host byte order) and port.
KP_PLATFORM_API bool bConnectSocket(SocketHandle socket, uint32_t address, uint16_t port) noexcept;
// A listening socket on the loopback address; port 0 picks a free port,
// given back in *boundPort.
KP_PLATFORM_API SocketHandle ListenOnLoopback(uint16_t port, uint16_t* boundPort) noexcept;
// Waits up to timeoutMs for a connection: its socket, else kNoSocket.
KP_PLATFORM_API SocketHandle AcceptConnection(SocketHandle listener, uint32_t timeoutMs) noexcept;
// Sends every byte; false when the peer is gone or the send fails.
KP_PLATFORM_API bool bSendAll(SocketHandle socket, const void* data, uint32_t n) noexcept;
// Receives exactly n bytes; false when the peer closed first or the
// receive fails.
KP_PLATFORM_API bool bReceiveAll(SocketHandle socket, void* data, uint32_t n) noexcept;
// Shuts the socket down in both directions (a blocked receive returns).
KP_PLATFORM_API void ShutdownSocket(SocketHandle socket) noexcept;
KP_PLATFORM_API void CloseSocket(SocketHandle socket) noexcept;

}  // namespace platform
