#pragma once
// Plays the development environment on a loopback socket: it leaves the
// socket parameters in the shared-memory block, accepts the machine's
// connection and exchanges framed messages with it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "platform/SharedMemory.h"
#include "platform/TcpSockets.h"
#include "vm/native/debugger/ChannelOpen.h"
#include "vm/native/debugger/DebugMessages.h"
#include "vm/native/debugger/DebugRecords.h"
#include "vm/native/debugger/MessageFrame.h"

namespace debugtest {

struct SStopReport {
  debuglink::SDebugCodeLocation location;
  uint32_t stopCode = 0;
};

class CFakeEnvironment {
 public:
  explicit CFakeEnvironment(const std::u16string& baseName) : m_baseName(baseName) {
    m_listener = platform::ListenOnLoopback(0, &m_port);
    EXPECT_NE(m_listener, platform::kNoSocket);
  }
  ~CFakeEnvironment() {
    platform::CloseSocket(m_peer);
    platform::CloseSocket(m_listener);
    if (m_memory) platform::CloseObject(m_memory);
  }

  uint16_t nPort() const { return m_port; }
  platform::SocketHandle nPeer() const { return m_peer; }

  // Leaves the text in the block "<base>_MEM".
  void Publish(const std::u16string& text) {
    m_memory = platform::CreateSharedMemory(m_baseName + u"_MEM", 4096);
    ASSERT_NE(m_memory, 0u);
    auto* view = static_cast<uint8_t*>(platform::MapSharedMemory(m_memory, true));
    ASSERT_NE(view, nullptr);
    std::memset(view, 0, 4096);
    std::memcpy(view, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    platform::UnmapSharedMemory(view);
  }
  void PublishLoopback() { Publish(u"DBGSOC:127.0.0.1," + Digits(m_port) + u",A,B"); }

  bool bAccept() {
    m_peer = platform::AcceptConnection(m_listener, 5000);
    if (m_peer == platform::kNoSocket) return false;
    timeval timeout{10, 0};  // a test that goes wrong fails instead of hanging
    setsockopt(m_peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return true;
  }

  bool bSend(uint32_t number, CBinaryStream* body = nullptr) {
    const uint8_t* bytes = nullptr;
    uint32_t n = 0;
    if (body && !debuglink::bEncodeBody(*body, &bytes, &n)) return false;
    return bSendRaw(number, n, bytes, n);
  }
  // A header that says `length` followed by n bytes.
  bool bSendRaw(uint32_t number, uint32_t length, const uint8_t* bytes, uint32_t n) {
    std::vector<uint8_t> frame(debuglink::kHeaderSize + n);
    debuglink::WriteFrameHeader(frame.data(), number, length);
    if (n) std::memcpy(frame.data() + debuglink::kHeaderSize, bytes, n);
    return platform::bSendAll(m_peer, frame.data(), uint32_t(frame.size()));
  }
  // The next message; false when the machine closed or sent garbage.
  bool bReceive(uint32_t* number, CBinaryStream& body) {
    uint8_t header[debuglink::kHeaderSize];
    if (!platform::bReceiveAll(m_peer, header, sizeof header)) return false;
    debuglink::SFrameHeader frame;
    if (debuglink::nCheckFrameHeader(header, &frame) < 0) return false;
    std::vector<uint8_t> bytes(frame.length);
    if (frame.length && !platform::bReceiveAll(m_peer, bytes.data(), frame.length)) return false;
    *number = frame.number;
    return debuglink::bTakeReceivedBody(bytes.data(), frame.length, body);
  }
  // The next message must be `expected`.
  void Expect(uint32_t expected, CBinaryStream& body) {
    uint32_t number = 0xFFFF;
    ASSERT_TRUE(bReceive(&number, body)) << "waiting for " << expected;
    ASSERT_EQ(number, expected);
  }
  // Without a run-time compiler (no machine runs here) every stop report
  // comes after a notice without a body, which the debugger answers.
  void ExpectNoCompilerNotice() {
    CBinaryStream body;
    Expect(debuglink::kMsgNoCompiler, body);
    EXPECT_EQ(body.nSize(), 0u);
    bSend(debuglink::kMsgNoCompiler);
  }
  // Reads the stop report and goes through the focus handshake; `reported`
  // runs before the report is answered.
  SStopReport ExpectStop(const std::function<void()>& reported = {}) {
    ExpectNoCompilerNotice();
    return ExpectStopReport(reported);
  }
  // The same where the machine has its run-time compiler: no notice.
  SStopReport ExpectStopReport(const std::function<void()>& reported = {}) {
    using namespace debuglink;
    SStopReport report;
    CBinaryStream body;
    Expect(kMsgStop, body);
    EXPECT_EQ(body.ReadInt32(), 1u);
    EXPECT_TRUE(ReadCodeLocation(body, &report.location));
    body.ReadInt64();
    report.stopCode = body.ReadInt32();
    if (reported) reported();
    CBinaryStream focus;
    focus.WriteInt32(0);
    WriteCodeLocation(focus, report.location);
    focus.WriteInt64(0);
    focus.WriteInt32(0);
    focus.WriteInt32(0);
    WriteText(focus, u"");
    bSend(kMsgStop, &focus);
    Expect(kMsgStop, body);
    EXPECT_EQ(body.nSize(), 0u);
    return report;
  }
  // Lets the stopped thread go on in the given mode (no location).
  void Resume(int32_t mode, const debuglink::SDebugCodeLocation& location = {}) {
    CBinaryStream request;
    request.WriteInt32(0);
    request.WriteInt32(uint32_t(mode));
    request.WriteInt32(0);
    debuglink::WriteCodeLocation(request, location);
    bSend(debuglink::kMsgResume, &request);
  }

  // Whether the machine closed the connection (after its goodbye, if any).
  bool bClosedByMachine() {
    CBinaryStream body;
    uint32_t number = 0;
    while (bReceive(&number, body))
      if (number != 47) return false;
    return true;
  }

  static std::u16string Digits(uint32_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
  }

 private:
  std::u16string m_baseName;
  uint16_t m_port = 0;
  platform::SocketHandle m_listener = platform::kNoSocket;
  platform::SocketHandle m_peer = platform::kNoSocket;
  platform::ObjectHandle m_memory = 0;
};

}  // namespace debugtest
