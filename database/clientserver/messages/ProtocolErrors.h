#pragma once
// The errors of the client/server protocol and how they are raised: each
// carries the server's address as its parameter and, for the transport
// and frame errors, as its function (info item 32), with the engine's
// internal-error text naming the source module and line of the raise.
#include <cstdint>

class CXError;
class IServerPeer;

enum ProtocolError : uint32_t {
  kErrServerMessageText = 3496,  // message (server): put in front of a server's error
  kErrServerUnreachable = 73202, // (address) no address of the server accepts a connection
  kErrConnectionLost = 73203,    // (address) a socket operation failed
  kErrBadHello = 73204,          // (address) the hello answer is damaged
  kErrServerProof = 73205,       // (user, address) the password was refused, or the server's proof
  kErrProtocolVersion = 73206,   // (major, minor, 1, 10) the server speaks too old a protocol
  kErrServerFeature = 73234,     // (name) the server lacks what the operation needs
  kErrServerTimeout = 73250,     // (address)
  kErrConnectionClosed = 73252,  // (address)
  kErrBadFrame = 73253,          // (address) a frame or message the protocol does not allow
  kErrSlowResolution = 73706,    // notice (host, seconds)
  kErrPeerSocket = 74201,        // the same three for peers of other kinds
  kErrPeerTimeout = 74202,
  kErrPeerClosed = 74203,
};

// Source modules of the internal-error texts.
inline constexpr uint32_t kModuleProtocol = 97;
inline constexpr uint32_t kModuleSocketChannel = 116;

// Lines of module 97.
enum : uint32_t {
  kLineHelloHeader = 2,
  kLineHelloPayload = 3,
  kLineVersion = 4,
  kLineConnect = 8,
  kLineResolve = 11,
  kLineHeaderCheck = 30,
  kLineFrameCode = 31,
  kLineFrameTooLarge = 32,
  kLinePayloadCheck = 33,
  kLineEndOfFrames = 34,
  kLineDamagedMessage = 35,
  kLineUnpack = 36,
};

// The peer's address, or "?" without one.
const char16_t* pszAddressOf(const IServerPeer* peer) noexcept;
// 73253 with the internal-error text of module 97 at the line.
void SetFrameError(CXError& error, const IServerPeer* peer, uint32_t line, bool withFunction);
[[noreturn]] void ThrowFrameError(const IServerPeer* peer, uint32_t line);
