// Opening a server connection: the TCP connect to the first address that
// answers within the time-out, the hello exchange (protocol version and
// capability mask), the texts that identify this client, and the start of
// the receive thread.
#include <cerrno>
#include <cstring>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/engine/ClientServerEngine.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/MessageStrings.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/messages/WireText.h"
#include "database/clientserver/transport/ReceiveLoop.h"
#include "database/component/DatabaseModule.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/HostPort.h"
#include "platform/Clock.h"

namespace {

constexpr uint16_t kHelloCode = 11;
// The 43 bytes are 19 of frame header, 4 of block length, the 18-byte version block (two 2-byte
// version numbers and the 14-byte mask) and a closing 2-byte word. Handshake writes at these fixed
// offsets, so a change of one size moves the others.
constexpr uint32_t kHelloLength = 43;
constexpr uint32_t kVersionBlockLength = 18;
constexpr int16_t kClientMajor = 3, kClientMinor = 3;
constexpr uint8_t kClientMask[kCapabilityMaskSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF8, 0, 0, 0, 0, 0, 0, 0};
constexpr int16_t kOldestMajor = 1, kOldestMinor = 10;
constexpr uint32_t kLongestHello = 0x10000;

std::u16string Widen(const std::string& text) { return TextOfAnsiBytes(text); }

std::string Narrow(const std::u16string& text) { return AnsiBytesOf(text); }

bool bIsLocalhost(const std::u16string& host) {
  // The length test comes first because the loop indexes the nine-letter literal by the host's
  // length. Setting bit 0x20 folds upper case to lower: L (0x4C) becomes l (0x6C).
  if (host.size() != 9) return false;
  for (size_t i = 0; i < host.size(); ++i)
    if (char16_t(host[i] | 0x20) != u"localhost"[i]) return false;
  return true;
}

[[noreturn]] void ThrowHelloError(const char16_t* address, uint32_t line) {
  ThrowInternalError(kModuleProtocol, line, kErrBadHello, address);
}

// A little-endian reader over the hello answer: short fields are damage.
struct SHelloReader {
  const uint8_t* bytes;
  uint32_t n;
  uint32_t at = 0;
  const char16_t* address;
  uint32_t U32() {
    if (n - at < 4) ThrowHelloError(address, kLineHelloPayload);
    const uint32_t value = GetU32(bytes + at);
    at += 4;
    return value;
  }
  const uint8_t* Take(uint32_t count) {
    // The count comes from the server and is compared with what is left instead of being added to
    // the position: with at = 4, a count of 0xFFFFFFFF would make the sum wrap to 3 and pass.
    if (count > n - at) ThrowHelloError(address, kLineHelloPayload);
    const uint8_t* p = bytes + at;
    at += count;
    return p;
  }
};

}  // namespace

CServerConnection* pCreateServerConnection(const std::u16string& address,
                                           const std::vector<platform::SSocketAddress>& resolved) {
  auto* connection = new CServerConnection;
  try {
    connection->Connect(address, resolved);
    connection->StartThreads();
  } catch (...) {
    // The destructor is private, so a failed connection is destroyed through its count, which goes
    // from 0 to 1 and back. On success the count is still 0 and the caller takes the first
    // reference.
    connection->AddRef();
    connection->Release();
    throw;
  }
  return connection;
}

