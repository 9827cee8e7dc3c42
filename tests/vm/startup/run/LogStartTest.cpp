// The log and the audit of a run: started by the program settings, opened
// by the start record and the thread records, and the questions an audit
// template starting with "?" asks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "tests/vm/startup/log/RecordFiles.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/Recorder.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/LogRecords.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/ProcessLocks.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The message boxes shown, answered in turn from a list.
struct SBoxes {
  std::deque<int32_t> answers;
  std::vector<std::u16string> texts;
  static int32_t Show(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t flags) {
    auto* boxes = static_cast<SBoxes*>(context);
    boxes->texts.emplace_back(text);
    if (boxes->answers.empty()) return platform::DefaultMessageBoxAnswer(flags);
    const int32_t answer = boxes->answers.front();
    boxes->answers.pop_front();
    return answer;
  }
};

class LogStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kp-logstart-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
    platform::SetDeviceRoot(root_.string());
    previous_ = platform::InstallMessageBoxHook({SBoxes::Show, &boxes_});
  }
  void TearDown() override {
    platform::InstallMessageBoxHook(previous_);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  void WriteText(const std::string& relative, const std::string& text) {
    std::ofstream((root_ / relative).string(), std::ios::binary) << text;
  }
  // Writes the application that returns 30, \App\App.kvl.
  void WriteDemo() {
    std::string error;
    const fixture::Bytes bytes =
        fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}}, &error);
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << error;
  }
  // Runs the application that returns 30, named \App\Demo.
  void RunDemo() {
    WriteDemo();
    CVM vm(nullptr);
    vm.nRunModes[0] = kRunNoUserInterface;
    vm.Run().programPath = u"\\App\\Demo.exe";
    ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
    ICommandLine* line = new CCommandLineText(u"");
    uint32_t result = 0;
    EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
    line->Release();
    EXPECT_EQ(result, 30u);
  }
  std::vector<std::filesystem::path> FilesWithExtension(const std::string& extension) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      if (entry.path().extension() == extension) found.push_back(entry.path());
    return found;
  }
  static std::vector<Bytes> Records(const std::filesystem::path& file) { return RecordsOfFile(file); }

  std::filesystem::path root_;
  SBoxes boxes_;
  platform::MessageBoxHook previous_;
};

TEST_F(LogStartTest, ARunWithTheLogOnWritesTheStartAndThreadRecordsEnciphered) {
  WriteText("App/Demo.kx", "[LOG]\r\nACTIF=1\r\nFICHIER=[%RepExe%]run\r\n");
  RunDemo();
  const std::vector<Bytes> records = Records(root_ / "App" / "run.klog");
  ASSERT_EQ(records.size(), 3u) << "start, main thread, end";
  const Bytes& start = records[0];
  ASSERT_GE(start.size(), kStartRecordClearBytes);
  EXPECT_EQ(Bytes(start.begin(), start.begin() + 6), (Bytes{1, 4, 4, 0, 1, 0}));
  // Program path, empty command line and program name, code, key text and
  // three 8-byte words.
  const size_t texts = (2 + 13) + 2 + (2 + 4);
  EXPECT_EQ(start.size(), kStartRecordClearBytes + texts + 2 + 32 + 24);
  const std::string clear(start.begin(), start.end());
  EXPECT_EQ(clear.find("Demo"), std::string::npos) << "the program name is enciphered";
  EXPECT_EQ(Bytes(records[1].begin(), records[1].begin() + 4), (Bytes{4, 2, 0, 0})) << "the main thread, no parent";
  EXPECT_EQ(records[1].size(), kThreadRecordClearBytes + 2 + 3 * 2 + 8);
  EXPECT_EQ(records[2][0], kRecordEnd);
  EXPECT_TRUE(FilesWithExtension(".kaudit").empty());
}

TEST_F(LogStartTest, ARunWithoutTheLogWritesNoFile) {
  WriteText("App/Demo.kx", "[LOG]\r\nACTIF=0\r\n[AUDIT]\r\nACTIF=0\r\n");
  RunDemo();
  EXPECT_TRUE(FilesWithExtension(".klog").empty());
  EXPECT_TRUE(FilesWithExtension(".kaudit").empty());
}

TEST_F(LogStartTest, ALogThatCannotBeOpenedStopsTheRunWithTheError) {
  WriteText("App/Demo.kx", "[LOG]\r\nACTIF=1\r\nFICHIER=\\Missing\\Folder\\run\r\n");
  CVM vm(nullptr);
  vm.Run().programPath = u"\\App\\Demo.exe";
  EXPECT_FALSE(vm.bSetPaths(u"\\App\\Demo", nullptr));
  EXPECT_TRUE(vm.Error().bIsError()) << "the error of the file";
}

TEST_F(LogStartTest, AStartedLogIsNotStartedTwice) {
  CVM vm(nullptr);
  vm.Run().programPath = u"\\App\\Demo.exe";
  ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
  ASSERT_TRUE(vm.bStartLog(u"[%ExeDir%]first", 0, &vm.Error()));
  ASSERT_TRUE(vm.bStartLog(u"[%ExeDir%]second", 0, &vm.Error()));
  EXPECT_EQ(vm.Run().recorder.pLog()->Path(), u"\\App\\first.klog");
  EXPECT_EQ(vm.Run().logFile, u"\\App\\first.klog") << "the run keeps the name of the running log";
}

