// What a failing server does to the connection: a drop in mid-frame fails
// every pending request and every later one, and the next open makes a
// new connection; damaged frames end the connection with 73253; frames
// that arrive a byte at a time change nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "database/clientserver/messages/MessageBuffer.h"
#include "tests/database/clientserver/ClientServerFixture.h"

namespace cstest {
namespace {

using protocoltest::Fault;
using protocoltest::SAnswerFault;
using protocoltest::SServerOptions;

// Request 1164 on the entry: a text and a message, the common answer.
int8_t SendText(CServerFile* entry, const char16_t* text = u"hello") {
  CMessageBuffer msg;
  return entry->pConnection()->nSendContextText(entry, 1, text, msg);
}

TEST_F(ClientServerTest, ADropInMidFrameFailsPendingAndLaterRequests) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  CServerConnection* first = entry->pConnection();
  // Three requests wait; the answer to the third is cut after 21 bytes.
  server.On(1164, [&](protocoltest::CSession&, const protocoltest::SRequest& request, protocoltest::Bytes& answer) {
    protocoltest::CReader reader(request.payload);
    reader.U32();
    if (reader.Text() == "early") return false;  // the first two stay unanswered
    answer = protocoltest::CommonAnswer(1);
    return true;
  });
  std::vector<std::thread> waiting;
  std::atomic<int> lost{0};
  for (int i = 0; i < 2; ++i)
    waiting.emplace_back([&] {
      const int32_t code = Raised([&] { SendText(entry, u"early"); }).code;
      if (code == 73203) ++lost;
      else ADD_FAILURE() << code;
    });
  ASSERT_TRUE(server.bWaitFor([&] { return server.Requests().size() >= 5; }));
  server.AddFault(SAnswerFault{1164, Fault::kDropAfter, 21});
  const SRaised raised = Raised([&] { SendText(entry, u"last"); });
  for (auto& thread : waiting) thread.join();
  EXPECT_TRUE(raised.code == 73203 || raised.code == 73252) << raised.code;
  EXPECT_EQ(lost, 2) << "every pending request fails with 73203";
  EXPECT_NE(Raised([&] { SendText(entry); }).code, 0) << "a later request fails at once";
  EXPECT_TRUE(first->bIsBroken());
  EXPECT_FALSE(first->bIsListed()) << "the connection left the table";
  CServerFile* again = pOpenEntry(server.Address());
  EXPECT_NE(again->pConnection(), first) << "the next open makes a new connection";
  EXPECT_EQ(SendText(again), 1);
}

TEST_F(ClientServerTest, FramesThatArriveAByteAtATimeChangeNothing) {
  SServerOptions options;
  options.oneByteAtATime = true;
  auto& server = StartServer(options);
  CServerFile* entry = pOpenEntry(server.Address(), "Cipher=RC5;Compression=Yes");
  EXPECT_EQ(entry->pConnection()->ServerName(), u"test server");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendText(entry), 1);
}

TEST_F(ClientServerTest, DamagedFramesEndTheConnectionWith73253) {
  struct SCase {
    Fault fault;
    uint32_t value;
    bool dropped;
    const char* line;
  } const cases[] = {
      {Fault::kBadHeaderCheck, 0, true, "IEKVND=97.30"},
      {Fault::kBadPayloadCheck, 0, true, "IEKVND=97.33"},
      {Fault::kWrongCode, 500, false, "IEKVND=97.31"},
      {Fault::kEndOfFrames, 0, false, "IEKVND=97.34"},
      {Fault::kOversizedLength, 0, true, "IEKVND=97.32"},
  };
  for (const SCase& c : cases) {
    auto& server = StartServer();
    CServerFile* entry = pOpenEntry(server.Address());
    server.AddFault(SAnswerFault{1164, c.fault, c.value});
    const SRaised raised = Raised([&] { SendText(entry); });
    EXPECT_EQ(raised.code, 73253) << c.line;
    EXPECT_NE(raised.all.find(c.line), std::string::npos) << raised.all;
    EXPECT_NE(raised.all.find(server.Address()), std::string::npos) << c.line;
    EXPECT_EQ(Raised([&] { SendText(entry); }).code, 73253) << c.line << ": later requests fail with it";
    if (c.dropped) EXPECT_FALSE(entry->pConnection()->bIsListed()) << c.line;
  }
}

TEST_F(ClientServerTest, AServerErrorIsRaisedWithItsServer) {
  auto& server = StartServer();
  CServerFile* entry = pOpenEntry(server.Address());
  server.AddFault(SAnswerFault{1164, Fault::kServerError, 70022});
  CMessageBuffer msg;
  ASSERT_EQ(entry->pConnection()->nSendContextText(entry, 1, u"x", msg), 11);
  const SRaised raised = Raised([&] { msg.ThrowServerError(entry->pConnection(), entry->pszName(), 0); });
  EXPECT_EQ(raised.code, 70022);
  EXPECT_EQ(raised.function, server.Address());
  EXPECT_NE(raised.all.find("refused by the test server"), std::string::npos);
  EXPECT_EQ(SendText(entry), 1) << "the connection goes on";
}

TEST_F(ClientServerTest, SlowAnswersAreWaitedFor) {
  SServerOptions options;
  options.answerDelayMs = 300;
  auto& server = StartServer(options);
  CServerFile* entry = pOpenEntry(server.Address());
  EXPECT_EQ(SendText(entry), 1);
}

// The receive thread holds the entry named by an answer while it reads it;
// the entry's owner, woken by that answer, gives back the last reference
// and sends the release from its own thread, whose answer the receive
// thread then reads.
TEST_F(ClientServerTest, AnEntryGivenBackRightAfterAnAnswerSendsItsRelease) {
  SServerOptions options;
  options.answerDelayMs = 20;
  auto& server = StartServer(options);
  const auto releases = [&] {
    size_t count = 0;
    for (const protocoltest::SRequest& request : server.Requests()) count += request.code == 18;
    return count;
  };
  for (int round = 0; round < 20; ++round) {
    CServerFile* entry = pOpenEntry(server.Address());
    files_.pop_back();
    EXPECT_EQ(SendText(entry), 1);
    const size_t before = releases();
    entry->Release();
    EXPECT_EQ(releases(), before + 1) << "round " << round;
  }
}

}  // namespace
}  // namespace cstest
