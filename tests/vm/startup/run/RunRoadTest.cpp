// The run road inside the machine object: the end request, the restart,
// the start options read from the program settings file and a run without
// user interface.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/errors/VmErrorTable.h"
#include "common/streams/MemoryStream.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/events/EventLoop.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"

extern "C" uintptr_t KS_SetParam(uint32_t code, uintptr_t value) noexcept;
extern "C" uintptr_t Execution(uint32_t code, uintptr_t argument, uintptr_t) noexcept;

namespace {

class RunRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kp-road-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  void WriteText(const std::string& relative, const std::string& text) {
    std::ofstream((root_ / relative).string(), std::ios::binary) << text;
  }

  std::filesystem::path root_;
};

TEST_F(RunRoadTest, TheFirstEndRequestKeepsItsValueAndMessageAndAnyAsksTheRestart) {
  CVM vm(nullptr);
  std::vector<uint32_t> told;
  vm.Run().endHook = [](const char16_t*, uint32_t value, void* context) {
    static_cast<std::vector<uint32_t>*>(context)->push_back(value);
  };
  vm.Run().endHookContext = &told;
  vm.EndProgram(u"bye", 5, false);
  vm.EndProgram(u"again", 7, true);
  EXPECT_TRUE(vm.bEnding);
  EXPECT_EQ(vm.nEndValue, 5u);
  EXPECT_EQ(vm.endMessage, u"bye");
  EXPECT_TRUE(vm.bRestartRequested);
  EXPECT_EQ(told, (std::vector<uint32_t>{5, 7}));
}

// Threads of the language end the program too: requests that race keep
// one end value with its own message and every one reaches the hook.
TEST_F(RunRoadTest, EndRequestsFromSeveralThreadsKeepOneValueWithItsMessage) {
  constexpr uint32_t kRequests = 8;
  // On the heap, where the thread checker watches every access.
  const auto machine = std::make_unique<CVM>(nullptr);
  CVM& vm = *machine;
  std::atomic<uint32_t> told{0};
  vm.Run().endHook = [](const char16_t*, uint32_t, void* context) {
    static_cast<std::atomic<uint32_t>*>(context)->fetch_add(1);
  };
  vm.Run().endHookContext = &told;
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (uint32_t value = 1; value <= kRequests; ++value) {
    threads.emplace_back([&vm, &go, value] {
      const std::u16string message = u"end " + std::u16string(1, char16_t(u'0' + value));
      while (!go.load()) std::this_thread::yield();
      vm.EndProgram(message.c_str(), value, value % 2 == 0);
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(vm.bEnding);
  ASSERT_GE(vm.nEndValue, 1u);
  ASSERT_LE(vm.nEndValue, kRequests);
  EXPECT_EQ(vm.endMessage, u"end " + std::u16string(1, char16_t(u'0' + vm.nEndValue)));
  EXPECT_EQ(told.load(), kRequests);
}

// The end request of another thread ends the main thread's waits only once
// it is recorded: the main thread, the moment it sees its stop, finds the
// program ending with the request's value and message.
TEST_F(RunRoadTest, TheMainThreadStoppedByAnEndRequestFindsItRecorded) {
  constexpr uint32_t kRounds = 200;
  for (uint32_t value = 1; value <= kRounds; ++value) {
    // The machine is made on the main thread, whose stop is clear.
    const auto machine = std::make_unique<CVM>(nullptr);
    const std::atomic<bool>* stop = pCallerStopRequest();
    ASSERT_NE(stop, nullptr);
    std::thread ender([&machine, value] { machine->EndProgram(u"bye", value, false); });
    while (!stop->load()) {
    }
    const bool ending = machine->bEnding;
    const uint32_t endValue = ending ? machine->nEndValue : 0;
    const std::u16string message = ending ? machine->endMessage : u"";
    ender.join();
    ASSERT_TRUE(ending) << "round " << value;
    EXPECT_EQ(endValue, value);
    EXPECT_EQ(message, u"bye");
  }
}

TEST_F(RunRoadTest, TheInterpretersEndIsTheMachinesEndRequest) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  InterpreterHooks().EndProgram(1);
  EXPECT_TRUE(vm.bEnding);
  EXPECT_TRUE(vm.bRestartRequested);
  EXPECT_TRUE(bProgramEnded());
  CVM::Publish(nullptr);
  ResetProgramEnd();
}

// Running code that ends the application hands its value and message to
// the machine's end request, without a restart.
TEST_F(RunRoadTest, TheApplicationsEndAskedByCodeIsTheMachinesEndRequest) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  CExecContext context;
  context.EndApplication(9, u"bye");
  EXPECT_TRUE(vm.bEnding);
  EXPECT_EQ(vm.nEndValue, 9u);
  EXPECT_EQ(vm.endMessage, u"bye");
  EXPECT_FALSE(vm.bRestartRequested);
  CVM::Publish(nullptr);
  ResetProgramEnd();
}

// The end request from a language thread wakes the main context's event
// loop, which waits for messages with the application's window still open.
TEST_F(RunRoadTest, AnEndRequestFromAnotherThreadEndsTheEventLoop) {
  const auto machine = std::make_unique<CVM>(nullptr);
  const platform::ui::Hwnd window = platform::ui::CreateWindow(0, u"STATIC", u"", platform::ui::WS_POPUP, 0, 0, 10, 10,
                                                               0, 0, nullptr, nullptr);
  ASSERT_NE(window, 0u);
  CExecContext context;
  std::atomic<bool> ended{false};
  // Asked until the loop ended: the first request may come before it waits.
  std::thread ender([&] {
    for (uint32_t value = 1; !ended.load(); ++value) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      machine->EndProgram(nullptr, value, false);
    }
  });
  EXPECT_EQ(nRunEventLoop(context), kEventLoopEnded);
  ended.store(true);
  ender.join();
  EXPECT_EQ(machine->nEndValue, 1u);
  EXPECT_TRUE(platform::ui::IsWindow(window));
  platform::ui::DestroyWindow(window);
  platform::ui::Message message;
  while (platform::ui::PeekMessage(&message, 0, 0, 0, platform::ui::PM_REMOVE)) {
  }
  ResetProgramEnd();
}

