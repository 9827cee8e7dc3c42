// The embedding API as hosts use it: a program in C of its own that loads
// kp200vm.so by file name and drives an application's project, and a host
// inside this test that loads the library the same way to check the
// handle's protocol: start and end, pending errors, pushes and results.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/component/ApplicationCompanion.h"
#include "common/values/CTypedValue.h"
#include "platform/DevicePaths.h"
#include "platform/SharedMemory.h"
#include "platform/Threads.h"
#include "platform/Synchronization.h"
#include "tests/vm/native/debugger/FakeEnvironment.h"
#include "tests/vm/startup/run/TestLinkRequest.h"
#include "tools/fixturekit/AnalysisWriter.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/native/debugger/DebugLink.h"
#include "vm/startup/embedding/Channel.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"

namespace {

using namespace embedding;

// Add(a, b) answers a + b, Greet() a text; the project's initialisation
// code answers 7; its first text in French is "Bonjour".
fixture::ApplicationSpec Application() {
  fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n"}}};
  fixture::TextTableSpec french;
  french.texts = {{1, u"Bonjour"}};
  spec.texts = {{1, french}};
  fixture::ProjectCodeSpec add;
  add.codeId = 0x00010001;
  add.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE\n";
  fixture::CodeVariable a, b;
  a.name = u"a";
  b.name = u"b";
  add.locals = {a, b};
  add.procedure = u"Add";
  add.objectId = 0x7002;
  add.parameters = 2;
  spec.code.push_back(add);
  fixture::ProjectCodeSpec greet;
  greet.codeId = 0x00010001;
  greet.text = "OP_PUSH_TEXT t:\"Hello\" d:0\nOP_RETURN_VALUE\n";
  greet.procedure = u"Greet";
  greet.objectId = 0x7003;
  spec.code.push_back(greet);
  return spec;
}

class EmbeddingHost : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kp-embed-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
    std::string error;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(Application(), &error);
    ASSERT_FALSE(bytes.empty()) << error;
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes));
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    if (vm_) dlclose(vm_);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  void Load() {
    vm_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vm_, nullptr) << dlerror();
  }
  template <class F>
  F Export(const char* name) {
    auto f = reinterpret_cast<F>(dlsym(vm_, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }

  std::filesystem::path root_;
  void* vm_ = nullptr;
};

// A host's handle with its error block and result records, a guard behind.
struct SHostHandle {
  explicit SHostHandle(uint16_t version, uint32_t capacity = 4) {
    Write(handle.data(), kHandleVersion, version);
    WritePointer(handle.data(), kHandleResults, results.data());
    WritePointer(handle.data(), kHandleErrorBlock, errors.data());
    Write(handle.data(), kHandleCapacity, capacity);
    results.fill(0xEE);
  }
  SHostHandle(const SHostHandle&) = delete;
  SHostHandle& operator=(const SHostHandle&) = delete;
  void* p() { return handle.data(); }
  uint32_t nCount() const { return nReadU32(handle.data(), kHandleResultCount); }
  uint16_t nKind(uint32_t i) const { return nReadU16(results.data() + i * kResultRecordSize, kRecordKind); }
  int64_t nValue64(uint32_t i) const {
    int64_t value;
    std::memcpy(&value, results.data() + i * kResultRecordSize + kRecordValue64, sizeof value);
    return value;
  }
  int32_t nError() const { return int32_t(nReadU32(errors.data(), kErrorCode)); }
  bool bUntouchedFrom(size_t offset) const {
    for (size_t i = offset; i < results.size(); ++i)
      if (results[i] != 0xEE) return false;
    return true;
  }

  std::array<uint8_t, 30> handle{};
  std::array<uint8_t, kResultRecordSize * 4> results{};
  std::array<uint8_t, 16> errors{};
};

using InitFn = uint32_t (*)(void*, uint32_t, uint32_t);
using InitExFn = uint32_t (*)(void*, const void*);
using HandleFn = uint32_t (*)(void*);
using GetFn = uint32_t (*)(void*, void**);
using OpenFn = uint32_t (*)(void*, const char16_t*);
using PushFn = uint32_t (*)(void*, const void*, uint32_t);
using PushExFn = uint32_t (*)(void*, const void*, int32_t, uint32_t);
using CallFn = uint32_t (*)(void*, uint32_t, uint32_t, uint32_t, uint32_t);
using TextFn = uint32_t (*)(void*, const char16_t*);

// What the host program prints, run under the test's device root with the
// machine and its arguments; it must end with 0.
std::string HostOutput(const std::filesystem::path& root, const std::string& program, const std::string& arguments) {
  const std::string command =
      "KP_DEVICE_ROOT='" + root.string() + "' '" + program + "' " KP_FRAMEWORK_DIR "/kp200vm.so " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char line[512];
  while (fgets(line, sizeof line, pipe)) output += line;
  EXPECT_EQ(pclose(pipe), 0) << output;
  return output;
}

TEST_F(EmbeddingHost, AProgramInCDrivesTheProjectThroughTheLibrary) {
  const std::string output = HostOutput(root_, KP_EMBED_HOST, "'\\App\\App.kvl'");
  const char* expected[] = {
      "init=0\n",
      "open=0 number=1 same=1\n",
      "project=0\n",
      "call=0 kind=3 value=42 count=1 error=0\n",
      // The run-time compiler refuses the text: the results stay as they were.
      "execute=5 kind=3 value=42 count=1 error=1054\n",
      "again=13\n",
      "exists=0 flag=0\n",
      "readprop=14 error=1017\n",
      "writeprop=14 error=1017\n",
      "usable=0 kind=3 value=42 count=1 error=0\n",
      "text=0 text=Bonjour\n",
      "end=0 kind=2 value=7 count=1 error=0\n",
      "term=0 channel=0\n",
  };
  std::string all;
  for (const char* e : expected) all += e;
  EXPECT_EQ(output, all);
}

// A host that returns from main with the machine and its project running,
// neither ended nor unloaded, exits cleanly (status 0, nothing freed twice).
TEST_F(EmbeddingHost, AHostThatExitsWithoutTheEndCallExitsCleanly) {
  EXPECT_EQ(HostOutput(root_, KP_EMBED_HOST, "leave '\\App\\App.kvl'"),
            "init=0\nopen=0 number=1 same=1\nproject=0\n");
}

// A procedure compiled into the project by the host is called by the name
// its text declares, by the host and by code it runs; a name nothing
// declares stays unknown.
TEST_F(EmbeddingHost, AProcedureCompiledByTheHostIsCalledByItsDeclaredName) {
  const std::string output = HostOutput(root_, KP_EMBED_HOST, "compile '\\App\\App.kvl'");
  EXPECT_NE(output.find("compile=0 error=0\n"), std::string::npos) << output;
  // The call's result, whatever integer kind holds it.
  const size_t call = output.find("call=0 kind=");
  ASSERT_NE(call, std::string::npos) << output;
  EXPECT_EQ(output.compare(output.find(' ', call + 7), 26, " value=42 count=1 error=0\n"), 0) << output;
  EXPECT_NE(output.find("11\nexecute=0 "), std::string::npos) << output;
  EXPECT_NE(output.find("unknown=10 "), std::string::npos) << output;
  EXPECT_NE(output.find("error=1027\n"), std::string::npos) << output;
}

// The test link's request for a program: the launch block with the
// options, and the request naming it; closed when it goes.
class CTestRequest {
 public:
  explicit CTestRequest(const std::u16string& program) {
    const std::u16string block = u"BLK" + program;
    Share(block, testlink::Area({{8, testlink::Wide(u"/KVFILE=1")}}));
    Share(u"KV_EXTERN_DBG_" + program + u"_MEM", testlink::Wide(u"SCENARIO:" + block));
  }
  ~CTestRequest() {
    for (platform::ObjectHandle handle : handles_) platform::CloseObject(handle);
  }

 private:
  void Share(const std::u16string& name, const std::vector<uint8_t>& bytes) {
    handles_.push_back(platform::CreateSharedMemory(name, uint32_t(bytes.size())));
    void* view = platform::MapSharedMemory(handles_.back(), true);
    ASSERT_NE(view, nullptr);
    std::memcpy(view, bytes.data(), bytes.size());
    platform::UnmapSharedMemory(view);
  }
  std::vector<platform::ObjectHandle> handles_;
};

// The host program is copied under a name of its own: the test link's
// request, named after the program, reaches no other test's start.
TEST_F(EmbeddingHost, ATestRunStartLoadsTheControlLibraryThenTheDatabaseEngine) {
  const std::string name = "host" + std::to_string(::getpid());
  const std::string program = (root_ / name).string();
  std::filesystem::copy_file(KP_EMBED_HOST, program);
  std::filesystem::create_directories(root_ / "Empty");
  const struct {
    bool test;
    const char* folder;  // the component folder ("": the machine's own)
    const char* start;   // how the output begins
    const char* named;   // the file the error names, and the one it does not
    const char* unnamed;
  } cases[] = {
      // Neither component's record asks for loading at start.
      {false, "", "start=0 error=0 application=0 message=\n", "", "kp200"},
      // The control library loads, then the database engine: the start succeeds.
      {true, "", "start=0 error=0 application=1 message=\n", "", "kp200"},
      // Without the control library the start fails before the engine.
      {true, "'\\Empty'", "start=1 error=1065 application=0 message=", "kp200obj", "kp200nd"},
  };
  std::u16string upper(name.begin(), name.end());
  for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.test ? "test run, folder " : "folder ") + c.folder);
    std::string output;
    {
      std::unique_ptr<CTestRequest> request = c.test ? std::make_unique<CTestRequest>(upper) : nullptr;
      output = HostOutput(root_, program, std::string("start ") + c.folder);
    }
    EXPECT_EQ(output.rfind(c.start, 0), 0u) << output;
    EXPECT_NE(output.find(c.named), std::string::npos) << output;
    EXPECT_EQ(output.find(c.unnamed), std::string::npos) << output;
  }
}

