#include "tests/support/protocolserver/ProtocolTestServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "common/packer/LzwPacker.h"
#include "common/security/StreamCipher.h"
#include "database/foundation/Rc5Cipher.h"
#include "platform/TcpSockets.h"

namespace protocoltest {

namespace {

// The capability numbers of the 14 mask bytes, bit 0x80 first (-1: none).
constexpr int kMaskNumbers[14][8] = {
    {41, 42, 43, 0, 1, 44, 45, 2},     {46, 47, 3, 48, 49, 4, 50, 51},   {6, 52, 53, 54, 9, 10, 11, 55},
    {56, 57, 58, 59, 60, 13, 15, 17},  {61, 18, 62, 63, 64, 65, 66, 67}, {68, 19, 69, 70, 71, 20, 21, 22},
    {-1, 23, 72, 24, 73, 74, 75, 76},  {77, 78, 25, 79, 27, 28, 80, 81}, {29, 30, 31, 82, 83, 84, 85, 86},
    {33, 89, 91, 34, 92, 93, 94, 35},  {96, 97, 36, 38, -1, 39, 40, 99}, {101, 102, 106, 108, 109, 110, 111, 113},
    {114, 115, 116, 117, 118, 119, 120, 121}, {122, 123, 124, -1, -1, -1, -1, -1}};

bool bMaskBit(uint32_t capability, int* byte, int* column) {
  const uint32_t aliases[][2] = {{7, 6}, {32, 31}, {87, 33}, {88, 33}, {90, 89}, {95, 94}, {98, 97}};
  for (const auto& alias : aliases)
    if (capability == alias[0]) capability = alias[1];
  for (int b = 0; b < 14; ++b)
    for (int c = 0; c < 8; ++c)
      if (kMaskNumbers[b][c] == int(capability)) {
        *byte = b;
        *column = c;
        return true;
      }
  return false;
}

Bytes Bytes16(const Bytes& key) {
  Bytes out(16, 0);
  std::copy_n(key.begin(), std::min<size_t>(16, key.size()), out.begin());
  return out;
}

}  // namespace

Bytes CommonAnswer(uint32_t status, const Bytes& message) {
  Bytes out;
  PutBlob(out, message);
  Put32(out, status);
  return out;
}

Bytes ErrorAnswer(const SWireError& error, bool withPosition) {
  Bytes parameter{1};
  PutError(parameter, error, withPosition);
  return CommonAnswer(11, CMessage().Add(parameter).Build());
}

CProtocolTestServer::CProtocolTestServer(SServerOptions options) : m_options(std::move(options)) {}

CProtocolTestServer::~CProtocolTestServer() { Stop(); }

bool CProtocolTestServer::bHasCapability(uint32_t capability) const {
  return std::find(m_options.capabilities.begin(), m_options.capabilities.end(), capability) !=
         m_options.capabilities.end();
}

Bytes CProtocolTestServer::Mask() const {
  Bytes mask(14, 0);
  for (uint32_t capability : m_options.capabilities) {
    int byte, column;
    if (bMaskBit(capability, &byte, &column)) mask[byte] |= uint8_t(0x80 >> column);
  }
  return mask;
}

uint16_t CProtocolTestServer::Start() {
  uint16_t port = 0;
  m_listener = platform::ListenOnLoopback(0, &port);
  if (m_listener < 0) return 0;
  listen(m_listener, 64);
  m_port = port;
  m_acceptor = std::thread(&CProtocolTestServer::AcceptLoop, this);
  return port;
}

std::string CProtocolTestServer::Address() const { return "127.0.0.1:" + std::to_string(m_port); }

void CProtocolTestServer::Stop() {
  if (m_stop.exchange(true)) return;
  if (m_listener >= 0) shutdown(m_listener, SHUT_RDWR);
  if (m_acceptor.joinable()) m_acceptor.join();
  if (m_listener >= 0) close(m_listener);
  m_listener = -1;
  std::vector<std::unique_ptr<CSession>> open;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    open.swap(m_open);
  }
  for (auto& session : open) session->Close();
  for (auto& session : open)
    if (session->Thread().joinable()) session->Thread().join();
}

void CProtocolTestServer::AcceptLoop() {
  while (!m_stop) {
    pollfd waiting{m_listener, POLLIN, 0};
    if (poll(&waiting, 1, 100) <= 0) continue;
    const int socket = accept(m_listener, nullptr, nullptr);
    if (socket < 0) continue;
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto session = std::make_unique<CSession>(*this, socket);
    CSession* raw = session.get();
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_open.push_back(std::move(session));
    }
    ++m_sessions;
    raw->Thread() = std::thread(&CSession::Run, raw);
  }
}

void CProtocolTestServer::On(uint16_t code, RequestHandler handler) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_handlers[code] = std::move(handler);
}

void CProtocolTestServer::AddFault(const SAnswerFault& fault) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_faults.push_back(fault);
}

void CProtocolTestServer::SendBefore(uint16_t code, std::vector<SServerMessage> messages) {
  std::lock_guard<std::mutex> lock(m_lock);
  auto& queued = m_before[code];
  queued.insert(queued.end(), messages.begin(), messages.end());
}