TEST_F(RunRoadTest, ARestartStartsOneProcessAndOnlyWithAProgram) {
  CVM vm(nullptr);
  EXPECT_FALSE(vm.bRestartProgram()) << "no restart asked";
  vm.bRestartRequested = true;
  vm.Run().programHostPath.clear();
  EXPECT_FALSE(vm.bRestartProgram()) << "no program path";
  vm.Run().programHostPath = "/bin/true";
  EXPECT_TRUE(vm.bRestartProgram());
  EXPECT_FALSE(vm.bRestartProgram()) << "the request is used up";
}

TEST_F(RunRoadTest, TheSettingsFileSwitchesTheLogAndTheAuditOn) {
  WriteText("App/Demo.kx", "[LOG]\r\nACTIF=1\r\n[AUDIT]\r\nENABLED=1\r\nFILE=[%ExeDir%]audit_[%NomExe%]\r\nOPTION=+CA+WA\r\n");
  CVM vm(nullptr);
  vm.Run().programPath = u"\\App\\Demo.exe";
  ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
  EXPECT_EQ(vm.Run().programFolder, u"\\App\\");
  EXPECT_EQ(vm.Run().programName, u"Demo");
  const std::u16string log = vm.Run().logFile;
  ASSERT_EQ(log.size(), std::u16string(u"\\App\\Demo_20261227_173000.klog").size());
  EXPECT_EQ(log.substr(0, 10), u"\\App\\Demo_");
  EXPECT_EQ(log.substr(log.size() - 5), u".klog");
  EXPECT_EQ(vm.Run().logFlags, 0x20000u) << "the default option +F";
  EXPECT_EQ(vm.Run().auditFile, u"\\App\\audit_Demo.kaudit");
  EXPECT_EQ(vm.Run().auditFlags, 0xC0000u);
}