// A host started for debugging (the test plays the development
// environment): the debugger's listener rests while the host's project
// initialises and listens again after. A pause asked while the
// initialisation code traces is not taken there, though that code runs on
// for many statements: the next stop is in the first procedure the host
// calls afterwards. The host's results are those of an undebugged run (the
// host's machine has its run-time compiler: no notice before a stop).
TEST_F(EmbeddingHost, TheDebuggersListenerRestsWhileTheHostsProjectInitialises) {
  using namespace debuglink;
  fixture::ApplicationSpec spec = Application();
  constexpr uint64_t kInitElement = 0x7001;  // the project element's code
  std::string init = ".line 1\nOP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"init\" d:0\nOP_PUSH_INT32 1\n"
                     "OP_CALL_FUNCTION 0 169 0 0 0\nOP_PUSH_INT32 7\n";
  // Statements enough for a listening link to take the pause among them.
  for (int line = 2; line < 2000; ++line) init += ".line " + std::to_string(line) + "\nOP_NOP\n";
  spec.code[0].text = init + "OP_RETURN_VALUE\n";
  spec.code[0].withLines = true;
  spec.code[1].text = ".line 1\n" + spec.code[1].text;
  spec.code[1].withLines = true;
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes));
  // The host program under a name of its own: its debugger's request reaches
  // no other test's start.
  const std::string name = "dbghost" + std::to_string(::getpid());
  const std::string program = (root_ / name).string();
  std::filesystem::copy_file(KP_EMBED_HOST, program);
  std::u16string upper(name.begin(), name.end());
  for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;

  std::string output;
  std::jthread host;  // joined after the environment has gone, when a check failed
  debugtest::CFakeEnvironment environment(u"KV_EXTERN_DBG_" + upper);
  environment.PublishLoopback();
  host = std::jthread([&] { output = HostOutput(root_, program, "'\\App\\App.kvl'"); });
  CBinaryStream body;
  ASSERT_TRUE(environment.bAccept());
  environment.Expect(kMsgHello, body);
  environment.bSend(kMsgFirstContact);
  environment.Expect(kMsgSyncBreakpoints, body);
  environment.bSend(kMsgResume);

  // The trace line is answered, and a pause asked in the same write: the
  // machine has it before its initialisation goes on.
  environment.Expect(kMsgTrace, body);
  EXPECT_EQ(body.ReadInt32(), 1u);
  std::u16string text;
  EXPECT_TRUE(bReadText(body, &text));
  EXPECT_EQ(text, u"init");
  SDebugCodeLocation traced;
  EXPECT_TRUE(ReadCodeLocation(body, &traced));
  EXPECT_EQ(traced.element, int64_t(kInitElement));
  EXPECT_EQ(traced.statement, 1);
  std::array<uint8_t, 2 * kHeaderSize> answerAndPause{};
  WriteFrameHeader(answerAndPause.data(), kMsgTrace, 0);
  WriteFrameHeader(answerAndPause.data() + kHeaderSize, kMsgPause, 0);
  ASSERT_TRUE(platform::bSendAll(environment.nPeer(), answerAndPause.data(), uint32_t(answerAndPause.size())));
  const debugtest::SStopReport stop = environment.ExpectStopReport();
  EXPECT_EQ(stop.location.element, int64_t(spec.code[1].objectId)) << "stopped at statement " << stop.location.statement;
  EXPECT_EQ(stop.location.statement, 1);
  EXPECT_EQ(stop.stopCode, uint32_t(kStopPause));
  environment.Resume(kRun);
  host.join();
  EXPECT_TRUE(environment.bClosedByMachine());
  EXPECT_NE(output.find("project=0\ncall=0 kind=3 value=42 count=1 error=0\n"), std::string::npos) << output;
  EXPECT_NE(output.find("end=0 kind=2 value=7 count=1 error=0\n"), std::string::npos) << output;
}

TEST_F(EmbeddingHost, OnlyTheTwoStartLayoutsAreAccepted) {
  Load();
  const struct {
    uint32_t version;
    uint32_t result;
  } cases[] = {{14, 1}, {15, 0}, {16, 0}, {17, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    SHostHandle host(16);
    EXPECT_EQ(Export<InitFn>("nKSEInit")(host.p(), c.version, 0), c.result);
    EXPECT_EQ(pChannelOf(host.p()) != nullptr, c.result == 0);
    if (c.result == 0) Export<HandleFn>("KSETerm")(host.p());
    EXPECT_EQ(pChannelOf(host.p()), nullptr);
  }
}

TEST_F(EmbeddingHost, TheMachineEndsWithTheLastStartingHandle) {
  Load();
  SHostHandle first(16), second(16), attached(16);
  EXPECT_EQ(Export<InitFn>("nKSEInit")(first.p(), 16, 0), 0u);
  EXPECT_EQ(Export<InitFn>("nKSEInit")(second.p(), 16, 0), 0u);
  EXPECT_EQ(pChannelOf(first.p())->flags, uint32_t(kChannelStartedMachine));
  EXPECT_EQ(pChannelOf(second.p())->flags, 0u);
  uint8_t attach[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
  attach[kInitFlags] = kInitAttach;
  EXPECT_EQ(Export<InitExFn>("nKSEInitEx")(attached.p(), attach), 0u);
  EXPECT_EQ(pChannelOf(attached.p())->flags, uint32_t(kChannelAttached));
  void* manager = nullptr;
  const auto getManager = Export<GetFn>("nKSEGetLibShop");
  const auto term = Export<HandleFn>("KSETerm");
  // An attached handle's end never ends the machine, nor does the first
  // of two starting handles.
  EXPECT_EQ(term(first.p()), 0u);
  SHostHandle probe(16);
  EXPECT_EQ(Export<InitExFn>("nKSEInitEx")(probe.p(), attach), 0u);
  EXPECT_EQ(getManager(probe.p(), &manager), 0u);
  EXPECT_NE(manager, nullptr);
  EXPECT_EQ(term(second.p()), 0u);
  EXPECT_EQ(getManager(probe.p(), &manager), 0u);
  EXPECT_EQ(manager, nullptr);
  term(probe.p());
  // An option without its bit 0 makes no thread channel.
  EXPECT_EQ(Export<uint32_t (*)(void*, int32_t)>("nKSEOPMT")(attached.p(), 2), 19u);
  term(attached.p());
}

// The project's start opens its analysis (looked for in the project's
// folder, under its name with the analysis extension) through the database engine's function: one that cannot open
// stops the start with the analysis named; one that opens lets the project
// start.
TEST_F(EmbeddingHost, TheProjectStartOpensItsAnalysisThroughTheEngine) {
  fixture::ApplicationSpec spec = Application();
  spec.analysisPath = u"Data\\Base.wdd";
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
  ASSERT_FALSE(bytes.empty()) << error;
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "Base.kvl").string(), bytes));
  Load();
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "an analysis that opens" : "no analysis");
    if (present) {
      fixture::AnalysisFile file;
      file.name = u"Customer";
      file.physicalName = u"cust";
      fixture::AnalysisSpec analysis;
      analysis.name = u"Base";
      analysis.files = {file};
      ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "Base.kvd").string(),
                                          fixture::WriteAnalysis(analysis)));
    }
    SHostHandle host(16);
    // Components from the machine's own folder, whatever an earlier start chose.
    uint8_t start[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
    WritePointer(start, kInitWideFolder, static_cast<const char16_t*>(nullptr));
    ASSERT_EQ(Export<InitExFn>("nKSEInitEx")(host.p(), start), 0u);
    ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\Base.kvl"), 0u);
    if (present) {
      EXPECT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u) << host.nError();
    } else {
      EXPECT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 17u);
      EXPECT_EQ(host.nError(), 1024) << "the analysis that did not open is named";
      EXPECT_EQ(Export<HandleFn>("nKSETermProjet")(host.p()), 13u) << "the project did not start";
    }
    Export<HandleFn>("KSETerm")(host.p());
  }
}

