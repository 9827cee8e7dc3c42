// The editor exchanges of a debugged run: the test plays the development
// environment and answers them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/native/debugger/FakeEnvironment.h"
#include "vm/native/debugger/DebugLink.h"
#include "vm/native/debugger/DebugMessages.h"
#include "vm/native/debugger/DebugRecords.h"

namespace {

using namespace debuglink;

// Each test starts with a link that has finished its opening exchange with the fake environment,
// so the next message on the socket is the one the test provokes.
class EditorExchangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id and the counter keep the shared-memory name apart between test processes and
    // between tests of one process.
    name = u"KV_TEST_DBG_EDITOR_" + debugtest::CFakeEnvironment::Digits(uint32_t(getpid())) + u"_" +
           debugtest::CFakeEnvironment::Digits(uint32_t(++counter));
    environment = std::make_unique<debugtest::CFakeEnvironment>(name);
    environment->PublishLoopback();
    int32_t started = -1;
    // nStart runs on its own thread because this thread has to accept the connection and answer
    // the hello meanwhile.
    std::thread start([&] {
      SDebugLinkParams params;
      params.baseName = name;
      started = link.nStart(params);
    });
    CBinaryStream body;
    const bool accepted = environment->bAccept();
    if (accepted) environment->Expect(kMsgHello, body);
    if (accepted) environment->bSend(kMsgFirstContact);
    // The join comes before the assertion: leaving the scope with a thread still joinable would
    // end the process.
    start.join();
    ASSERT_EQ(started, kStartDebugged);
  }
  void TearDown() override { link.Stop(); }

  std::u16string name;
  std::unique_ptr<debugtest::CFakeEnvironment> environment;
  CDebugLink link{1};
};

TEST_F(EditorExchangesTest, TheEditorIsAskedToStepAside) {
  bool minimised = false;
  std::thread application([&] { minimised = link.bMinimiseEditeur(); });
  CBinaryStream body;
  environment->Expect(kMsgMinimiseEditor, body);
  EXPECT_EQ(body.ReadInt32(), 1u);
  EXPECT_EQ(body.ReadInt64(), 0u);
  EXPECT_EQ(body.ReadInt32(), 0u);
  environment->bSend(kMsgMinimiseEditor);
  application.join();
  EXPECT_TRUE(minimised);
}

// An answer of kind 2 to a request of kind 2 succeeds and kind 3 fails, yet the window handle is
// stored in both cases.
TEST_F(EditorExchangesTest, AWindowIsExchangedWhenThePeerAnswersTheSameKind) {
  struct SCase {
    int32_t answeredKind;
    bool same;
  };
  for (const SCase& c : {SCase{2, true}, SCase{3, false}}) {
    SCOPED_TRACE(c.answeredKind);
    // Starts as the opposite of the expected result, so the call has to deliver it.
    bool exchanged = !c.same;
    uint64_t window = 7;
    std::thread application([&] { exchanged = link.bExchangeWindow(2, u"Main", &window); });
    CBinaryStream request;
    environment->Expect(kMsgExchangeWindow, request);
    // The stream has no field names, so the reads must follow the order written; the answer below
    // uses the same layout.
    EXPECT_EQ(request.ReadInt32(), 1u);
    EXPECT_EQ(request.ReadInt32(), 2u);
    EXPECT_EQ(request.ReadInt32(), 0u);
    std::u16string text;
    EXPECT_TRUE(bReadText(request, &text));
    EXPECT_EQ(text, u"Main");
    EXPECT_EQ(request.ReadInt64(), 0u);
    CBinaryStream answer;
    answer.WriteInt32(1);
    answer.WriteInt32(uint32_t(c.answeredKind));
    answer.WriteInt32(0);
    WriteText(answer, u"Main");
    answer.WriteInt64(0x1234);
    environment->bSend(kMsgExchangeWindow, &answer);
    application.join();
    EXPECT_EQ(exchanged, c.same);
    EXPECT_EQ(window, 0x1234u);
  }
}

// Without a peer, minimising counts as done, while a window exchange fails and sets the handle
// from 7 to 0.
TEST(EditorExchangesWithoutPeer, AnInactiveLinkHasNothingToAsk) {
  CDebugLink link{1};
  uint64_t window = 7;
  EXPECT_TRUE(link.bMinimiseEditeur());
  EXPECT_FALSE(link.bExchangeWindow(1, u"", &window));
  EXPECT_EQ(window, 0u);
}

}  // namespace