// The program settings' managed runtime version reaches the component
// manager; an empty text or none leaves the manager's version as it was.
TEST_F(RunRoadTest, TheSettingsFileGivesTheManagerItsManagedRuntimeVersion) {
  const struct {
    const char* settings;
    int32_t version;
  } cases[] = {
      {"[DOTNET]\r\nVERSION_CLR=v4.0.30319\r\n", 4},
      {"[DOTNET]\r\nVERSION_CLR=1.1\r\n", 2},
      {"[DOTNET]\r\nVERSION_CLR=12\r\n", 12},
      {"[DOTNET]\r\nVERSION_CLR=\r\n", 7},
      {"[LOG]\r\nACTIF=0\r\n", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    WriteText("App/Demo.kx", c.settings);
    CVM vm(nullptr);
    CXError error;
    CComponentManager* manager = vm.pCreateComponentManager(kManagerForLauncher, nullptr, 0, nullptr, &error);
    ASSERT_NE(manager, nullptr) << error.nCode;
    manager->SetManagedRuntimeVersions(7, 0);
    vm.Run().programPath = u"\\App\\Demo.exe";
    ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
    EXPECT_EQ(manager->nEffectiveManagedVersion(), c.version);
    vm.Terminate();
  }
}

TEST_F(RunRoadTest, WithoutASettingsFileNothingIsSwitchedOn) {
  CVM vm(nullptr);
  vm.Run().programPath = u"\\App\\Demo.exe";
  ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
  EXPECT_TRUE(vm.Run().logFile.empty());
  EXPECT_TRUE(vm.Run().auditFile.empty());
}

TEST_F(RunRoadTest, TheStartMakesTheRunTimeSettingsBesideTheProgram) {
  WriteText("App/Demo.wx", "[LOG]\r\nACTIF=1\r\n");
  CVM vm(nullptr);
  vm.Run().programPath = u"\\App\\Demo.exe";
  ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
  const CRuntimeSettings& settings = vm.Run().runtimeSettings;
  EXPECT_EQ(settings.Path(), u"\\App\\Demo.wx");
  EXPECT_EQ(settings.BaseName(), u"Demo");
  EXPECT_TRUE(settings.bSettingsFileExists());
  EXPECT_EQ(settings.nGetInt(u"LOG", u"ACTIF", 0), 1);
  EXPECT_TRUE(vm.Run().logFile.empty()) << "the log follows the program settings file";
}

// The paths of a run forget the test mapping an earlier run named, and
// resolve a folder token at the start of the launcher's data folder into
// the copy the launcher is answered; the tokens name no folder here.
TEST_F(RunRoadTest, ThePathsResolveTheDataFoldersTokenAndForgetTheTestMapping) {
  const struct {
    const char16_t* given;
    const char16_t* copy;
  } cases[] = {
      {u"<DataDirUser>\\Data", u"\\Data"},
      {u"<repdonneescommun>\\Shared", u"\\Shared"},
      {u"\\Plain\\Data", u"\\Plain\\Data"},
      {u"\\Data\\<DataDirUser>", u"\\Data\\<DataDirUser>"},
      {u"", u"kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.given, c.given + std::char_traits<char16_t>::length(c.given)));
    CVM vm(nullptr);
    vm.Run().programPath = u"\\App\\Demo.exe";
    vm.Run().testMappingName = u"Earlier";
    vm.dataFolder = c.given;
    vm.SetDataFolderCopy(u"kept");
    ASSERT_TRUE(vm.bSetPaths(u"\\App\\Demo", nullptr));
    EXPECT_EQ(std::u16string(vm.dataFolderCopy), c.copy);
    EXPECT_EQ(vm.dataFolder, c.given) << "the launcher's text stays";
    EXPECT_TRUE(vm.Run().testMappingName.empty());
  }
}

// Without the control library the end message goes to a plain error box
// titled with the run's name, without its folder and extension.
TEST_F(RunRoadTest, TheEndMessagesBoxIsTitledWithTheRunsName) {
  const struct {
    std::u16string runName;
    const char16_t* title;
  } cases[] = {
      {u"\\App\\Demo", u"Demo"},
      {u"\\App\\Demo.kvp", u"Demo"},
      {u"Demo", u"Demo"},
      {u"\\" + std::u16string(254, u'a') + u"\\Demo", u"Demo"},  // 260 characters
      {u"\\" + std::u16string(255, u'a') + u"\\Demo", u""},
  };
  struct SShown {
    std::u16string text, caption;
    uint32_t flags = 0;
  };
  SShown shown;
  const auto record = [](void* context, uint32_t, std::u16string_view text, std::u16string_view caption,
                         uint32_t flags) -> int32_t {
    auto& box = *static_cast<SShown*>(context);
    box = {std::u16string(text), std::u16string(caption), flags};
    return platform::kMessageBoxResultOk;
  };
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({record, &shown});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runName.size());
    CVM vm(nullptr);
    vm.Run().runName = c.runName;
    vm.Run().programName = u"Launcher";
    shown = {};
    vm.ShowEndMessage(u"Goodbye");
    EXPECT_EQ(shown.text, u"Goodbye");
    EXPECT_EQ(shown.caption, c.title);
    EXPECT_EQ(shown.flags, platform::kMessageBoxIconError);
  }
  platform::InstallMessageBoxHook(previous);
}

