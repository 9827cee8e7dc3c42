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
#include "common/security/StreamCipher.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "tests/vm/startup/log/RecordFiles.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/code/project/Project.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/RecordPassPhrase.h"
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
  // The application that returns 30 once its code ran.
  static fixture::ApplicationSpec Demo(const std::string& code = "") {
    return {u"Demo", u"", {{0x30000, code + "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}};
  }
  // Writes the application, \App\App.kvl.
  void WriteDemo(const fixture::ApplicationSpec& spec = Demo()) {
    std::string error;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << error;
  }
  // Runs the application, named \App\Demo, on the machine the library
  // publishes (the built-in functions find it there).
  void RunDemo(const fixture::ApplicationSpec& spec = Demo()) {
    WriteDemo(spec);
    CVM vm(nullptr);
    vm.nRunModes[0] = kRunNoUserInterface;
    vm.Run().programPath = u"\\App\\Demo.exe";
    ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
    ICommandLine* line = new CCommandLineText(u"");
    uint32_t result = 0;
    const uint32_t before = nNextProjectSerial();
    CVM::Publish(&vm);
    EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
    CVM::Publish(nullptr);
    line->Release();
    EXPECT_EQ(result, 30u);
    // The run's project is gone with its run: it was the one project made
    // between the two probes.
    serial_ = before;
    EXPECT_EQ(nNextProjectSerial(), before + 2) << "the run made one project";
  }
  // The serial number the next project of the process gets: that of a
  // probe project made for it, plus one.
  static uint32_t nNextProjectSerial() {
    SProjectEnvironment environment;
    return CProject(environment, nullptr).nSerial() + 1;
  }
  // The records' rest is enciphered with the pass phrase of the project:
  // the fixture's container identity is all zeros, the project code is the
  // project's serial number.
  static void DeriveRecordKey(CStreamCipher& cipher, uint32_t code) {
    cipher.DeriveOwnKey(RecordPassPhrase(kZeroIdentity, code, u"Demo").c_str());
  }
  static constexpr const char16_t* kZeroIdentity = u"00000000000000000000000000000000";
  std::vector<std::filesystem::path> FilesWithExtension(const std::string& extension) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      if (entry.path().extension() == extension) found.push_back(entry.path());
    return found;
  }
  static std::vector<Bytes> Records(const std::filesystem::path& file) { return RecordsOfFile(file); }

  std::filesystem::path root_;
  uint32_t serial_ = 0;  // the serial number of the last run's project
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

// The start record names the running project by its serial number: as its
// code, in its key text and, as two hexadecimal digits, in the pass phrase
// that enciphers it; each project of the process has its own.
TEST_F(LogStartTest, TheStartRecordCarriesTheCodeOfTheRunningProject) {
  WriteText("App/Demo.kx", "[LOG]\r\nACTIF=1\r\nFICHIER=[%RepExe%]run\r\n");
  std::vector<uint32_t> serials;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunDemo();
    serials.push_back(serial_);
    std::vector<Bytes> records = Records(root_ / "App" / "run.klog");
    std::filesystem::remove(root_ / "App" / "run.klog");
    ASSERT_EQ(records.size(), 3u);
    Bytes start = records[0];
    const size_t code = kStartRecordClearBytes + (2 + 13) + 2 + (2 + 4);
    ASSERT_EQ(start.size(), code + 2 + 32 + 24);
    // A pass phrase with other code digits does not give the record back.
    for (uint32_t other : {serial_ + 1, serial_ + 0x10}) {
      Bytes wrong = start;
      CStreamCipher cipher;
      DeriveRecordKey(cipher, other);
      cipher.Decipher(wrong.data() + kStartRecordClearBytes, uint32_t(wrong.size() - kStartRecordClearBytes), nullptr);
      EXPECT_EQ(std::string(wrong.begin(), wrong.end()).find("Demo.exe"), std::string::npos) << other;
    }
    CStreamCipher cipher;
    DeriveRecordKey(cipher, serial_);
    cipher.Decipher(start.data() + kStartRecordClearBytes, uint32_t(start.size() - kStartRecordClearBytes), nullptr);
    EXPECT_NE(std::string(start.begin(), start.end()).find("Demo.exe"), std::string::npos);
    EXPECT_EQ(start[code] | start[code + 1] << 8, int(serial_ & 0xFFFF));
    const std::u16string key = RecordKeyText(kZeroIdentity, serial_, u"Demo");
    EXPECT_EQ(std::u16string(start.begin() + code + 2, start.begin() + code + 2 + 32), key);
  }
  EXPECT_NE(serials[0], serials[1]) << "the second run's project has its own serial";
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

// The program's traces in the audit of a run: their position names the
// element the description has for the running code (the project's own code
// here), described once before the first of them; without such an element
// the position names none and nothing is described.
TEST_F(LogStartTest, TheAuditsTracesNameTheElementOfTheRunningCode) {
  const std::string trace =
      "OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"here\" d:0\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 228 0 0 0\n";
  struct SCase {
    const char* why;
    uint64_t described;  // the identifier of the description's element
    bool named;
  } const cases[] = {
      {"the running code's element", fixture::kProjectCodeObject, true},
      {"no element of the running code", fixture::kProjectCodeObject + 1, false},
  };
  const auto U32 = [](const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.why);
    WriteText("App/Demo.kx", "[AUDIT]\r\nACTIF=1\r\nFICHIER=[%RepExe%]run\r\n");
    fixture::ApplicationSpec spec = Demo(trace + trace);
    fixture::DescriptionElementSpec element;
    element.name = u"Demo";
    element.path = u"C:\\Src\\Demo.kwp";
    element.kind = 4097;
    element.wordA = 6;
    element.identifier = c.described;
    spec.elements = {element};
    RunDemo(spec);
    CStreamCipher cipher;
    DeriveRecordKey(cipher, serial_);
    std::vector<Bytes> found;  // the descriptions and the traces, deciphered
    for (Bytes record : Records(root_ / "App" / "run.kaudit")) {
      const size_t clear = record[0] == 15 ? 4 : record[0] == 13 ? 6 : 0;
      if (clear == 0) continue;
      cipher.Decipher(record.data() + clear, uint32_t(record.size() - clear), nullptr);
      found.push_back(record);
    }
    std::filesystem::remove(root_ / "App" / "run.kaudit");
    ASSERT_EQ(found.size(), c.named ? 3u : 2u) << "the element described once, then the two traces";
    if (c.named) {
      Bytes description{15, 2, uint8_t(serial_), uint8_t(serial_ >> 8), 0x01, 0x70, 0, 0, 0, 0, 0, 0, 0x01, 0x10, 0, 0, 4, 0, 'D', 'e', 'm', 'o', 15, 0};
      for (char ch : std::string("C:\\Src\\Demo.kwp")) description.push_back(uint8_t(ch));
      description.insert(description.end(), {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      EXPECT_EQ(found[0], description)
          << "the project's code as library number, identifier pair, kind, name, path, word A, no library words";
    }
    for (size_t i = c.named ? 1 : 0; i < found.size(); ++i) {
      const Bytes& r = found[i];
      ASSERT_GE(r.size(), 23u + 28u);
      const Bytes head{13, 4, uint8_t(serial_), uint8_t(serial_ >> 8), 1, 0, 1};
      EXPECT_EQ(Bytes(r.begin(), r.begin() + 7), head) << "a trace of the main thread by the project's code";
      EXPECT_EQ(U32(r, 23), 28u) << "the position block";
      const std::vector<uint32_t> element{U32(r, 35), U32(r, 39), U32(r, 43)};
      EXPECT_EQ(element, c.named ? (std::vector<uint32_t>{0x7001, 0, 4097}) : std::vector<uint32_t>(3, 0xFFFFFFFFu));
    }
  }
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