void CProtocolTestServer::SendNow(const SServerMessage& message) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (auto& session : m_open)
    session->SendFrame(message.code, message.slot, message.targetHandle, message.payload,
                       session->pFileByHandle(message.targetHandle));
}

std::vector<SRequest> CProtocolTestServer::Requests() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

std::vector<SRequest> CProtocolTestServer::ClientAnswers() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_clientAnswers;
}

bool CProtocolTestServer::bWaitFor(const std::function<bool()>& ready, uint32_t timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void CProtocolTestServer::Record(const SRequest& request, bool clientAnswer) {
  std::lock_guard<std::mutex> lock(m_lock);
  (clientAnswer ? m_clientAnswers : m_requests).push_back(request);
  m_changed.notify_all();
}

bool CProtocolTestServer::bTakeFault(uint16_t code, SAnswerFault* fault) {
  std::lock_guard<std::mutex> lock(m_lock);
  for (auto entry = m_faults.begin(); entry != m_faults.end(); ++entry)
    if (entry->onCode == code || (entry->onCode == 0 && code != 7 && code != 8)) {
      *fault = *entry;
      m_faults.erase(entry);
      return true;
    }
  return false;
}

std::vector<CProtocolTestServer::SServerMessage> CProtocolTestServer::TakeBefore(uint16_t code) {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<SServerMessage> out;
  const auto found = m_before.find(code);
  if (found != m_before.end()) {
    out.swap(found->second);
    m_before.erase(found);
  }
  return out;
}

CSession::CSession(CProtocolTestServer& server, int socket) : m_server(server), m_socket(socket) {}

CSession::~CSession() {
  Close();
  if (m_thread.joinable()) m_thread.join();
  if (m_socket >= 0) close(m_socket);
}

// Only shuts the socket down, which wakes the session's thread: the socket
// is closed once that thread is joined, so that its number cannot be given
// to another socket while the thread may still use it.
void CSession::Close() {
  std::lock_guard<std::mutex> lock(m_sendLock);
  if (m_socket >= 0) shutdown(m_socket, SHUT_RDWR);
}

bool CSession::bRead(uint8_t* out, size_t n) {
  while (n) {
    const int socket = m_socket;
    if (socket < 0) return false;
    const ssize_t got = recv(socket, out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= size_t(got);
  }
  return true;
}

void CSession::SendRaw(const Bytes& bytes) {
  std::lock_guard<std::mutex> lock(m_sendLock);
  if (m_socket < 0) return;
  if (!m_server.Options().oneByteAtATime) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t sent = send(m_socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (sent <= 0) return;
      done += size_t(sent);
    }
    return;
  }
  for (uint8_t byte : bytes) {
    if (send(m_socket, &byte, 1, MSG_NOSIGNAL) != 1) return;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

SServerFile* CSession::pFileById(uint32_t serverId) {
  std::lock_guard<std::mutex> lock(m_filesLock);
  for (SServerFile& file : m_files)
    if (file.serverId == serverId) return &file;
  return nullptr;
}

SServerFile* CSession::pFileByHandle(uint32_t handle) {
  std::lock_guard<std::mutex> lock(m_filesLock);
  for (SServerFile& file : m_files)
    if (file.handle == handle && handle) return &file;
  return nullptr;
}

Bytes CSession::Encode(const Bytes& plain, const SServerFile* file) {
  Bytes out = plain;
  if (!file) return out;
  if (file->compressed && !plain.empty()) {
    CLzwPacker packer;
    out.resize(CLzwPacker::nPackRoom(uint32_t(plain.size())));
    const int64_t packed = packer.nPack(plain.data(), uint32_t(plain.size()), out.data(), uint32_t(out.size()));
    out.resize(size_t(packed > 0 ? packed : 0));
  }
  const Bytes key = Bytes16(file->channelKey);
  if (file->cipherKind == 1 && !out.empty()) CStreamCipher().Encipher(out.data(), uint32_t(out.size()), key.data());
  if (file->cipherKind == 3 && !out.empty()) CRC5Cipher().Encipher(out.data(), uint32_t(out.size()), key.data());
  return out;
}

bool CSession::bDecode(Bytes& payload, const SServerFile* file) {
  if (!file || payload.empty()) return true;
  const Bytes key = Bytes16(file->channelKey);
  if (file->cipherKind == 1) CStreamCipher().Decipher(payload.data(), uint32_t(payload.size()), key.data());
  if (file->cipherKind == 3) CRC5Cipher().Decipher(payload.data(), uint32_t(payload.size()), key.data());
  if (!file->compressed) return true;
  const int64_t plain = CLzwPacker::nUnpackedLength(payload.data(), uint32_t(payload.size()));
  if (plain < 0) return false;
  Bytes out(size_t(plain) + 1);
  CLzwPacker packer;
  if (packer.nUnpack(payload.data(), uint32_t(payload.size()), out.data(), uint32_t(out.size())) != plain) return false;
  out.resize(size_t(plain));
  payload.swap(out);
  return true;
}

void CSession::SendFrame(uint16_t code, uint8_t slot, uint32_t target, const Bytes& payload, const SServerFile* file) {
  SendRaw(MakeFrameOver(code, slot, target, payload, Encode(payload, file)));
}

void CSession::Run() {
  if (!bHello()) {
    Close();
    return;
  }
  for (;;) {
    uint8_t header[kHeaderSize];
    if (!bRead(header, kHeaderSize)) break;
    const SHeader frame = ParseHeader(header);
    if (!bHeaderValid(header) || frame.total < kHeaderSize) break;
    SRequest request;
    request.code = frame.code;
    request.slot = frame.slot;
    request.target = frame.target;
    request.payload.resize(frame.total - kHeaderSize);
    request.sentLength = uint32_t(request.payload.size());
    if (!bRead(request.payload.data(), request.payload.size())) break;
    // Requests and the client's answers both name the file by its server id.
    const SServerFile* file = pFileById(frame.target);
    if (!bDecode(request.payload, file)) break;
    if ((Checksum(request.payload.data(), request.payload.size()) ^ kPayloadWord) != frame.payloadCheck) break;
    if (frame.code == kAnswer) {
      m_server.Record(request, true);
      continue;
    }
    m_server.Record(request, false);
    Answer(request);
  }
  Close();
}

void CSession::Answer(const SRequest& request) {
  for (const auto& message : m_server.TakeBefore(request.code))
    SendFrame(message.code, message.slot, message.targetHandle, message.payload, pFileByHandle(message.targetHandle));
  Bytes answer;
  bool answered = true;
  RequestHandler handler;
  {
    std::lock_guard<std::mutex> lock(m_server.m_lock);
    const auto found = m_server.m_handlers.find(request.code);
    if (found != m_server.m_handlers.end()) handler = found->second;
  }
  if (handler) answered = handler(*this, request, answer);
  else if (request.code == 7) answered = bOpeningStart(request, answer);
  else if (request.code == 8) answered = bOpeningFinish(request, answer);
  else if (request.code == 1156) answered = false;
  else if (request.code == 17) Put32(answer, 1);
  else if (request.code == 20) {
    CReader reader(request.payload);
    reader.Text();
    Put32(answer, reader.U32());
    const Bytes common = CommonAnswer(1);
    answer.insert(answer.end(), common.begin(), common.end());
  } else {
    answer = CommonAnswer(1);
  }
  // A request left unanswered takes no fault: the fault waits for the
  // next answer (a test may add it while this request is handled).
  if (!answered) return;
  SAnswerFault fault{};
  const bool faulted = m_server.bTakeFault(request.code, &fault);
  if (faulted && fault.fault == Fault::kServerError) {
    SWireError error;
    error.code = fault.value;
    error.message = fault.text;
    answer = ErrorAnswer(error, m_server.bHasCapability(24));
  }
  if (faulted && fault.fault == Fault::kSilence) return;
  if (m_server.Options().answerDelayMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(m_server.Options().answerDelayMs));
  const SServerFile* file = pFileById(request.target);
  const bool bound = request.code >= 1000 && request.code <= 1250 && file;
  Bytes frame = MakeFrameOver(kAnswer, request.slot, bound ? file->handle : 0, answer, Encode(answer, bound ? file : nullptr));
  if (faulted) {
    switch (fault.fault) {
      case Fault::kBadHeaderCheck: frame[11] ^= 0x5A; break;
      case Fault::kBadPayloadCheck: frame[15] ^= 0x5A; break;
      case Fault::kWrongCode:
        frame = MakeFrame(uint16_t(fault.value), request.slot, 0, answer);
        break;
      case Fault::kOversizedLength: {
        Bytes header;
        Put16(header, kAnswer);
        Put32(header, 0xFFFFFFFFu);
        header.push_back(request.slot);
        Put32(header, 0);
        Put32(header, Checksum(header.data(), 11) ^ kHeaderWord);
        Put32(header, 0);
        frame = header;
        break;
      }
      case Fault::kEndOfFrames: frame = MakeFrame(kEndOfFrames, 0, 0, {}); break;
      case Fault::kDropAfter: {
        // An abortive close, as a dropped network gives: the peer sees a reset.
        frame.resize(std::min<size_t>(frame.size(), fault.value));
        SendRaw(frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(m_sendLock);
        const linger abort{1, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(m_socket);
        m_socket = -1;
        return;
      }
      default: break;
    }
  }
  const uint32_t batch = m_server.Options().reverseBatch;
  // One batch after the opening exchange (requests 7 and 8) is held back.
  if (batch > 1 && !m_reversed && request.code != 7 && request.code != 8) {
    m_held.push_back(frame);
    if (m_held.size() < batch) return;
    for (auto held = m_held.rbegin(); held != m_held.rend(); ++held) SendRaw(*held);
    m_held.clear();
    m_reversed = true;
    return;
  }
  SendRaw(frame);
}

}  // namespace protocoltest