TEST_F(RunRoadTest, ARunWithoutUserInterfaceNeedsNoControlLibrary) {
  std::string error;
  const fixture::Bytes bytes =
      fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}}, &error);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << error;
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
  ICommandLine* line = new CCommandLineText(u"");
  uint32_t result = 0;
  EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
  line->Release();
  EXPECT_EQ(result, 30u);
  EXPECT_EQ(vm.pManager(), nullptr) << "the manager ended with the run";
  EXPECT_TRUE(vm.Run().containers.empty());
  vm.Terminate();  // a second teardown does nothing
}

// The run takes the nation its description gives before the project's code
// runs: the code's own nation query answers it.
TEST_F(RunRoadTest, TheRunSpeaksTheNationOfItsDescription) {
  for (uint32_t nation : {1u, 4u}) {
    SCOPED_TRACE(nation);
    // The text nation set to the same nation answers the nation before.
    const std::string code = "OP_PUSH_EMPTY\nOP_PUSH_INT32 " + std::to_string(nation) +
                             "\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 94 0 1 0\nOP_RETURN_VALUE\n";
    fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, code}}};
    spec.defaultNation = nation;
    std::string error;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << error;
    CVM vm(nullptr);
    CVM::Publish(&vm);  // the machine the code's functions reach
    vm.nRunModes[0] = kRunNoUserInterface;
    ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
    ICommandLine* line = new CCommandLineText(u"");
    uint32_t result = 0;
    EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
    line->Release();
    CVM::Publish(nullptr);
    EXPECT_EQ(result, nation) << "the nation the code saw";
    EXPECT_EQ(vm.nNation, nation);
    EXPECT_FALSE(vm.bNationNotSet);
  }
}

// A component's request to end the project (3052) tears the run down
// (the project and what it holds of the components) before the manager
// unloads the components.
TEST_F(RunRoadTest, AComponentsEndRequestTearsTheRunDownBeforeTheComponentsGo) {
  CVM vm(nullptr);
  CVM::Publish(&vm);
  ASSERT_TRUE(vm.bCreateComponentManager(nullptr, nullptr, 0, 3));
  vm.Run().project.reset(new CRunProject);
  EXPECT_EQ(Execution(3052, 0, 2816), 1u);
  EXPECT_NE(vm.pManager(), nullptr) << "no project open: nothing ended";
  EXPECT_NE(vm.Run().project, nullptr);
  vm.bProjectOpen = true;
  EXPECT_EQ(Execution(3052, 0, 2816), 1u);
  EXPECT_EQ(vm.Run().project, nullptr) << "the teardown ran";
  EXPECT_FALSE(vm.bProjectOpen);
  EXPECT_EQ(vm.pManager(), nullptr) << "then the components went";
  CVM::Publish(nullptr);
}

// A debugger link that writes down, in order, the calls the run makes of it.
class CLinkCalls final : public CDebuggerLink {
 public:
  explicit CLinkCalls(bool listening) : listening_(listening) {}
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void AddCodeStore(CCodeStore*) noexcept override { calls.push_back("store"); }
  void ForgetCodeStore(CCodeStore*) noexcept override { calls.push_back("forget"); }
  bool bPauseListening() noexcept override {
    calls.push_back("pause");
    return std::exchange(listening_, false);
  }
  void ResumeListening() noexcept override {
    calls.push_back("resume");
    listening_ = true;
  }
  std::vector<std::string> calls;

 private:
  bool listening_;
};