void CServerConnection::Connect(const std::u16string& address, const std::vector<platform::SSocketAddress>& resolved) {
  m_requestedAddress = address;
  platform::LoadSockets();
  // Noted right after the load, so that the destructor unloads the sockets even when a later step
  // of the opening throws.
  m_socketsLoaded = true;
  std::u16string host;
  uint32_t port = 0;
  SplitHostPort(address, kDefaultServerPort, &host, &port);
  const uint32_t timeout = ClientServerEngine().nConnectTimeout();
  std::vector<platform::SSocketAddress> candidates;
  for (const auto& one : resolved)
    if (one.family == 4) candidates.push_back(one);
  if (bIsLocalhost(host)) {
    std::vector<platform::SSocketAddress> loopback;
    uint32_t ignored = 0;
    if (platform::bResolveStreamAddresses("127.0.0.1", port, &loopback, &ignored))
      candidates.insert(candidates.end(), loopback.begin(), loopback.end());
  }
  for (const auto& one : resolved)
    if (one.family == 6) candidates.push_back(one);
  platform::SocketHandle socket = platform::kNoSocket;
  uint32_t error = 0;
  for (const auto& candidate : candidates) {
    socket = platform::ConnectWithTimeout(candidate, timeout, &error);
    if (socket != platform::kNoSocket) break;
  }
  // An empty candidate list ends here as well, so a name that did not resolve is reported as an
  // unreachable server.
  if (socket == platform::kNoSocket) {
    _CXErrorModule7 raised(InternalErrorText(kModuleProtocol, kLineConnect).c_str(), kErrServerUnreachable,
                           address.c_str());
    raised.Error().SetInfoItem(EIT_SERVEURCS, address.c_str());
    throw raised;
  }
  platform::bSetKeepAlive(socket);
  // From here the channel holds the socket, and the destructor closes it through the channel if
  // the handshake throws.
  m_channel.Attach(socket);
  platform::bSetNonBlocking(socket);
  std::string peer;
  // pConnectServer lists the connection under this text and looks it up by the numeric text of
  // resolved addresses, so both must keep the same form.
  if (platform::bPeerAddressText(socket, &peer)) m_peerAddress = Widen(peer.substr(0, 64));
  // Reads its answer directly from the channel, which works because the receive thread starts
  // later, in StartThreads; two readers would take parts of each other's frames.
  Handshake();
  CollectClientInfo();
}

void CServerConnection::Handshake() {
  uint8_t hello[kHelloLength] = {};
  PutU32(hello + 19, kVersionBlockLength);
  PutU16(hello + 23, uint16_t(kClientMajor));
  PutU16(hello + 25, uint16_t(kClientMinor));
  std::memcpy(hello + 27, kClientMask, sizeof kClientMask);
  PutU16(hello + 41, 1);
  WriteFrameHeader(hello, kHelloCode, kHelloLength, 1, 0);
  // The payload is complete by now; bytes changed after this call would no longer agree with the
  // check word.
  SetPayloadCheckWord(hello, kHelloLength);
  m_channel.Send(hello, kHelloLength, nullptr);

  const char16_t* address = pszGetAddress();
  uint8_t header[kFrameHeaderSize];
  m_channel.ReceiveHeaderTimed(header, ClientServerEngine().nConnectTimeout());
  const SFrameHeader frame = ReadFrameHeader(header);
  if (frame.code != kAnswerCode || !bHeaderCheckMatches(header)) ThrowHelloError(address, kLineHelloHeader);
  // The first test keeps the subtraction from wrapping: a total one below the header size would
  // look like nearly 4 GB. The second bounds the allocation below, with a payload of exactly 65536
  // bytes still accepted.
  if (frame.total < kFrameHeaderSize || frame.total - kFrameHeaderSize > kLongestHello)
    ThrowHelloError(address, kLineHelloPayload);
  std::vector<uint8_t> payload(frame.total - kFrameHeaderSize);
  m_channel.ReceiveExactly(payload.data(), uint32_t(payload.size()));
  if (nPayloadCheckWord(payload.data(), uint32_t(payload.size())) != frame.payloadCheck)
    ThrowHelloError(address, kLineHelloPayload);

  // The answer is a length and the version block, a length and the message, then the status word.
  // The fields have to be read in this order, since each length decides where the next field
  // starts.
  SHelloReader reader{payload.data(), uint32_t(payload.size()), 0, address};
  const uint32_t versionLength = reader.U32();
  const uint8_t* version = reader.Take(versionLength);
  const uint32_t messageLength = reader.U32();
  const uint8_t* message = reader.Take(messageLength);
  const uint32_t status = reader.U32();
  // The version numbers are read from bytes 0 to 3 of the block without a further length test.
  if (versionLength < 4) ThrowHelloError(address, kLineHelloPayload);
  CMessageBuffer answer;
  answer.Assign(message, messageLength);
  // An error in the message is read with UTF-8 texts.
  SetMaskCapability(m_mask, kCapUtf8);
  if (status == 11) answer.ThrowServerError(this, address, 0);
  m_versionMajor = int16_t(GetU16(version));
  m_versionMinor = int16_t(GetU16(version + 2));
  // Major and minor are compared as separate numbers, not as a decimal fraction: 1.9 is refused,
  // while 1.10 and 2.0 pass.
  if (m_versionMajor < kOldestMajor || (m_versionMajor == kOldestMajor && m_versionMinor < kOldestMinor)) {
    const std::u16string text = InternalErrorText(kModuleProtocol, kLineVersion);
    _CXErrorModule7 raised(text.c_str(), kErrProtocolVersion, int32_t(m_versionMajor), int32_t(m_versionMinor),
                           int32_t(kOldestMajor), int32_t(kOldestMinor));
    // The message has no room for the address: the server item names it.
    raised.Error().SetInfoItem(EIT_SERVEURCS, address);
    throw raised;
  }
  // Clears the provisional UTF-8 bit, so that the mask holds what the server sent. A shorter mask
  // is padded with zeros (a 10-byte block gives 6 mask bytes) and a longer one is cut.
  std::memset(m_mask, 0, sizeof m_mask);
  std::memcpy(m_mask, version + 4, std::min<uint32_t>(versionLength - 4, kCapabilityMaskSize));
  // Without this capability the server name stays empty and the handshake value 0. The mask has to
  // be filled before this test and the one below.
  if (!bHasCapability(kCapAnswerName)) return;
  answer.ParseParametersOf(this);
  CBinaryStream& stream = answer.Seek(this, 0, true);
  std::u16string name;
  if (!bReadAnsiZ(stream, &name)) ThrowHelloError(address, kLineHelloPayload);
  // Keeps at most 32 characters, one fewer than kServerNameLength.
  m_serverName = name.substr(0, kServerNameLength - 1);
  if (bHasCapability(kCapHandshakeValue)) {
    if (stream.nRemaining() < 4) ThrowHelloError(address, kLineHelloPayload);
    m_handshakeValue = stream.ReadInt32();
  }
}

