// The printer output port: how names choose channels, byte-exact streams to
// a file (in a temporary device root) and to a TCP listener on the loopback
// address, and the errors of a port that cannot be opened or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/files/PathHelpers.h"
#include "common/heapstrings/HeapString.h"
#include "common/text/Utf8.h"
#include "pcl/component/PclMessages.h"
#include "pcl/output/OutputPort.h"
#include "pcl/output/SocketStreams.h"
#include "platform/TcpSockets.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"

namespace {

// Follows a port name from its classification to the channel it opens and the bytes that arrive
// there. Names are first sorted into infrared, TCP or file without opening anything; then real
// ports are opened on the loopback address and in a temporary device root. Opening with an empty
// name closes the current port, and a write takes its count by pointer and leaves 0 there on
// success. Failures are checked by the text gathered in the port's error object.
struct NameCase {
  const char* name;
  PortKind kind;
  int port;
  int wait;
  int firstByte;
};

TEST(PortNames, ChooseTheirChannel) {
  const NameCase cases[] = {
      {"IRDA:", kPortInfrared, 0, 0, 0},
      {"irda:Laser", kPortInfrared, 0, 0, 0},
      {"192.168.1.20", kPortTcp, 9100, 2000, 192},
      {"192.168.1.20:515", kPortTcp, 515, 2000, 192},
      {"192.168.1.20:9100:5000", kPortTcp, 9100, 5000, 192},
      {"300.1.1.1", kPortTcp, 9100, 2000, 44},  // each byte is cut to 8 bits
      {"1.2.3.4", kPortTcp, 9100, 2000, 1},     // the shortest address: 7 characters
      {"192.168.1.20:", kPortFile, 0, 0, 0},    // a colon without a number
      {"1.2.3", kPortFile, 0, 0, 0},            // too short
      {"1234.1.1.1", kPortFile, 0, 0, 0},       // a group of four digits
      {"1.2.3.4:5:6:7", kPortFile, 0, 0, 0},    // more than port and wait
      {"1.2.3.4x", kPortFile, 0, 0, 0},
      {"out.prn", kPortFile, 0, 0, 0},
      {"IRD", kPortFile, 0, 0, 0},
  };
  for (const NameCase& c : cases) {
    const std::u16string name = Utf8ToUtf16(c.name);
    EXPECT_EQ(ClassifyPortName(name), c.kind) << c.name;
    // The zeros in the infrared and file rows are fillers and are not compared. For TCP rows, a
    // name without a port number gives 9100, and one without a wait gives 2000 ms.
    if (c.kind != kPortTcp) continue;
    const TcpAddress address = ParseTcpAddress(name);
    EXPECT_EQ(address.port, c.port) << c.name;
    EXPECT_EQ(int(address.waitMs), c.wait) << c.name;
    EXPECT_EQ(address.bytes[0], c.firstByte) << c.name;
  }
}

// The text is built in a heap string that the caller has to free, so it is copied out first. A
// null result becomes an empty string.
std::string FullText(CXError& error) {
  char16_t* text = nullptr;
  error.BuildFullText(&text, kFullTextAll);
  std::string result = text ? Utf16ToUtf8(text) : "";
  HStrFree(&text);
  return result;
}

TEST(OutputPort, ReachesATcpListenerByteForByte) {
  uint16_t port = 0;
  // Port 0 lets the system pick a free port and report it back, so the test does not depend on a
  // fixed number being unused.
  platform::SocketHandle listener = platform::ListenOnLoopback(0, &port);
  ASSERT_NE(listener, platform::kNoSocket);
  std::vector<uint8_t> stream;
  // The i / 256 term shifts the pattern by one in each block of 256 bytes, so neighbouring blocks
  // differ and a lost or repeated block shows up in the comparison.
  for (int i = 0; i < 70000; ++i) stream.push_back(uint8_t(i * 7 + i / 256));
  std::vector<uint8_t> received(stream.size() + 1);
  bool got = false;
  // The peer needs its own thread: it has to accept and drain the connection while the main thread
  // is still writing. It fills the buffer and the flag by reference, so both are read only after
  // the join.
  std::thread peer([&] {
    platform::SocketHandle connection = platform::AcceptConnection(listener, 5000);
    if (connection == platform::kNoSocket) return;
    got = platform::bReceiveAll(connection, received.data(), uint32_t(stream.size()));
    // Nothing more follows the stream.
    uint8_t extra = 0;
    // This read can fail only once the sender has closed, so it waits for the port to be closed
    // below. A byte that does arrive means too much was sent.
    if (platform::bReceiveAll(connection, &extra, 1)) got = false;
    platform::CloseSocket(connection);
  });
  {
    COutputPort output;
    const std::u16string name = u"127.0.0.1:" + Utf8ToUtf16(std::to_string(port));
    ASSERT_TRUE(output.bOpen(name.c_str())) << FullText(output.Error());
    EXPECT_EQ(output.nKind(), kPortTcp);
    uint32_t count = 65536;
    EXPECT_EQ(output.Write(stream.data(), &count), kKitOk);
    EXPECT_EQ(count, 0u);
    // The 70000 bytes go out as 65536 and then 4464, which shows that a second write continues the
    // same connection.
    count = uint32_t(stream.size() - 65536);
    EXPECT_EQ(output.Write(stream.data() + 65536, &count), kKitOk);
    EXPECT_TRUE(output.bOpen(nullptr)) << "an empty name closes the port";
  }
  peer.join();
  platform::CloseSocket(listener);
  ASSERT_TRUE(got);
  received.pop_back();
  EXPECT_EQ(received, stream);
}

// Listening and closing at once yields a port number that was free a moment ago, so the connection
// is refused.
TEST(OutputPort, AnUnreachablePrinterFailsTheOpen) {
  uint16_t port = 0;
  platform::SocketHandle listener = platform::ListenOnLoopback(0, &port);
  platform::CloseSocket(listener);  // nobody listens there now
  COutputPort output;
  const std::u16string name = u"127.0.0.1:" + Utf8ToUtf16(std::to_string(port));
  EXPECT_FALSE(output.bOpen(name.c_str()));
  const std::string text = FullText(output.Error());
  EXPECT_NE(text.find("could not be reached"), std::string::npos) << text;
  uint32_t count = 3;
  // The error is the one for a failed write, not the one for no open port, because the failed open
  // leaves its channel in place.
  EXPECT_EQ(output.Write("abc", &count), kKitError) << "the failed channel is still the port's";
  EXPECT_NE(FullText(output.Error()).find("Writing to the printer port"), std::string::npos);
}

TEST(OutputPort, TheInfraredPortFindsNoDevice) {
  COutputPort output;
  EXPECT_FALSE(output.bOpen(u"IRDA:Laser"));
  const std::string text = FullText(output.Error());
  const size_t none = text.find("No infrared printer"), open = text.find("could not be opened");
  ASSERT_NE(none, std::string::npos) << text;
  ASSERT_NE(open, std::string::npos) << text;
  EXPECT_LT(none, open) << "25300 stands in front of 25299";
}

TEST(OutputPort, AWriteWithoutAnOpenPortFails) {
  COutputPort output;
  EXPECT_TRUE(output.bOpen(u"")) << "an empty name with no port open changes nothing";
  uint32_t count = 1;
  EXPECT_EQ(output.Write("x", &count), kKitError);
  // Nothing was sent, so the count still holds the 1 byte that was asked for.
  EXPECT_EQ(count, 1u);
  EXPECT_NE(FullText(output.Error()).find("No printer port is open"), std::string::npos);
}

class OutputPortFile : public TemporaryDeviceRoot {};

TEST_F(OutputPortFile, StartsEmptyAndAppendsEveryWrite) {
  ASSERT_TRUE(std::filesystem::create_directories(Host("Program Files/App")));
  // A bare name such as out.prn is placed in this folder. The setting lives outside the port
  // object, so it is cleared at the end of the test.
  SetProgramFolder(u"\\Program Files\\App");
  {
    std::ofstream old(Host("Program Files/App/out.prn"), std::ios::binary);
    old << "old contents that must go";
  }
  const std::string first = "\x1b" "E\x1b&l0O", second = std::string("\0\xff\x1b*r1A", 6);
  // Both rounds write the same 13 bytes. The old text has 25, so writing over it without emptying
  // the file would leave a tail, and appending in the second round would give 26 bytes. The port
  // goes out of scope in each round, before the file is read.
  for (int round = 0; round < 2; ++round) {
    COutputPort output;
    ASSERT_TRUE(output.bOpen(u"out.prn")) << FullText(output.Error());
    EXPECT_EQ(Utf16ToUtf8(output.Name()), "\\Program Files\\App\\out.prn");
    uint32_t count = uint32_t(first.size());
    EXPECT_EQ(output.Write(first.data(), &count), kKitOk);
    count = uint32_t(second.size());
    EXPECT_EQ(output.Write(second.data(), &count), kKitOk);
  }
  std::ifstream file(Host("Program Files/App/out.prn"), std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, first + second) << "each open starts an empty file";
  SetProgramFolder(nullptr);
}

// The leading backslash marks a full device path, so no program folder is put in front of it.
TEST_F(OutputPortFile, ADevicePathIsUsedAsItStands) {
  COutputPort output;
  ASSERT_TRUE(output.bOpen(u"\\printed.pcl")) << FullText(output.Error());
  uint32_t count = 4;
  EXPECT_EQ(output.Write("PCL!", &count), kKitOk);
  ASSERT_TRUE(output.bOpen(nullptr));
  std::ifstream file(Host("printed.pcl"), std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "PCL!");
}

}  // namespace