// The listener is off while the project initialises, and on again after
// only when it was on before; the project's code store reaches the link
// before. The run closes its link before the project goes (the link forgets
// its stores as it stops), so the run is out of it then.
TEST_F(RunRoadTest, TheDebuggersListenerRestsWhileTheProjectInitialises) {
  std::string error;
  const fixture::Bytes bytes =
      fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}}, &error);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << error;
  struct Case {
    bool listening;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {true, {"store", "pause", "resume"}},
      {false, {"store", "pause"}},
  };
  for (const Case& c : cases) {
    CLinkCalls link(c.listening);
    SetRunDebuggerLink(&link);
    uint32_t result = 0;
    {
      CVM vm(nullptr);
      vm.nRunModes[0] = kRunNoUserInterface;
      ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
      ICommandLine* line = new CCommandLineText(u"");
      EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
      line->Release();
    }
    EXPECT_EQ(pRunDebuggerLink(), nullptr) << "closed with the run";
    SetRunDebuggerLink(nullptr);
    EXPECT_EQ(result, 30u);
    EXPECT_EQ(link.calls, c.calls) << c.listening;
  }
}

TEST_F(RunRoadTest, AFirstWindowInARunWithoutUserInterfaceIsRefused) {
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(
      {u"Demo", u"FEN_Main", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}}, &error);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes));
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
  ICommandLine* line = new CCommandLineText(u"");
  uint32_t result = 0;
  EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
  line->Release();
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(vm.Error().nCode, uint32_t(kErrComponentNotAvailable));
}

// The launcher may hand the application's container over as a stream: it
// runs as one opened by path, and the launcher keeps its reference; a
// stream that holds no container fails once, the stream left as it was.
TEST_F(RunRoadTest, AContainerHandedAsAStreamRunsAndTheLauncherKeepsItsStream) {
  std::string error;
  fixture::Bytes bytes =
      fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}}, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  fixture::Bytes damaged(bytes.begin(), bytes.begin() + 19);  // one byte short of the file header
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  CVM::Publish(&vm);
  uint32_t boxes = 0;
  const auto count = [](void* context, uint32_t, std::u16string_view, std::u16string_view, uint32_t) -> int32_t {
    ++*static_cast<uint32_t*>(context);
    return platform::kMessageBoxResultOk;
  };
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({count, &boxes});
  EXPECT_EQ(KS_SetParam(1013, 0), 0u) << "no stream";
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(vm.Error().nCode, 1029u);
  boxes = 0;
  vm.Error().Reset();
  auto* refused = new CMemoryStream;
  ASSERT_TRUE(refused->bAttach(damaged.data(), uint32_t(damaged.size())));
  EXPECT_EQ(KS_SetParam(1013, reinterpret_cast<uintptr_t>(refused)), 0u);
  EXPECT_EQ(boxes, 1u) << "shown once";
  EXPECT_EQ(vm.Error().nCode, 1029u);
  EXPECT_EQ(refused->nRefCount(), 1) << "the launcher's reference only";
  refused->Release();
  EXPECT_TRUE(vm.Run().containers.empty());
  auto* stream = new CMemoryStream;
  ASSERT_TRUE(stream->bAttach(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(KS_SetParam(1013, reinterpret_cast<uintptr_t>(stream)), 1u);
  EXPECT_EQ(vm.Run().containers.size(), 1u);
  stream->Release();  // the container holds its own
  ICommandLine* line = new CCommandLineText(u"");
  uint32_t result = 0;
  EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
  line->Release();
  EXPECT_EQ(result, 30u);
  EXPECT_TRUE(vm.Run().containers.empty());
  platform::InstallMessageBoxHook(previous);
  CVM::Publish(nullptr);
}

// The analysis the description names opens before any code of the project
// runs; when the database engine cannot be had (here the machine is linked
// into the test, without the library file whose value exports the engine
// binds) the run stops there with the engine's error, and the
// initialisation code never runs.
TEST_F(RunRoadTest, AnAnalysisThatCannotOpenStopsTheRunBeforeItsCode) {
  fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 30\nOP_RETURN_VALUE\n"}}};
  spec.analysisPath = u"Data\\Base.wdd";
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes)) << error;
  CVM vm(nullptr);
  vm.nRunModes[0] = kRunNoUserInterface;
  ASSERT_TRUE(vm.bAddContainer(u"\\App\\App.kvl", 0));
  ICommandLine* line = new CCommandLineText(u"");
  uint32_t result = 0;
  EXPECT_TRUE(vm.bRunApplication(u"\\App\\Demo", line, &result));
  line->Release();
  EXPECT_EQ(result, 0u) << "the initialisation code did not run";
  EXPECT_EQ(vm.Error().nCode, uint32_t(kErrValueBindingRefused)) << "the engine cannot bind to this machine";
}

}  // namespace