// A thread start holds the thread list while the look-up of its procedure
// may take the project objects' lock: a log started meanwhile waits for the
// thread list without holding the project objects, so the start goes on.
TEST_F(LogStartTest, ALogStartedDuringAThreadStartLetsItTakeTheProjectObjects) {
  WriteDemo();
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  vm.Run().programPath = u"\\App\\Demo.exe";
  ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
  ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
  ASSERT_TRUE(vm.bCreateMainThread());
  ASSERT_TRUE(vm.bCreateProjectObjects());
  ASSERT_TRUE(vm.bLoadProject()) << vm.Error().nCode;
  std::recursive_mutex& threadList = CVM::InitLocks().sections[kLockThreadList];
  std::atomic<bool> listHeld{false}, objectsTaken{false};
  std::thread start([&] {
    const std::lock_guard held(threadList);
    listHeld = true;
    // The log's start is under way by now; the project objects stay free.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int tries = 0; tries < 2000 && !objectsTaken; ++tries) {
      if (vm.Run().projectObjectsLock.try_lock()) {
        objectsTaken = true;
        vm.Run().projectObjectsLock.unlock();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  });
  while (!listHeld) std::this_thread::yield();
  EXPECT_TRUE(vm.bStartLog(u"[%ExeDir%]run", 0, &vm.Error()));
  start.join();
  EXPECT_TRUE(objectsTaken) << "the log's start held the project objects while it waited";
  vm.Run().recorder.Close();
  const std::vector<Bytes> records = Records(root_ / "App" / "run.klog");
  ASSERT_EQ(records.size(), 3u) << "start, main thread, end";
  EXPECT_EQ(records[1][0], 4) << "the main thread's record";
  vm.Terminate();
}

// The audit template "?" asks whether to audit, then for the file: the
// message box answers in turn (yes/no, then OK/cancel on the proposed name).
TEST_F(LogStartTest, TheAskingAuditTemplateFollowsTheAnswers) {
  struct SCase {
    const char* why;
    std::deque<int32_t> answers;
    bool audits;
  } const cases[] = {
      {"declined", {platform::kMessageBoxResultNo}, false},
      {"accepted, name confirmed", {platform::kMessageBoxResultYes, platform::kMessageBoxResultOk}, true},
      {"accepted, name refused", {platform::kMessageBoxResultYes, platform::kMessageBoxResultCancel}, false},
  };
  std::u16string question;
  ASSERT_TRUE(bVmMessageText(6404, question));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.why);
    boxes_ = {c.answers, {}};
    CVM vm(nullptr);
    vm.Run().programPath = u"\\App\\Demo.exe";
    ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
    EXPECT_TRUE(vm.bStartAudit(u"?", 0, &vm.Error())) << "declining is no failure";
    EXPECT_EQ(vm.Run().recorder.pAudit() != nullptr, c.audits);
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_EQ(boxes_.texts[0], question);
    if (c.audits) {
      const std::u16string& file = vm.Run().recorder.pAudit()->Path();
      EXPECT_EQ(file.substr(0, 10), u"\\App\\Demo_") << "the default name in the data folder";
      EXPECT_EQ(file.substr(file.size() - 7), u".kaudit");
      EXPECT_EQ(boxes_.texts.size(), 3u) << "the question, the file, the information";
    }
  }
}

TEST_F(LogStartTest, AFileNameAnswerShorterThanTwoCharactersIsEmpty) {
  CVM vm(nullptr);
  struct SCase {
    std::u16string proposed;
    int32_t button;
    int32_t answer;
  } const cases[] = {
      {u"\\App\\a.kaudit", platform::kMessageBoxResultOk, kFileNameChosen},
      {u"a", platform::kMessageBoxResultOk, kFileNameEmpty},
      {u"\\App\\a.kaudit", platform::kMessageBoxResultCancel, kFileNameEmpty},
  };
  for (const SCase& c : cases) {
    boxes_ = {{c.button}, {}};
    std::u16string name = c.proposed;
    EXPECT_EQ(vm.nAskFileName(6402, 6403, name, u"kaudit"), c.answer);
    EXPECT_EQ(name, c.proposed);
  }
}

TEST(LogRecords, TheStartRecordHoldsTheRunInOrder) {
  CRecorder recorder;
  SRecordedRun run;
  run.programPath = u"P";
  run.commandLine = u"CL";
  run.programName = u"N";
  run.projectCode = 0x1234;
  run.keyText = std::u16string(32, u'A');
  run.timerFrequency = 0x0102030405060708ull;
  for (uint8_t i = 0; i < 8; ++i) run.localDateTime[i] = uint8_t(0xD0 + i);
  const Bytes record = StartRecord(recorder, run);
  const Bytes head{1, 4, 4, 0, 1, 0, 1, 0, 'P', 2, 0, 'C', 'L', 1, 0, 'N', 0x34, 0x12};
  ASSERT_EQ(record.size(), head.size() + 32 + 24);
  EXPECT_EQ(Bytes(record.begin(), record.begin() + long(head.size())), head);
  EXPECT_EQ(Bytes(record.begin() + long(head.size()), record.begin() + long(head.size()) + 32), Bytes(32, 'A'));
  const Bytes tail(record.end() - 16, record.end());
  EXPECT_EQ(tail, (Bytes{8, 7, 6, 5, 4, 3, 2, 1, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7}));
}

}  // namespace
