// The end of a run closes the debugger link while the project is still
// there: threads parked in the link run on into a live project.
#include <gtest/gtest.h>

#include "tests/platform/files/TemporaryDeviceRoot.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

// The close hook is a plain function without a context argument, so the test hands it the machine
// and collects what it saw through these globals.
CVM* gpVm = nullptr;
int gCloses = 0;
bool gProjectAtClose = false;

// Looks at the project at the very moment of the call; after the run it would be too late to tell
// which went first.
void RecordClose() noexcept {
  ++gCloses;
  gProjectAtClose = gpVm && gpVm->Run().project;
}

using DebuggerCloseTest = TemporaryDeviceRoot;

TEST_F(DebuggerCloseTest, TheLinkClosesBeforeTheProjectGoes) {
  std::string error;
  const fixture::Bytes bytes =
      fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}}, &error);
  ASSERT_TRUE(fixture::WriteFileBytes(Host("App.kvl"), bytes)) << error;
  // The starter is shared state outside the machine, so the whole structure is saved and put back
  // after the run.
  const SDebuggerStarter installed = DebuggerStarter();
  DebuggerStarter().Close = RecordClose;
  CVM vm(nullptr);
  gpVm = &vm;
  vm.nRunModes[0] = kRunNoUserInterface;
  ASSERT_TRUE(vm.bAddContainer(u"\\App.kvl", 0));
  ICommandLine* line = new CCommandLineText(u"");
  uint32_t result = 0;
  EXPECT_TRUE(vm.bRunApplication(u"\\Demo", line, &result));
  line->Release();
  DebuggerStarter() = installed;
  gpVm = nullptr;
  // The 30 pushed by the application's code proves that it ran, so the close belongs to a real
  // run.
  EXPECT_EQ(result, 30u);
  EXPECT_EQ(gCloses, 1);
  EXPECT_TRUE(gProjectAtClose);
  EXPECT_FALSE(vm.Run().project) << "the project goes after the link";
}

}  // namespace
