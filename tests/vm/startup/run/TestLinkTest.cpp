/*
 * Drives the machine's test link from both ends: the tests write a request into named shared
 * memory as a test runner would, then let a CVM open it and check what it took over. Two table
 * tests call the text parser and the folder check directly, without shared memory. The others use
 * a fixture whose program name ties the two sides together, since the machine and the tests each
 * build the memory names from it. A request must be in place before bOpenTestLink runs, and its
 * launch block is shared before it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/SharedMemory.h"
#include "tests/vm/startup/run/TestLinkRequest.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/TestLink.h"

namespace {

using testlink::Area;
using testlink::Bytes;
using testlink::Wide;

// The outputs count in refused rows too: the debugger name is filled in although "_DBG:dbg,12,BLK"
// is refused, and "XY:BLK" still yields its block.
TEST(LinkRequest, Forms) {
  const struct {
    const char16_t* text;
    int32_t answer;
    const char16_t* block;
    const char16_t* debugger;
    int32_t number;
  } cases[] = {
      {u":BLK", kLinkPlain, u"BLK", u"", -1},
      {u":", kLinkPlain, u"", u"", -1},
      {u"_DBG:dbg,12:BLK", kLinkDebugger, u"BLK", u"dbg", 12},
      {u"_DBG:dbg,12,BLK", kLinkRefused, u"", u"dbg", -1},
      {u"_DBG:dbg,12", kLinkRefused, u"", u"dbg", -1},
      {u"_DBG:dbg", kLinkRefused, u"", u"", -1},
      {u"_DBG:dbg,1x:BLK", kLinkRefused, u"", u"dbg", -1},
      {u"BLK", kLinkRefused, u"", u"", -1},
      {u"", kLinkRefused, u"", u"", -1},
      {u"XY:BLK", kLinkRefused, u"BLK", u"", -1},
  };
  for (const auto& c : cases) {
    std::u16string block, debugger;
    // Starts at the value the table expects when no number is accepted, so -1 after the call means
    // that the parser stored no other number.
    int32_t number = -1;
    // The label is the length of the text, which narrows the row down: 4 is ":BLK", while 15 fits
    // three of the "_DBG" rows.
    EXPECT_EQ(ParseLinkRequest(c.text, &block, &debugger, &number), c.answer) << std::u16string(c.text).size();
    EXPECT_EQ(block, c.block);
    EXPECT_EQ(debugger, c.debugger);
    EXPECT_EQ(number, c.number);
  }
}

// A shared prefix is not enough: "\FrameworkX" begins with "\Framework" but no separator follows,
// and ".." steps can lead out again. Case and a closing separator make no difference, and an empty
// path on either side is refused.
TEST(LinkRequest, FoldersInsideTheFrameworkOnly) {
  const struct {
    const char16_t* folder;
    const char16_t* framework;
    bool inside;
  } cases[] = {
      {u"\\Framework\\Tests", u"\\Framework", true},
      {u"\\Framework", u"\\Framework", true},
      {u"\\framework\\tests\\", u"\\Framework\\", true},
      {u"\\Framework\\..\\Evil", u"\\Framework", false},
      {u"\\Framework\\Tests\\..\\..\\Evil", u"\\Framework", false},
      {u"\\FrameworkX", u"\\Framework", false},
      {u"\\Other", u"\\Framework", false},
      {u"", u"\\Framework", false},
      {u"\\Framework\\Tests", u"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bFolderInsideFramework(c.folder, c.framework), c.inside) << std::u16string(c.folder).size();
}

class TestLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from meeting in the same named
    // memory.
    program_ = u"App" + Text(std::to_string(::getpid()));
    vm_.Run().programName = program_;
    vm_.Run().dllFolder = u"\\Framework";
  }
  void TearDown() override {
    for (platform::ObjectHandle handle : handles_) platform::CloseObject(handle);
    for (uint8_t* view : views_) platform::UnmapSharedMemory(view);
  }
  // Widens byte by byte, which is right for ASCII text such as the digits used here.
  static std::u16string Text(const std::string& text) { return std::u16string(text.begin(), text.end()); }
  // The handle and the view are kept for TearDown; the returned view lets a test see what the
  // machine writes into the memory.
  uint8_t* Share(const std::u16string& name, const Bytes& bytes) {
    platform::ObjectHandle handle = platform::CreateSharedMemory(name, uint32_t(bytes.size()));
    EXPECT_NE(handle, 0u);
    handles_.push_back(handle);
    auto* view = static_cast<uint8_t*>(platform::MapSharedMemory(handle, true));
    std::memcpy(view, bytes.data(), bytes.size());
    views_.push_back(view);
    return view;
  }
  // App12 gives KV_EXTERN_DBG_APP12_MEM.
  std::u16string RequestName() { return testlink::RequestName(program_); }
  // A request for the launch block holding the options text.
  uint8_t* Request(const std::u16string& request, const std::u16string& options) {
    // With program App12 and request "AUTOM:", the block is BLKApp12 and the shared request text
    // is "AUTOM:BLKApp12".
    const std::u16string block = u"BLK" + program_;
    Share(block, testlink::Area({{8, testlink::Wide(options)}}));
    return Share(RequestName(), testlink::Wide(request + block));
  }

  CVM vm_{nullptr};
  std::u16string program_;
  std::vector<platform::ObjectHandle> handles_;
  std::vector<uint8_t*> views_;
};

TEST_F(TestLinkTest, TheNamesComeFromTheProgramName) {
  vm_.BuildLinkNames();
  EXPECT_EQ(vm_.Run().memoryMapping, RequestName());
  // The debugger's name is thus the same text without its "_MEM" ending.
  EXPECT_EQ(vm_.Run().debuggerMapping + u"_MEM", RequestName());
}

// Having no request is the normal case of a program run without a test runner: it succeeds and
// leaves the start flags at 0.
TEST_F(TestLinkTest, WithoutARequestTheRunGoesOn) {
  EXPECT_TRUE(vm_.bOpenTestLink());
  EXPECT_EQ(vm_.nStartFlags, 0u);
  EXPECT_EQ(vm_.Run().testOptions, nullptr);
}

TEST_F(TestLinkTest, AnAutomaticTestRequestIsReadAndConsumed) {
  uint8_t* request = Request(u"AUTOM:", u"/GO=PROC_Test /DLLTEST=\"\\Framework\\Tests\" /KVFILE=17");
  ASSERT_TRUE(vm_.bOpenTestLink());
  EXPECT_EQ(vm_.nStartFlags, uint32_t(kStartTestMode | kStartAutomaticTest));
  EXPECT_EQ(vm_.Run().firstWindow, u"PROC_Test");
  EXPECT_EQ(vm_.Run().firstWindowMode, uint32_t(kOpenAutomaticTest));
  ASSERT_NE(vm_.Run().testOptions, nullptr);
  EXPECT_EQ(vm_.Run().testOptions->Text(ETestText::kDllTest), u"\\Framework\\Tests");
  EXPECT_EQ(vm_.Run().testOptions->nNumber(ETestNumber::kKvFile), 17);
  EXPECT_EQ(vm_.Run().testMappingName, u"BLK" + program_);
  // The text began with 'A', so a first byte of 0 shows that the machine wrote to the shared
  // memory itself.
  EXPECT_EQ(request[0], 0) << "the request is consumed";
  // Cleared so that a flag seen after the second call could come only from that call.
  vm_.nStartFlags = 0;
  EXPECT_TRUE(vm_.bOpenTestLink());
  EXPECT_EQ(vm_.nStartFlags, 0u) << "a consumed request asks for nothing";
}

// The /GO option is present in the block, yet the first window stays empty and the automatic flag
// stays off.
TEST_F(TestLinkTest, AScenarioInTheDebuggerFormIsATestWithoutItsFirstWindow) {
  Request(u"SCENARIO_DBG:dbg,12:", u"/GO=PROC_Test");
  ASSERT_TRUE(vm_.bOpenTestLink());
  EXPECT_EQ(vm_.nStartFlags, uint32_t(kStartTestMode));
  EXPECT_TRUE(vm_.Run().firstWindow.empty());
}

TEST_F(TestLinkTest, ATestRunnerFolderOutsideTheFrameworkStopsTheRun) {
  for (const char16_t* folder : {u"\\Evil", u"\\Framework\\..\\Evil", u"\\FrameworkEvil"}) {
    Request(u"AUTOM:", u"/DLLTEST=" + std::u16string(folder));
    EXPECT_FALSE(vm_.bOpenTestLink());
    EXPECT_EQ(vm_.Error().nCode, uint32_t(kErrComponentNotAvailable));
    EXPECT_EQ(vm_.Run().testOptions, nullptr);
    // Each round shares the same two names, so the old handles are closed before the next round
    // creates them again. Clearing the list keeps TearDown from closing them a second time; the
    // views stay listed for it.
    for (platform::ObjectHandle handle : handles_) platform::CloseObject(handle);
    handles_.clear();
  }
}

TEST_F(TestLinkTest, ARefusedRequestOrAMissingLaunchBlockStopsTheRun) {
  Share(RequestName(), testlink::Wide(u"AUTOM_X:BLK"));
  EXPECT_FALSE(vm_.bOpenTestLink());
  for (platform::ObjectHandle handle : handles_) platform::CloseObject(handle);
  handles_.clear();
  // This request is well formed, but no memory was shared under the block name it gives.
  Share(RequestName(), testlink::Wide(u"AUTOM:NOBLOCK" + program_));
  EXPECT_FALSE(vm_.bOpenTestLink());
}

}  // namespace