// The host's window goes to the control library's application object; the
// database context the machine holds for the project is handed out, and a
// context handed back is tied to the engine's library object (none given:
// 10 with the engine's number in the block). Without the control library
// both calls answer 1 with its load error.
TEST_F(EmbeddingHost, TheHostsWindowAndDatabaseContextGoToTheControlLibrary) {
  Load();
  std::filesystem::create_directories(root_ / "Empty");
  const std::u16string empty = u"\\Empty";
  const struct {
    const char16_t* folder;  // null: the machine's own
    uint32_t setParent;
    uint32_t setContext;
  } cases[] = {{nullptr, 0, 10}, {empty.c_str(), 1, 1}};
  using SetFn = uint32_t (*)(void*, void*);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder ? "no control library" : "the machine's folder");
    SHostHandle host(16);
    uint8_t start[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
    WritePointer(start, kInitWideFolder, c.folder);
    ASSERT_EQ(Export<InitExFn>("nKSEInitEx")(host.p(), start), 0u);
    int window = 0;
    EXPECT_EQ(Export<SetFn>("nKSESetParent")(host.p(), &window), c.setParent);
    EXPECT_EQ(host.nError() > 0, c.setParent != 0);
    void* application = nullptr;
    Export<HandleFn>("KSEReprise")(host.p());
    EXPECT_EQ(Export<GetFn>("nKSEGetIEXE")(host.p(), &application), 0u);
    if (c.setParent == 0) {
      ASSERT_NE(application, nullptr);
      EXPECT_EQ(static_cast<IApplicationCompanion*>(application)->nGetHostWindow(), reinterpret_cast<uintptr_t>(&window));
    } else {
      EXPECT_EQ(application, nullptr);
    }
    if (c.setParent == 0) {
      using GetWordFn = uint32_t (*)(void*, uint32_t*);
      uint32_t databaseContext = 0;
      ASSERT_EQ(Export<GetWordFn>("nKSEGetNDContext")(host.p(), &databaseContext), 0u);
      ASSERT_NE(databaseContext, 0u) << "made by the engine";
      EXPECT_EQ(Export<SetFn>("nKSESetNDContext")(host.p(), reinterpret_cast<void*>(uintptr_t(databaseContext))), 0u);
      EXPECT_EQ(host.nError(), 0);
    }
    EXPECT_EQ(Export<SetFn>("nKSESetNDContext")(host.p(), nullptr), c.setContext);
    // The engine's refusal (or the control library's absence) is in the block.
    EXPECT_GT(host.nError(), 0);
    Export<HandleFn>("KSEReprise")(host.p());
    EXPECT_EQ(Export<HandleFn>("KSETerm")(host.p()), 0u);
  }
}

// Shared memory holding the given bytes, gone with the object.
class SharedBytes {
 public:
  SharedBytes(const std::u16string& name, const testlink::Bytes& bytes)
      : m_handle(platform::CreateSharedMemory(name, uint32_t(bytes.size()))) {
    if (m_handle) m_view = static_cast<uint8_t*>(platform::MapSharedMemory(m_handle, true));
    if (m_view) std::memcpy(m_view, bytes.data(), bytes.size());
  }
  ~SharedBytes() {
    if (m_view) platform::UnmapSharedMemory(m_view);
    if (m_handle) platform::CloseObject(m_handle);
  }
  SharedBytes(const SharedBytes&) = delete;
  SharedBytes& operator=(const SharedBytes&) = delete;
  const uint8_t* pView() const { return m_view; }

 private:
  platform::ObjectHandle m_handle = 0;
  uint8_t* m_view = nullptr;
};