// The project's close after an end request runs the main context again,
// which the request stopped, and gives out the end value; without a main
// context to run the close in, it is refused and gives out nothing. Without
// an end request the close answers yes and leaves the destination alone.
TEST_F(RunRoadTest, TheCloseAfterAnEndRunsTheMainContextAgainOrIsRefused) {
  struct {
    bool projectObjects;
    bool endRequest;
    bool closed;
    uint32_t exitValue;
  } const kCases[] = {
      {true, false, true, 99},
      {false, false, true, 99},
      {true, true, true, 0xFFFFFFFBu},
      {false, true, false, 99},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.projectObjects << c.endRequest);
    CVM vm(nullptr);
    uint32_t exitValue = 99;
    vm.Run().exitValue = &exitValue;
    CExecContext* main = nullptr;
    if (c.projectObjects) {
      ASSERT_TRUE(vm.bCreateMainThread());
      ASSERT_TRUE(vm.bCreateProjectObjects()) << vm.Error().nCode;
      main = vm.Run().project->pMainContext();
      ASSERT_NE(main, nullptr);
    }
    if (c.endRequest) vm.EndProgram(nullptr, 0xFFFFFFFBu, false);
    if (main && c.endRequest) {
      ASSERT_EQ(main->m_nState, kStateStopped);
      EXPECT_FALSE(main->m_bRun.load()) << "the code that runs stops";
    }
    EXPECT_EQ(vm.bProjectClose(), c.closed);
    EXPECT_EQ(exitValue, c.exitValue);
    if (main) {
      EXPECT_EQ(main->m_nState, kStateRunning);
      EXPECT_TRUE(main->m_bRun.load());
    }
    vm.Terminate();
  }
}

// A box that stays on display until it is closed, counting the closes.
struct SBoxUntilClosed {
  std::mutex lock;
  std::condition_variable changed;
  bool shown = false;
  int closes = 0;

  static int32_t Show(void* context, uint32_t, std::u16string_view, std::u16string_view, uint32_t) {
    auto& box = *static_cast<SBoxUntilClosed*>(context);
    std::unique_lock<std::mutex> hold(box.lock);
    box.shown = true;
    box.changed.notify_all();
    const int closesBefore = box.closes;
    const bool closed = box.changed.wait_for(hold, std::chrono::seconds(30), [&] { return box.closes > closesBefore; });
    box.shown = false;
    return closed ? 0 : -1;
  }
  static void Close(void* context) {
    auto& box = *static_cast<SBoxUntilClosed*>(context);
    const std::lock_guard<std::mutex> hold(box.lock);
    ++box.closes;
    box.changed.notify_all();
  }
};

// The fatal error box on display closes with the first end request, asked
// from another thread; a later request, or one with no fatal box on
// display, closes nothing.
TEST_F(RunRoadTest, TheFirstEndRequestClosesTheFatalErrorBox) {
  SBoxUntilClosed box;
  const platform::MessageBoxHook previous =
      platform::InstallMessageBoxHook({SBoxUntilClosed::Show, &box, SBoxUntilClosed::Close});
  {
    CVM vm(nullptr);
    vm.Error().SetError(VmModuleInfo(), kErrComponentLoad, u"x");
    std::thread ender([&] {
      {
        std::unique_lock<std::mutex> hold(box.lock);
        box.changed.wait_for(hold, std::chrono::seconds(30), [&] { return box.shown; });
      }
      vm.EndProgram(nullptr, 3, false);
      vm.EndProgram(nullptr, 4, false);
    });
    vm.ShowFatalError();
    ender.join();
    EXPECT_EQ(box.closes, 1) << "the second request finds the program ending";
    EXPECT_FALSE(vm.bFatalBoxShown.load());
  }
  {
    CVM vm(nullptr);
    vm.EndProgram(nullptr, 3, false);
    EXPECT_EQ(box.closes, 1) << "no fatal box on display";
  }
  platform::InstallMessageBoxHook(previous);
}
