// The run's debugger link as the start road opens and closes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/native/debugger/FakeEnvironment.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/native/debugger/DebugLink.h"
#include "vm/native/debugger/DebugMessages.h"

namespace {

using namespace debuglink;

// Code that took the run's link just before the run closed it may still
// call it: the closed link answers as an inactive one.
TEST(RunLinkTest, ALinkTakenBeforeTheCloseAnswersAsInactive) {
  const std::u16string name = u"KV_TEST_DBG_RUN_" + debugtest::CFakeEnvironment::Digits(uint32_t(getpid()));
  debugtest::CFakeEnvironment environment(name);
  environment.PublishLoopback();
  int32_t started = -1;
  std::thread open([&] {
    CXError error;
    started = DebuggerStarter().nOpen(name.c_str(), nullptr, &error);
  });
  CBinaryStream body;
  ASSERT_TRUE(environment.bAccept());
  environment.Expect(kMsgHello, body);
  environment.bSend(kMsgFirstContact);
  environment.Expect(kMsgSyncBreakpoints, body);
  environment.bSend(kMsgResume);
  open.join();
  ASSERT_EQ(started, kStartDebugged);
  CDebuggerLink* link = pRunDebuggerLink();
  ASSERT_NE(link, nullptr);

  DebuggerStarter().Close();
  EXPECT_EQ(pRunDebuggerLink(), nullptr);
  EXPECT_TRUE(environment.bClosedByMachine());
  EXPECT_FALSE(link->m_bActive);
  SThreadRecord thread;
  EXPECT_TRUE(link->bStop(&thread, kStopBreakpoint, 1, 1));
  link->ThreadEnded(&thread);
  EXPECT_TRUE(link->bMinimiseEditeur());
}

}  // namespace