// A start that fails after the test link read an automatic test's request
// leaves no test mode behind: the next start runs as the plain one it is.
TEST_F(EmbeddingHost, AFailedStartLeavesNoTestModeForTheNextStart) {
  Load();
  const auto machine = [&](SHostHandle& host) -> CVM& {
    void* data = nullptr;
    EXPECT_EQ(Export<GetFn>("nKSEGetVMData")(host.p(), &data), 0u);
    return *static_cast<CVM*>(data);
  };
  // The name the machine reads for this program, from a start of its own.
  std::u16string program;
  {
    SHostHandle probe(16);
    ASSERT_EQ(Export<InitFn>("nKSEInit")(probe.p(), 16, 0), 0u);
    program = machine(probe).Run().programName;
    Export<HandleFn>("KSETerm")(probe.p());
  }
  const std::string pid = std::to_string(::getpid());
  const std::u16string block = u"BLK" + program + std::u16string(pid.begin(), pid.end());
  SharedBytes area(block, testlink::Area({{8, testlink::Wide(u"/GO=PROC_Test")}}));
  SharedBytes request(testlink::RequestName(program), testlink::Wide(u"AUTOM:" + block));
  ASSERT_NE(request.pView(), nullptr);
  const std::string tooLong(kLongestAnsiFolder + 1, 'x');
  uint8_t start[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
  WritePointer(start, kInitAnsiFolder, tooLong.c_str());
  SHostHandle failed(16);
  EXPECT_EQ(Export<InitExFn>("nKSEInitEx")(failed.p(), start), 1u);
  ASSERT_EQ(request.pView()[0], 0) << "the request was read";
  Export<void (*)(void*)>("KSEReprise")(failed.p());

  SHostHandle next(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(next.p(), 16, 0), 0u);
  CVM& vm = machine(next);
  EXPECT_EQ(vm.nStartFlags & (kStartTestMode | kStartAutomaticTest), 0u);
  EXPECT_EQ(vm.Run().testOptions, nullptr);
  EXPECT_TRUE(vm.Run().firstWindow.empty());
  Export<HandleFn>("KSETerm")(next.p());
}

TEST_F(EmbeddingHost, AHandleStartedTwiceIsCountedOnce) {
  Load();
  SHostHandle host(16), probe(16);
  const auto init = Export<InitFn>("nKSEInit");
  const auto term = Export<HandleFn>("KSETerm");
  ASSERT_EQ(init(host.p(), 16, 0), 0u);
  SChannel* channel = pChannelOf(host.p());
  EXPECT_EQ(init(host.p(), 16, 0), 0u);
  EXPECT_EQ(pChannelOf(host.p()), channel);
  EXPECT_EQ(term(host.p()), 0u);
  EXPECT_EQ(term(host.p()), 0u);
  // The one end ended the machine: a new handle starts it again.
  ASSERT_EQ(init(probe.p(), 16, 0), 0u);
  EXPECT_EQ(pChannelOf(probe.p())->flags, uint32_t(kChannelStartedMachine));
  term(probe.p());
}

TEST_F(EmbeddingHost, HandlesStartedAtOnceStartTheMachineOnce) {
  Load();
  const auto init = Export<InitFn>("nKSEInit");
  std::vector<std::unique_ptr<SHostHandle>> hosts;
  for (int i = 0; i < 6; ++i) hosts.push_back(std::make_unique<SHostHandle>(16));
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (auto& host : hosts)
    threads.emplace_back([&, p = host->p()] {
      while (!go) std::this_thread::yield();
      init(p, 16, 0);
    });
  go = true;
  for (std::thread& t : threads) t.join();
  int starters = 0;
  for (auto& host : hosts) starters += (pChannelOf(host->p())->flags & kChannelStartedMachine) ? 1 : 0;
  EXPECT_EQ(starters, 1);
  for (auto& host : hosts) Export<HandleFn>("KSETerm")(host->p());
}

// Starts that fail while others wait for them: no handle is told it joined
// a machine that never started, and the count stays at 0, so the next
// handle starts the machine itself.
TEST_F(EmbeddingHost, HandlesWaitingForAFailedStartShareItsFailure) {
  Load();
  const auto initEx = Export<InitExFn>("nKSEInitEx");
  const std::string tooLong(kLongestAnsiFolder + 1, 'x');
  uint8_t start[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
  WritePointer(start, kInitAnsiFolder, tooLong.c_str());
  for (int round = 0; round < 5; ++round) {
    std::vector<std::unique_ptr<SHostHandle>> hosts;
    for (int i = 0; i < 6; ++i) hosts.push_back(std::make_unique<SHostHandle>(16));
    std::vector<uint32_t> results(hosts.size(), 0);
    std::latch ready(int(hosts.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < hosts.size(); ++i)
      threads.emplace_back([&, i] {
        ready.arrive_and_wait();
        results[i] = initEx(hosts[i]->p(), start);
      });
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < hosts.size(); ++i) {
      EXPECT_EQ(results[i], 1u) << "round " << round << ", host " << i;
      EXPECT_EQ(pChannelOf(hosts[i]->p()), nullptr);
      EXPECT_EQ(hosts[i]->nError(), 1065) << "the folder cannot be taken: no component loads";
      Export<void (*)(void*)>("KSEReprise")(hosts[i]->p());
    }
  }
  SHostHandle next(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(next.p(), 16, 0), 0u);
  EXPECT_EQ(pChannelOf(next.p())->flags, uint32_t(kChannelStartedMachine));
  Export<HandleFn>("KSETerm")(next.p());
}

TEST_F(EmbeddingHost, APendingErrorBlocksTheCallsUntilItIsReset) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  void* context = nullptr;
  // No container was opened: the project cannot start.
  EXPECT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 15u);
  Write(host.errors.data(), kErrorCode, uint32_t(1017));
  EXPECT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &context), 11u);
  const int32_t value = 3;
  EXPECT_EQ(Export<PushFn>("nKSEEmpile")(host.p(), &value, kKindInt32), 11u);
  Export<HandleFn>("KSEReprise")(host.p());
  EXPECT_EQ(host.nError(), 0);
  EXPECT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &context), 0u);
  EXPECT_NE(context, nullptr);
  Export<HandleFn>("KSETerm")(host.p());
}

// A project whose description names an analysis does not start without
// the database engine: the host is told the analysis did not open, with
// the engine's load error, and the project is not started.
TEST_F(EmbeddingHost, PushKindsWithoutAFormAreRefused) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  const auto push = Export<PushFn>("nKSEEmpile");
  const auto pushEx = Export<PushExFn>("nKSEEmpileEx");
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_EQ(push(host.p(), bytes, kKindBuffer), 8u);
  EXPECT_EQ(pushEx(host.p(), bytes, 4, kKindRaw31), 8u);
  EXPECT_EQ(pushEx(host.p(), bytes, 4, 9), 8u);
  EXPECT_EQ(pushEx(host.p(), bytes, -1, kKindBuffer), 8u);
  EXPECT_EQ(pushEx(host.p(), nullptr, 0, kKindAnsiText), 0u);
  // Only a text may come without data: a number needs its bytes.
  EXPECT_EQ(pushEx(host.p(), nullptr, 0, kKindInt32), 8u);
  EXPECT_EQ(pushEx(host.p(), bytes, 4, kKindBuffer), 0u);
  Export<HandleFn>("KSETerm")(host.p());
}

// Hosts on two threads, each with a thread channel of its own handle, push
// and call at once: each call runs in its thread's own context and each
// handle receives its own result. The binding ends with a negative option.
TEST_F(EmbeddingHost, ThreadChannelsCallInTheirOwnContexts) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  void* main = nullptr;
  ASSERT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &main), 0u);
  const auto bind = Export<uint32_t (*)(void*, int32_t)>("nKSEOPMT");
  const auto initEx = Export<InitExFn>("nKSEInitEx");
  const auto push = Export<PushFn>("nKSEEmpile");
  const auto call = Export<CallFn>("nKSEAppelle");
  const auto get = Export<GetFn>("nKSEGetVM");
  const auto term = Export<HandleFn>("KSETerm");
  struct SThreadHost {
    int32_t a = 0;
    std::unique_ptr<SHostHandle> handle = std::make_unique<SHostHandle>(16);
    void* context = nullptr;
    std::vector<int64_t> sums;
    std::vector<uint32_t> answers;
  };
  SThreadHost hosts[2];
  hosts[0].a = 100;
  hosts[1].a = 200;
  // Both bindings live at once, so their contexts are two.
  std::latch bothBound(2);
  std::vector<std::thread> threads;
  for (SThreadHost& h : hosts) {
    threads.emplace_back([&, pHost = &h] {
      void* handle = pHost->handle->p();
      uint8_t attach[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
      attach[kInitFlags] = kInitAttach;
      pHost->answers.push_back(initEx(handle, attach));
      pHost->answers.push_back(bind(handle, 1));
      pHost->answers.push_back(bind(handle, 1));  // bound already
      pHost->answers.push_back(get(handle, &pHost->context));
      bothBound.arrive_and_wait();
      for (int32_t i = 0; i < 20; ++i) {
        const int32_t b = i;
        push(handle, u"Add", kKindWideText);
        push(handle, &pHost->a, kKindInt32);
        push(handle, &b, kKindInt32);
        if (call(handle, 0, 0, 0, 3) == 0) pHost->sums.push_back(pHost->handle->nValue64(0) - pHost->a);
      }
      pHost->answers.push_back(bind(handle, -1));
      pHost->answers.push_back(bind(handle, -1));  // no thread channel any more
      pHost->answers.push_back(term(handle));
    });
  }
  for (std::thread& t : threads) t.join();
  for (const SThreadHost& h : hosts) {
    EXPECT_EQ(h.answers, (std::vector<uint32_t>{0, 0, 19, 0, 0, 19, 0}));
    ASSERT_EQ(h.sums.size(), 20u);
    for (int64_t i = 0; i < 20; ++i) EXPECT_EQ(h.sums[size_t(i)], i);
    EXPECT_NE(h.context, nullptr);
    EXPECT_NE(h.context, main);
  }
  EXPECT_NE(hosts[0].context, hosts[1].context);
  // A handle without a channel is bound with one of its own, which goes
  // with the binding; an unknown option binds nothing.
  SHostHandle alone(16);
  EXPECT_EQ(bind(alone.p(), 2), 19u);
  EXPECT_EQ(bind(alone.p(), 1), 0u);
  EXPECT_NE(pChannelOf(alone.p()), nullptr);
  EXPECT_EQ(bind(alone.p(), -1), 0u);
  EXPECT_EQ(pChannelOf(alone.p()), nullptr);
  // The end of a bound handle ends its binding too.
  SHostHandle ended(16);
  EXPECT_EQ(bind(ended.p(), 1), 0u);
  EXPECT_EQ(term(ended.p()), 0u);
  EXPECT_EQ(pChannelOf(ended.p()), nullptr);
  // The machine still answers the first host.
  push(host.p(), u"Add", kKindWideText);
  const int32_t one = 1;
  push(host.p(), &one, kKindInt32);
  push(host.p(), &one, kKindInt32);
  EXPECT_EQ(call(host.p(), 0, 0, 0, 3), 0u);
  EXPECT_EQ(host.nValue64(0), 2);
  term(host.p());
}

