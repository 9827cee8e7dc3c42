#pragma once
// A stand-in for the database server in the engine's tests: it listens on
// a free loopback port, answers the hello and the opening exchange from the
// protocol's formats (with real proofs, channel keys, ciphers and packing
// per server file), answers the other requests by code (tests add their
// own handlers), sends its own messages where a test asks, and injects the
// faults a test names: a drop in mid-frame, frames a byte at a time,
// damaged check words, a wrong code, an oversized length, the end mark, an
// old version, slow or reordered answers.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/protocolserver/TestServerWire.h"

namespace protocoltest {

enum class Fault {
  kDropAfter,        // only `value` bytes of the answer, then the socket closes
  kBadHeaderCheck,
  kBadPayloadCheck,
  kWrongCode,        // the answer goes out under code `value`
  kOversizedLength,  // a header announcing 4 GB (its check word right)
  kEndOfFrames,      // the end mark instead of the answer
  kServerError,      // status 11 with an error of code `value`
  kSilence,          // no answer at all
};

struct SAnswerFault {
  uint16_t onCode;  // 0: any request after the opening
  Fault fault;
  uint32_t value = 0;
  std::string text = "refused by the test server";  // a server error's message
};

struct SServerOptions {
  int16_t major = 2, minor = 0;
  std::vector<uint32_t> capabilities = {7, 19, 22, 24, 31, 47, 53, 57, 65, 75, 83, 91, 101, 106};
  std::string serverName = "test server";
  uint32_t handshakeValue = 77;
  std::map<std::string, std::string> accounts = {{"user", "secret"}};
  bool wrongProof = false;      // proves itself with a wrong key
  bool badHello = false;        // the hello answer's header check word damaged
  bool oneByteAtATime = false;  // every frame goes out a byte at a time
  uint32_t answerDelayMs = 0;
  uint32_t reverseBatch = 0;    // holds the first that many answers, then sends them last first
  // The limits the opening answers (0: not sent with capability 19).
  uint32_t largestPiece = 8192, firstLimit = 0x600000, secondLimit = 256000;
};

struct SRequest {
  uint16_t code = 0;
  uint8_t slot = 0;
  uint32_t target = 0;
  Bytes payload;  // plain (deciphered, unpacked)
  uint32_t sentLength = 0;  // the payload's length on the wire
};

class CSession;
// Writes the answer payload; false sends no answer.
using RequestHandler = std::function<bool(CSession& session, const SRequest& request, Bytes& answer)>;

// What the server keeps of a file it opened.
struct SServerFile {
  uint32_t serverId = 0;
  uint32_t handle = 0;
  uint32_t cipherKind = 0;
  bool compressed = false;
  Bytes channelKey;
  std::string user;
  Bytes passwordKey;
  Bytes serverNonce;
};

class CProtocolTestServer {
 public:
  explicit CProtocolTestServer(SServerOptions options = {});
  ~CProtocolTestServer();
  CProtocolTestServer(const CProtocolTestServer&) = delete;
  CProtocolTestServer& operator=(const CProtocolTestServer&) = delete;

  uint16_t Start();
  void Stop();
  uint16_t nPort() const { return m_port; }
  std::string Address() const;

  void On(uint16_t code, RequestHandler handler);
  void AddFault(const SAnswerFault& fault);
  // Frames (code, target handle, payload) sent before the answer to the
  // next request of the code.
  struct SServerMessage {
    uint16_t code;
    uint32_t targetHandle;
    Bytes payload;
    uint8_t slot = 200;
  };
  void SendBefore(uint16_t code, std::vector<SServerMessage> messages);
  // Sends a server message on every open session now.
  void SendNow(const SServerMessage& message);

  std::vector<SRequest> Requests();
  std::vector<SRequest> ClientAnswers();
  uint32_t nSessions() const { return m_sessions.load(); }
  // Waits until the predicate holds (false after the time-out).
  bool bWaitFor(const std::function<bool()>& ready, uint32_t timeoutMs = 10000);

  const SServerOptions& Options() const { return m_options; }
  bool bHasCapability(uint32_t capability) const;
  Bytes Mask() const;

 private:
  friend class CSession;
  void AcceptLoop();
  void Record(const SRequest& request, bool clientAnswer);
  bool bTakeFault(uint16_t code, SAnswerFault* fault);
  std::vector<SServerMessage> TakeBefore(uint16_t code);

  SServerOptions m_options;
  int m_listener = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::unique_ptr<CSession>> m_open;
  std::vector<SRequest> m_requests;
  std::vector<SRequest> m_clientAnswers;
  std::vector<SAnswerFault> m_faults;
  std::map<uint16_t, std::vector<SServerMessage>> m_before;
  std::map<uint16_t, RequestHandler> m_handlers;
  std::atomic<uint32_t> m_sessions{0};
  std::atomic<uint32_t> m_nextServerId{100};
};

class CSession {
 public:
  CSession(CProtocolTestServer& server, int socket);
  ~CSession();
  void Run();
  void Close();
  // Frames out, with the file's channel settings when the target names one.
  void SendFrame(uint16_t code, uint8_t slot, uint32_t target, const Bytes& payload, const SServerFile* file);
  void SendRaw(const Bytes& bytes);
  SServerFile* pFileById(uint32_t serverId);
  SServerFile* pFileByHandle(uint32_t handle);
  CProtocolTestServer& Server() { return m_server; }
  std::thread& Thread() { return m_thread; }

 private:
  bool bRead(uint8_t* out, size_t n);
  bool bHello();
  void Answer(const SRequest& request);
  bool bOpeningStart(const SRequest& request, Bytes& answer);
  bool bOpeningFinish(const SRequest& request, Bytes& answer);
  Bytes Encode(const Bytes& plain, const SServerFile* file);
  bool bDecode(Bytes& payload, const SServerFile* file);

  CProtocolTestServer& m_server;
  std::atomic<int> m_socket;
  std::mutex m_sendLock;
  std::thread m_thread;
  std::vector<SServerFile> m_files;
  std::mutex m_filesLock;
  std::vector<Bytes> m_held;  // reversed answers waiting
  bool m_reversed = false;    // the batch went out
};

// Common answers: the message bytes (n and n bytes) then the status.
Bytes CommonAnswer(uint32_t status, const Bytes& message = {});
// Status 11 with one parameter: kind byte 1 and the serialised error.
Bytes ErrorAnswer(const SWireError& error, bool withPosition);

}  // namespace protocoltest