void CServerConnection::CollectClientInfo() {
  m_clientProgram = Widen(program_invocation_short_name ? program_invocation_short_name : "");
  std::string hostName, numeric;
  uint32_t port = 0;
  if (platform::bLocalAddress(m_channel.nSocket(), &hostName, &numeric, &port)) {
    m_localAddress = Widen(numeric);
    m_stationName = Widen(hostName);
  }
  std::string computer;
  // A loopback connection can give the name localhost, which would not tell one station from
  // another, so the computer's name replaces it. If that lookup fails, localhost stays.
  if (bIsLocalhost(m_stationName) && platform::bComputerName(&computer)) m_stationName = Widen(computer);
}

void CServerConnection::StartThreads() {
  try {
    // The thread is given the bare pointer; the destructor stops it through StopReceiveThread
    // before the members go.
    m_receiveThread = std::thread(&CReceiveLoop::ReceiveThreadMain, this);
  } catch (...) {
    // Turns the standard library's exception into the engine's own error type, which
    // pCreateServerConnection passes on after destroying the connection.
    throw _CXErrorModule7(kErrThreadStart);
  }
}

std::u16string ResolveServerAddress(const std::u16string& address, INoticeSink* sink) {
  platform::LoadSockets();
  // Pairs the load above with an unload on the normal return and on the throw alike.
  struct SUnload {
    ~SUnload() { platform::UnloadSockets(); }
  } unload;
  std::u16string host;
  uint32_t port = 0;
  SplitHostPort(address, kDefaultServerPort, &host, &port);
  const uint32_t start = platform::TickCount();
  std::vector<platform::SSocketAddress> found;
  uint32_t error = 0;
  const bool resolved = platform::bResolveStreamAddresses(Narrow(host), port, &found, &error);
  // Comes before the result is tested, so a lookup that was slow and then failed is noticed too.
  NoticeSlowResolution(sink, host, platform::TickCount() - start);
  if (!resolved) {
    _CXErrorModule7 raised(InternalErrorText(kModuleProtocol, kLineResolve).c_str(), kErrServerUnreachable,
                           address.c_str());
    raised.Error().nSystemError = int32_t(error);
    throw raised;
  }
  const platform::SSocketAddress* chosen = nullptr;
  for (const auto& one : found)
    if (!chosen && one.family == 4) chosen = &one;
  // The first IPv4 address wins wherever it stands in the list; otherwise the first address is
  // taken. This relies on a successful resolution giving at least one.
  if (!chosen) chosen = &found.front();
  std::u16string numeric = Widen(platform::NumericAddressText(*chosen));
  // Without a port in the address the numeric form is the host alone.
  if (address.find(u':') == std::u16string::npos || bIsBareIpv6(address)) {
    // The last colon is the one before the port, as IPv6 text has colons of its own: [::1]:4900 is
    // cut to [::1], then loses its brackets and becomes ::1.
    const size_t colon = numeric.rfind(u':');
    numeric = numeric.substr(0, colon);
    if (numeric.size() > 2 && numeric.front() == u'[') numeric = numeric.substr(1, numeric.size() - 2);
  }
  return numeric;
}