// The machine's end ends the thread bindings: an attached handle bound on
// its thread then calls nowhere, as an attached handle does.
TEST_F(EmbeddingHost, AThreadChannelEndsWithTheMachine) {
  Load();
  SHostHandle host(16), attached(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto bind = Export<uint32_t (*)(void*, int32_t)>("nKSEOPMT");
  const auto push = Export<PushFn>("nKSEEmpile");
  const auto term = Export<HandleFn>("KSETerm");
  uint8_t attach[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
  attach[kInitFlags] = kInitAttach;
  ASSERT_EQ(Export<InitExFn>("nKSEInitEx")(attached.p(), attach), 0u);
  ASSERT_EQ(bind(attached.p(), 1), 0u);
  EXPECT_EQ(term(host.p()), 0u);
  EXPECT_EQ(push(attached.p(), u"Add", kKindWideText), 10u);
  EXPECT_EQ(Export<CallFn>("nKSEAppelle")(attached.p(), 0, 0, 0, 1), 10u);
  EXPECT_EQ(bind(attached.p(), -1), 19u);  // nothing bound any more
  EXPECT_EQ(term(attached.p()), 0u);
}

// A whole typed value is pushed as the value it holds.
TEST_F(EmbeddingHost, ATypedValueIsPushedAsTheValueItHolds) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto push = Export<PushFn>("nKSEEmpile");
  CTypedValue forty;
  forty.SetInt32(40);
  const int32_t two = 2;
  EXPECT_EQ(push(host.p(), nullptr, kKindRaw31), 8u);  // no value given
  ASSERT_EQ(push(host.p(), u"Add", kKindWideText), 0u);
  ASSERT_EQ(push(host.p(), &forty, kKindRaw31), 0u);
  ASSERT_EQ(push(host.p(), &two, kKindInt32), 0u);
  ASSERT_EQ(Export<CallFn>("nKSEAppelle")(host.p(), 0, 0, 0, 3), 0u);
  EXPECT_EQ(host.nValue64(0), 42);
  EXPECT_EQ(host.nError(), 0);
  Export<HandleFn>("KSETerm")(host.p());
}

TEST_F(EmbeddingHost, ResultsFillAtMostTheHostsRecords) {
  Load();
  const struct {
    const char* what;
    uint16_t version;
    uint32_t capacity;
    bool nullArray;
    uint32_t result;
    uint32_t count;
    size_t untouchedFrom;
  } cases[] = {
      {"four records", 16, 4, false, 0, 1, 4 * kResultRecordSize},
      {"exactly one record", 16, 1, false, 0, 1, kResultRecordSize},
      {"the first layout takes one record", 15, 0, false, 0, 1, kResultRecordSize},
      {"no room", 16, 0, false, 8, 0, 0},
      {"no array", 16, 4, true, 8, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SHostHandle host(c.version, c.capacity);
    if (c.nullArray) WritePointer(host.p(), kHandleResults, nullptr);
    ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
    ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
    ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
    host.results.fill(0xEE);
    const int32_t a = 5, b = 6;
    const auto push = Export<PushFn>("nKSEEmpile");
    push(host.p(), u"add", kKindWideText);
    push(host.p(), &a, kKindInt32);
    push(host.p(), &b, kKindInt32);
    EXPECT_EQ(Export<CallFn>("nKSEAppelle")(host.p(), 0, 0, 0, 3), c.result);
    EXPECT_EQ(host.nCount(), c.count);
    if (c.count) {
      // The sum of two integers is a 64-bit integer.
      EXPECT_EQ(host.nKind(0), kKindInt64);
      EXPECT_EQ(host.nValue64(0), 11);
    }
    EXPECT_TRUE(host.bUntouchedFrom(c.untouchedFrom));
    Export<HandleFn>("KSETerm")(host.p());
  }
}

TEST_F(EmbeddingHost, AFailedCallLeavesItsErrorAndTheStackAsBefore) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto push = Export<PushFn>("nKSEEmpile");
  const auto call = Export<CallFn>("nKSEAppelle");
  push(host.p(), u"Missing", kKindWideText);
  EXPECT_EQ(call(host.p(), 0, 0, 0, 1), 10u);
  EXPECT_EQ(host.nError(), 1027);
  Export<HandleFn>("KSEReprise")(host.p());
  // Nothing was left behind: a call asking for more values than pushed is refused.
  EXPECT_EQ(call(host.p(), 0, 0, 0, 1), 8u);
  EXPECT_EQ(Export<TextFn>("nKSEEvalue")(host.p(), u"Unknown"), 10u);
  EXPECT_EQ(host.nError(), 0);
  Export<HandleFn>("KSETerm")(host.p());
}

using OpenExFn = uint32_t (*)(void*, void*);
using CloseFn = void (*)(void*, int32_t);

TEST_F(EmbeddingHost, TheOpenBlockGivesTheContainersNumberAlsoOnFailure) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  const auto openEx = Export<OpenExFn>("nKSEOuvreKVLEx");
  const struct {
    const char* what;
    const char16_t* wide;
    const char* ansi;
    uint32_t options;
    uint32_t result;
    int32_t number;
  } cases[] = {
      {"a wide path", u"\\App\\App.kvl", nullptr, 0, 0, 1},
      {"the same file by its 8-bit path", nullptr, "\\App\\App.kvl", 0, 0, 1},
      {"a missing file", u"\\App\\None.kvl", nullptr, 0, 3, -1},
      {"a library project", u"\\App\\App.kvl", nullptr, 1, 3, -1},
      {"option 2", u"\\App\\App.kvl", nullptr, 2, 3, -1},
      {"option 3", u"\\App\\App.kvl", nullptr, 3, 3, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t block[28] = {};
    WritePointer(block, kOpenWidePath, c.wide);
    WritePointer(block, kOpenAnsiPath, c.ansi);
    Write(block, kOpenOptions, c.options);
    Write(block, kOpenNumberOut, int32_t(99));
    EXPECT_EQ(openEx(host.p(), block), c.result);
    EXPECT_EQ(int32_t(nReadU32(block, kOpenNumberOut)), c.number);
    Export<HandleFn>("KSEReprise")(host.p());
  }
  // Numbers that name no open container are ignored; the container closes
  // by its number once.
  const auto close = Export<CloseFn>("KSEFermeKVLNum");
  for (int32_t number : {0, -1, 2, 1, 1}) close(host.p(), number);
  EXPECT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 15u);
  Export<HandleFn>("KSETerm")(host.p());
}

// The project's texts go to the run-time compiler component, whose refusal
// is the compile error.
TEST_F(EmbeddingHost, TextsAreCompiledByTheRunTimeCompiler) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto compile = Export<uint32_t (*)(void*, const char16_t*, uint32_t)>("nKSECompile");
  // An empty procedure compiles; a position walk over a member name is
  // refused.
  EXPECT_EQ(compile(host.p(), u"PROCEDURE P()", 0), 0u);
  EXPECT_EQ(compile(host.p(), u"PROCEDURE P()\r\nPOUR TOUTE POSITION p DE x DANS y SUR z\r\nFIN", 0), 5u);
  EXPECT_EQ(host.nError(), 1054);
  // Compiling is not stopped by the pending error; running code is.
  EXPECT_EQ(compile(host.p(), u"PROCEDURE P()\r\nPOUR TOUTE POSITION p DE x DANS y SUR z\r\nFIN", 0), 5u);
  EXPECT_EQ(Export<TextFn>("nKSEExecute")(host.p(), u"x = 1"), 11u);
  Export<HandleFn>("KSETerm")(host.p());
}

using PropertyFn = uint32_t (*)(void*, const char16_t*, int32_t);

TEST_F(EmbeddingHost, PropertiesOfAnUnknownElementAnswer14AndTakeThePushedValue) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto read = Export<PropertyFn>("nKSELitPropElem");
  const auto write = Export<PropertyFn>("nKSEEcritPropElem");
  EXPECT_EQ(read(host.p(), u"EDT_Name", -1), 14u);
  EXPECT_EQ(host.nError(), 1017);
  Export<HandleFn>("KSEReprise")(host.p());
  // A write with nothing pushed is refused; a pushed value is taken off
  // also when the element is unknown.
  EXPECT_EQ(write(host.p(), u"EDT_Name", -1), 8u);
  const int32_t value = 4;
  Export<PushFn>("nKSEEmpile")(host.p(), &value, kKindInt32);
  EXPECT_EQ(write(host.p(), u"EDT_Name", -1), 14u);
  Export<HandleFn>("KSEReprise")(host.p());
  EXPECT_EQ(write(host.p(), u"EDT_Name", -1), 8u);
  Export<HandleFn>("KSETerm")(host.p());
}

using VariableFn = uint32_t (*)(void*, int32_t, uint32_t, int32_t);

TEST_F(EmbeddingHost, AVariableOfAComponentThatIsNotLoadedFailsWithItsError) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  EXPECT_EQ(Export<VariableFn>("nKSELitVariableKS")(host.p(), 250, 3, 0), 10u);
  EXPECT_GT(host.nError(), 0);
  Export<HandleFn>("KSEReprise")(host.p());
  // An element number past 16 bits names no variable (it is never cut).
  EXPECT_EQ(Export<VariableFn>("nKSELitVariableKS")(host.p(), 250, 0x10003, 0), 10u);
  EXPECT_EQ(host.nError(), 0) << "refused before any variable is made";
  const auto write = Export<VariableFn>("nKSEEcritVariableKS");
  EXPECT_EQ(write(host.p(), 250, 3, 0), 8u);
  const int32_t value = 4;
  Export<PushFn>("nKSEEmpile")(host.p(), &value, kKindInt32);
  EXPECT_EQ(write(host.p(), 250, 3, 0), 10u);
  Export<HandleFn>("KSEReprise")(host.p());
  EXPECT_EQ(write(host.p(), 250, 3, 0), 8u);
  Export<HandleFn>("KSETerm")(host.p());
}

using OperationFn = uint32_t (*)(void*, uint32_t, uint32_t, uint32_t);

TEST_F(EmbeddingHost, TextResultsAndMessagesTakeTheirOtherForm) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  Export<PushFn>("nKSEEmpile")(host.p(), u"Greet", kKindWideText);
  ASSERT_EQ(Export<CallFn>("nKSEAppelle")(host.p(), 0, 0, 0, 1), 0u);
  const uint8_t* record = host.results.data();
  ASSERT_EQ(nReadU16(record, kRecordKind), kKindWideText);
  EXPECT_EQ(nReadU32(record, kRecordValue32), 5u);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pReadPointer(record, kRecordWideText))), u"Hello");
  EXPECT_EQ(pReadPointer(record, kRecordAnsiText), nullptr);
  const auto operation = Export<OperationFn>("nKSEOperation");
  EXPECT_EQ(operation(host.p(), 5, kKindAnsiText, 0), 0u);
  EXPECT_STREQ(static_cast<const char*>(pReadPointer(record, kRecordAnsiText)), "Hello");
  const struct {
    uint32_t operation, kind, argument, result;
  } refused[] = {{7, kKindAnsiText, 1, 8}, {5, kKindBuffer, 0, 10}, {9, 0, 0, 1}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(operation(host.p(), c.operation, c.kind, c.argument), c.result);
  }
  // The error block: the 8-bit message is made once and then kept.
  Export<PushFn>("nKSEEmpile")(host.p(), u"Missing", kKindWideText);
  EXPECT_EQ(Export<CallFn>("nKSEAppelle")(host.p(), 0, 0, 0, 1), 10u);
  ASSERT_EQ(operation(host.p(), 6, kKindAnsiText, 0), 0u);
  const void* message = pReadPointer(host.errors.data(), kErrorMessageAnsi);
  ASSERT_NE(message, nullptr);
  const void* wide = pReadPointer(host.errors.data(), kErrorMessage);
  EXPECT_EQ(std::string(static_cast<const char*>(message)).size(),
            std::u16string(static_cast<const char16_t*>(wide)).size());
  EXPECT_EQ(operation(host.p(), 6, kKindAnsiText, 0), 0u);
  EXPECT_EQ(pReadPointer(host.errors.data(), kErrorMessageAnsi), message);
  EXPECT_EQ(operation(host.p(), 6, kKindWideText, 0), 0u);
  EXPECT_EQ(pReadPointer(host.errors.data(), kErrorMessage), wide);
  Export<HandleFn>("KSETerm")(host.p());
}

using ContextFn = void* (*)(void*, void*);

TEST_F(EmbeddingHost, CallsRunInTheContextTheHostMakesCurrent) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  const auto get = Export<void* (*)(void*)>("pKSEGetContexteElement");
  const auto modify = Export<ContextFn>("pKSEModifieContexteElement");
  const auto restore = Export<ContextFn>("pKSERestaureContexteElement");
  void* main = nullptr;
  ASSERT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &main), 0u);
  ASSERT_NE(main, nullptr);
  // Without an override nothing is restored.
  EXPECT_EQ(restore(host.p(), nullptr), nullptr);
  EXPECT_EQ(get(host.p()), nullptr);
  // No context given: the main context becomes the override.
  EXPECT_EQ(modify(host.p(), nullptr), nullptr);
  EXPECT_EQ(get(host.p()), main);
  void* context = nullptr;
  EXPECT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &context), 0u);
  EXPECT_EQ(context, main);
  EXPECT_EQ(restore(host.p(), nullptr), main);
  EXPECT_EQ(get(host.p()), nullptr);
  Export<HandleFn>("KSETerm")(host.p());
}

}  // namespace

namespace {

using ExistsFn = uint32_t (*)(void*, const char16_t*, uint32_t*);
using FindContextFn = void* (*)(void*, void*, const char16_t*);
using FindContextAnsiFn = void* (*)(void*, void*, const char*);

TEST_F(EmbeddingHost, NamesThatNameNothingAreAnsweredWithoutAnError) {
  Load();
  SHostHandle host(16);
  const auto exists = Export<ExistsFn>("nKSEChampExiste");
  uint32_t flag = 7;
  EXPECT_EQ(exists(host.p(), u"EDT_Name", &flag), 10u);  // not started
  EXPECT_EQ(flag, 0u);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  for (const char16_t* name : {u"EDT_Name", u"", static_cast<const char16_t*>(nullptr)}) {
    flag = 7;
    EXPECT_EQ(exists(host.p(), name, &flag), 0u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(host.nError(), 0);
  }
  EXPECT_EQ(Export<FindContextFn>("pKSEChercheContexteElement")(host.p(), nullptr, u"EDT_Name"), nullptr);
  EXPECT_EQ(Export<FindContextAnsiFn>("pKSEChercheContexteElementA")(host.p(), nullptr, "\x80T"), nullptr);
  EXPECT_EQ(Export<FindContextFn>("pKSEChercheContexteElement")(nullptr, nullptr, u"X"), nullptr);
  // Nothing was left pending: the next call runs.
  const int32_t a = 1, b = 2;
  const auto push = Export<PushFn>("nKSEEmpile");
  push(host.p(), u"add", kKindWideText);
  push(host.p(), &a, kKindInt32);
  push(host.p(), &b, kKindInt32);
  EXPECT_EQ(Export<CallFn>("nKSEAppelle")(host.p(), 0, 0, 0, 3), 0u);
  EXPECT_EQ(host.nValue64(0), 3);
  Export<HandleFn>("KSETerm")(host.p());
}

using ProcessFn = uint32_t (*)(void*, const char16_t*, int32_t, uint32_t);

TEST_F(EmbeddingHost, AnElementsProcessNeedsAKindAndAKnownElement) {
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto run = Export<ProcessFn>("nKSEExecuteTraitement");
  EXPECT_EQ(run(host.p(), nullptr, 14, 0), 8u);
  // Event 0 names no process.
  EXPECT_EQ(run(host.p(), u"WIN_Main", 0, 1), 10u);
  EXPECT_EQ(host.nError(), 1061);
  // The error blocks the next run until the host resets it.
  EXPECT_EQ(run(host.p(), u"WIN_Main", 14, 0), 11u);
  Export<HandleFn>("KSEReprise")(host.p());
  EXPECT_EQ(run(host.p(), u"NoSuchWindow", 14, 0), 10u);
  EXPECT_EQ(host.nError(), 1017);
  Export<HandleFn>("KSEReprise")(host.p());
  // The context's stack is as before: a call still finds its arguments.
  const int32_t a = 2, b = 5;
  const auto push = Export<PushFn>("nKSEEmpile");
  push(host.p(), u"Add", kKindWideText);
  push(host.p(), &a, kKindInt32);
  push(host.p(), &b, kKindInt32);
  EXPECT_EQ(Export<CallFn>("nKSEAppelle")(host.p(), 0, 0, 0, 3), 0u);
  EXPECT_EQ(host.nValue64(0), 7);
  Export<HandleFn>("KSETerm")(host.p());
}

}  // namespace

namespace {

// The project's texts in French (language 1) and English (language 2).
fixture::ApplicationSpec TranslatedApplication() {
  fixture::ApplicationSpec spec = Application();
  fixture::TextTableSpec french, english;
  french.texts = {{1, u"Bonjour"}, {2, u"Fin"}, {500, u"Dernier"}};
  french.highest = 500;
  english.texts = {{1, u"Hello"}};
  english.highest = 1;
  spec.texts = {{1, french}, {2, english}};
  return spec;
}

const char16_t* pszWide(const uint8_t* record) {
  return static_cast<const char16_t*>(pReadPointer(record, kRecordWideText));
}

TEST_F(EmbeddingHost, TranslatedTextsComeFromTheProjectInItsLanguage) {
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(TranslatedApplication(), &error);
  ASSERT_FALSE(bytes.empty()) << error;
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "Lang.kvl").string(), bytes));
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\Lang.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  const auto operation = Export<OperationFn>("nKSEOperation");
  const auto library = [](const char16_t* name) { return uint32_t(reinterpret_cast<uintptr_t>(name)); };
  const struct {
    const char* what;
    uint32_t operation, kind, argument, result;
    const char16_t* text;  // record 0 on success
    int32_t error;
  } cases[] = {
      {"the first text", 1, 1, 0, 0, u"Bonjour", 0},
      {"the last number of the project", 1, 500, 0, 0, u"Dernier", 0},
      {"a number without a text", 1, 3, 0, 10, nullptr, 2504},
      {"past the project's numbers with no code running", 1, 501, 0, 10, nullptr, 2504},
      {"the main library", 2, library(u"."), 2, 0, u"Fin", 0},
      {"an empty name: as without library", 2, library(u""), 1, 0, u"Bonjour", 0},
      {"the library by its name", 2, library(u"lang"), 1, 0, u"Bonjour", 0},
      {"the library by its file name", 2, library(u"Lang.kvl"), 2, 0, u"Fin", 0},
      {"a library the project does not have", 2, library(u"Other"), 1, 10, nullptr, 2504},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Export<HandleFn>("KSEReprise")(host.p());
    EXPECT_EQ(operation(host.p(), c.operation, c.kind, c.argument), c.result);
    EXPECT_EQ(host.nError(), c.error);
    if (c.text) {
      ASSERT_EQ(host.nCount(), 1u);
      ASSERT_EQ(host.nKind(0), kKindWideText);
      EXPECT_EQ(std::u16string(pszWide(host.results.data())), c.text);
    }
  }
  // A text the host has no record for is refused, not reported as given.
  Write(host.handle.data(), kHandleCapacity, 0u);
  EXPECT_EQ(operation(host.p(), 1, 2, 0), 8u);
  Write(host.handle.data(), kHandleCapacity, 4u);
  EXPECT_EQ(operation(host.p(), 1, 2, 0), 0u);
  // Operations 3 and 4 leave the text in the context and the records alone.
  Export<HandleFn>("KSEReprise")(host.p());
  void* main = nullptr;
  ASSERT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &main), 0u);
  ASSERT_NE(main, nullptr);
  const auto* context = static_cast<const CExecContext*>(main);
  EXPECT_EQ(operation(host.p(), 3, 2, 0), 0u);
  EXPECT_EQ(context->m_sHostText, u"Fin");
  EXPECT_EQ(operation(host.p(), 4, library(u"."), 1), 0u);
  EXPECT_EQ(context->m_sHostText, u"Bonjour");
  EXPECT_EQ(std::u16string(pszWide(host.results.data())), u"Fin");  // the last record written by 2
  EXPECT_EQ(operation(host.p(), 3, 7, 0), 10u);
  EXPECT_EQ(host.nError(), 2504);
  EXPECT_EQ(context->m_sHostText, u"Bonjour");
  Export<HandleFn>("KSETerm")(host.p());
}

TEST_F(EmbeddingHost, ComponentsReadTheProjectsTextsThroughTheContext) {
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(TranslatedApplication(), &error);
  ASSERT_FALSE(bytes.empty()) << error;
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "Lang.kvl").string(), bytes));
  Load();
  SHostHandle host(16);
  ASSERT_EQ(Export<InitFn>("nKSEInit")(host.p(), 16, 0), 0u);
  ASSERT_EQ(Export<OpenFn>("nKSEOuvreKVL")(host.p(), u"\\App\\Lang.kvl"), 0u);
  ASSERT_EQ(Export<HandleFn>("nKSEInitProjet")(host.p()), 0u);
  void* main = nullptr;
  ASSERT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &main), 0u);
  ASSERT_NE(main, nullptr);
  // A component calls the library's context through its table.
  IExecContext* table = static_cast<CExecContext*>(main);
  const char16_t* pszFirst = table->pszProjectText(1);
  ASSERT_NE(pszFirst, nullptr);
  EXPECT_EQ(std::u16string(pszFirst), u"Bonjour");
  const char16_t* pszLast = table->pszProjectText(500);
  ASSERT_NE(pszLast, nullptr);
  EXPECT_EQ(std::u16string(pszLast), u"Dernier");
  EXPECT_EQ(table->pszProjectText(3), nullptr);
  EXPECT_EQ(static_cast<CExecContext*>(main)->m_sHostText, u"Dernier");
  Export<HandleFn>("KSETerm")(host.p());
}

}  // namespace

namespace {

using ThreadChannelFn = uint32_t (*)(void*, int32_t);

// Starts the machine with the demo project on the host's handle.
void StartProject(SHostHandle& host, InitFn init, OpenFn open, HandleFn initProject) {
  ASSERT_EQ(init(host.p(), 16, 0), 0u);
  ASSERT_EQ(open(host.p(), u"\\App\\App.kvl"), 0u);
  ASSERT_EQ(initProject(host.p()), 0u);
}

// add(a, b) called on the handle: the call's answer, the sum in *sum.
uint32_t nAdd(PushFn push, CallFn call, SHostHandle& host, int32_t a, int32_t b, int64_t* sum) {
  push(host.p(), u"add", kKindWideText);
  push(host.p(), &a, kKindInt32);
  push(host.p(), &b, kKindInt32);
  const uint32_t answer = call(host.p(), 0, 0, 0, 3);
  *sum = host.nCount() ? host.nValue64(0) : -1;
  return answer;
}

// A thread channel's context is its own, on a record registered for the
// calling thread; an ended binding may be made again on the same handle.
TEST_F(EmbeddingHost, AThreadChannelsContextRunsOnARecordOfItsThread) {
  Load();
  const auto channel = Export<ThreadChannelFn>("nKSEOPMT");
  const auto push = Export<PushFn>("nKSEEmpile");
  const auto call = Export<CallFn>("nKSEAppelle");
  const auto getContext = Export<GetFn>("nKSEGetVM");
  SHostHandle host(16);
  StartProject(host, Export<InitFn>("nKSEInit"), Export<OpenFn>("nKSEOuvreKVL"),
               Export<HandleFn>("nKSEInitProjet"));
  void* main = nullptr;
  ASSERT_EQ(getContext(host.p(), &main), 0u);
  std::thread worker([&] {
    SHostHandle own(16);
    for (int32_t a : {5, 1}) {
      ASSERT_EQ(channel(own.p(), 1), 0u);
      const SChannel* made = pChannelOf(own.p());
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->flags & (kChannelThread | kChannelStartedMachine), uint32_t(kChannelThread));
      void* context = nullptr;
      ASSERT_EQ(getContext(own.p(), &context), 0u);
      ASSERT_NE(context, nullptr);
      EXPECT_NE(context, main);
      const SThreadRecord* record = static_cast<CExecContext*>(context)->m_pThread;
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->m_nThreadId, platform::CurrentThreadId());
      EXPECT_TRUE(static_cast<const CLanguageThread*>(record)->bRegistered);
      EXPECT_EQ(record->m_pCurrentContext, context);
      int64_t sum = 0;
      EXPECT_EQ(nAdd(push, call, own, a, 6, &sum), 0u);
      EXPECT_EQ(sum, a + 6);
      EXPECT_EQ(channel(own.p(), -1), 0u);
      EXPECT_EQ(pChannelOf(own.p()), nullptr);
    }
  });
  worker.join();
  Export<HandleFn>("KSETerm")(host.p());
}

TEST_F(EmbeddingHost, ThreadChannelOptionsThatMakeNoneAreRefused) {
  Load();
  const auto channel = Export<ThreadChannelFn>("nKSEOPMT");
  {
    SHostHandle early(16);
    EXPECT_EQ(channel(early.p(), 1), 19u) << "no running machine";
    EXPECT_EQ(pChannelOf(early.p()), nullptr);
  }
  SHostHandle host(16);
  StartProject(host, Export<InitFn>("nKSEInit"), Export<OpenFn>("nKSEOuvreKVL"),
               Export<HandleFn>("nKSEInitProjet"));
  const struct {
    const char* what;
    int32_t option;
  } cases[] = {{"option 0", 0}, {"the end of a handle without a channel", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SHostHandle fresh(16);
    EXPECT_EQ(channel(fresh.p(), c.option), 19u);
    EXPECT_EQ(pChannelOf(fresh.p()), nullptr);
  }
  int64_t sum = 0;
  EXPECT_EQ(nAdd(Export<PushFn>("nKSEEmpile"), Export<CallFn>("nKSEAppelle"), host, 4, 4, &sum), 0u);
  EXPECT_EQ(sum, 8);
  Export<HandleFn>("KSETerm")(host.p());
}

// The handle that started the machine may be bound too: its channel and its
// start stay, so its end still ends the machine.
TEST_F(EmbeddingHost, AStartingHandleBoundAsAThreadChannelKeepsItsStart) {
  Load();
  const auto channel = Export<ThreadChannelFn>("nKSEOPMT");
  SHostHandle host(16);
  StartProject(host, Export<InitFn>("nKSEInit"), Export<OpenFn>("nKSEOuvreKVL"),
               Export<HandleFn>("nKSEInitProjet"));
  const SChannel* started = pChannelOf(host.p());
  ASSERT_NE(started, nullptr);
  const uint32_t startedFlags = started->flags;
  ASSERT_EQ(channel(host.p(), 1), 0u);
  EXPECT_EQ(pChannelOf(host.p()), started);
  EXPECT_EQ(started->flags, startedFlags | kChannelThread);
  int64_t sum = 0;
  EXPECT_EQ(nAdd(Export<PushFn>("nKSEEmpile"), Export<CallFn>("nKSEAppelle"), host, 4, 4, &sum), 0u);
  EXPECT_EQ(sum, 8);
  EXPECT_EQ(channel(host.p(), -1), 0u);
  EXPECT_EQ(pChannelOf(host.p()), started);
  EXPECT_EQ(started->flags, startedFlags);
  // The machine ends with the handle: an attached probe finds no manager.
  uint8_t attach[kInitBlockSize] = {16, 0, 0, 0, kInitBlockSize};
  attach[kInitFlags] = kInitAttach;
  SHostHandle probe(16);
  ASSERT_EQ(Export<InitExFn>("nKSEInitEx")(probe.p(), attach), 0u);
  void* manager = nullptr;
  const auto getManager = Export<GetFn>("nKSEGetLibShop");
  EXPECT_EQ(getManager(probe.p(), &manager), 0u);
  EXPECT_NE(manager, nullptr);
  Export<HandleFn>("KSETerm")(host.p());
  EXPECT_EQ(getManager(probe.p(), &manager), 0u);
  EXPECT_EQ(manager, nullptr);
  Export<HandleFn>("KSETerm")(probe.p());
}

// A handle bound without a channel of its own holds the host's pointers in
// its error block: they are cleared, never freed.
TEST_F(EmbeddingHost, AHandleBoundWithoutAChannelKeepsTheHostsErrorTexts) {
  Load();
  const auto channel = Export<ThreadChannelFn>("nKSEOPMT");
  SHostHandle host(16);
  StartProject(host, Export<InitFn>("nKSEInit"), Export<OpenFn>("nKSEOuvreKVL"),
               Export<HandleFn>("nKSEInitProjet"));
  static char16_t hostText[] = u"host's";
  static char hostAnsi[] = "host's";
  SHostHandle own(16);
  WritePointer(own.errors.data(), kErrorMessage, hostText);
  WritePointer(own.errors.data(), kErrorMessageAnsi, hostAnsi);
  std::thread([&] {
    ASSERT_EQ(channel(own.p(), 1), 0u);
    EXPECT_EQ(pReadPointer(own.errors.data(), kErrorMessage), nullptr);
    EXPECT_EQ(pReadPointer(own.errors.data(), kErrorMessageAnsi), nullptr);
    EXPECT_EQ(channel(own.p(), -1), 0u);
  }).join();
  Export<HandleFn>("KSETerm")(host.p());
}

}  // namespace

namespace {

int gCompatCalls = 0;
void CountCompat(uint32_t, const char16_t*) { ++gCompatCalls; }

// The compatibility callback a host hands the library moves into the next
// context a component makes through the main context's table; the contexts
// made after it, and the main context, find none. Outside the host's calls
// there is no channel to serve a notice on: nothing is called.
TEST_F(EmbeddingHost, TheNextContextMadeTakesTheHostsCompatibilityCallback) {
  Load();
  SHostHandle host(16);
  StartProject(host, Export<InitFn>("nKSEInit"), Export<OpenFn>("nKSEOuvreKVL"),
               Export<HandleFn>("nKSEInitProjet"));
  using SetCompatibleFn = uint32_t (*)(void*, void*, uint32_t);
  ASSERT_EQ(Export<SetCompatibleFn>("nKSESetCompatible")(host.p(), reinterpret_cast<void*>(&CountCompat), 21), 0u);
  void* main = nullptr;
  ASSERT_EQ(Export<GetFn>("nKSEGetVM")(host.p(), &main), 0u);
  ASSERT_NE(main, nullptr);
  IExecContext* table = static_cast<CExecContext*>(main);
  CExecContext* first = table->pNewChildContext(nullptr, 1);
  CExecContext* second = table->pNewChildContext(nullptr, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->m_CompatCallback.pfnCallback, reinterpret_cast<void*>(&CountCompat));
  EXPECT_EQ(first->m_CompatCallback.pUserData, reinterpret_cast<void*>(uintptr_t(21)));
  EXPECT_EQ(first->m_CompatCallback.pHostRecord, nullptr) << "made outside the host's calls";
  EXPECT_EQ(second->m_CompatCallback.pfnCallback, nullptr);
  EXPECT_EQ(static_cast<CExecContext*>(main)->m_CompatCallback.pfnCallback, nullptr);
  gCompatCalls = 0;
  static_cast<IExecContext*>(first)->HostNotify(1, u"note", 2);
  EXPECT_EQ(gCompatCalls, 0);
  EXPECT_EQ(first->m_nRefCount.load(), 1);
  static_cast<IExecContext*>(first)->Release();
  static_cast<IExecContext*>(second)->Release();
  Export<HandleFn>("KSETerm")(host.p());
}

}  // namespace
