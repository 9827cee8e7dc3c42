// A test host drives kp200vm.so the way a launcher does: it loads the
// library by file name, hands over the component folder and the
// application's library container through the KS_ exports, and runs the
// application, whose initialisation code gives the end value.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "vm/startup/launcher/ByteBuffer.h"

namespace {

using ListeDllFn = uint32_t (*)(const void*, const char16_t*);
using DonneKvlFn = uint32_t (*)(const char16_t*, uint32_t, uint32_t);
using RunResFn = uint32_t (*)(uint32_t, const char16_t*, const char16_t*, uint32_t*);
struct SCommandBlock {
  const char16_t* text;
  int32_t count;
  const char16_t* const* arguments;
};
using RunResCmdFn = uint32_t (*)(uint32_t, const char16_t*, const SCommandBlock*, uint32_t*);
using SetParamFn = uintptr_t (*)(uint32_t, uintptr_t);
using FinInitFn = void* (*)(void (*)(uintptr_t, uint32_t, uint32_t), uintptr_t);
using ServiceFn = uint32_t (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t);

std::vector<std::u16string> gShown;

int32_t RecordBox(void*, uint32_t, std::u16string_view text, std::u16string_view, uint32_t) {
  gShown.emplace_back(text);
  return platform::kMessageBoxResultOk;
}

std::vector<uintptr_t> gEndOfInit;
void EndOfInit(uintptr_t user, uint32_t flag, uint32_t) { gEndOfInit.push_back(user * 10 + flag); }

class RunRoadHost : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kp-runroad-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App");
    platform::SetDeviceRoot(root_.string());
    gShown.clear();
    gEndOfInit.clear();
    previousHook_ = platform::InstallMessageBoxHook({RecordBox, nullptr});
    vm_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vm_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (vm_) dlclose(vm_);
    platform::InstallMessageBoxHook(previousHook_);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  template <class F>
  F Export(const char* name) {
    auto f = reinterpret_cast<F>(dlsym(vm_, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  void WriteApplication(const fixture::ApplicationSpec& spec) {
    std::string error;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App" / "App.kvl").string(), bytes));
  }
  // The launcher's order: the component folder, the container, the run.
  uint32_t nRun(uint32_t* result, const char16_t* container = u"\\App\\App.kvl") {
    EXPECT_EQ(Export<ListeDllFn>("KS_ListeDLL_W")(nullptr, u"\\Framework"), 1u);
    if (container && Export<DonneKvlFn>("KS_DonneKVL_W")(container, 0, 0) != 1) return 0xDEAD;
    return Export<RunResFn>("KS_Run_Res_W")(0, u"\\App\\Demo", u"-x", result);
  }

  std::filesystem::path root_;
  platform::MessageBoxHook previousHook_;
  void* vm_ = nullptr;
};

TEST_F(RunRoadHost, TheInitialisationCodeGivesTheEndValue) {
  const struct {
    const char* what;
    std::string text;
    uint32_t expected;
  } cases[] = {
      {"an integer", "OP_PUSH_INT32 42\nOP_RETURN_VALUE\n", 42},
      {"a computed integer", "OP_PUSH_INT32 6\nOP_PUSH_INT32 7\nOP_MUL_INT\nOP_RETURN_VALUE\n", 42},
      {"a negative integer", "OP_PUSH_INT32 -3\nOP_RETURN_VALUE\n", uint32_t(-3)},
      {"no value", "OP_RETURN\n", 0xAAAA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteApplication({u"Demo", u"", {{0x30000, c.text}}});
    uint32_t result = 0xAAAA;
    EXPECT_EQ(nRun(&result), 1u);
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(gShown.empty()) << std::string(gShown.front().begin(), gShown.front().end());
    // The next run starts from a fresh library.
    dlclose(vm_);
    vm_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vm_, nullptr);
  }
}

TEST_F(RunRoadHost, TheCommandBlockRunsTheSameWayInBothForms) {
  WriteApplication({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n"}}});
  EXPECT_EQ(Export<ListeDllFn>("KS_ListeDLL_W")(nullptr, u"\\Framework"), 1u);
  EXPECT_EQ(Export<DonneKvlFn>("KS_DonneKVL_W")(u"\\App\\App.kvl", 0, 0), 1u);
  const char16_t* arguments[] = {u"one", u"two words"};
  const SCommandBlock argumentForm{nullptr, 2, arguments};
  uint32_t result = 0;
  EXPECT_EQ(Export<RunResCmdFn>("KS_Run_Res_Cmd_W")(0, u"\\App\\Demo", &argumentForm, &result), 1u);
  EXPECT_EQ(result, 7u);
  // A second run after the first one's teardown loads the project again.
  EXPECT_EQ(Export<DonneKvlFn>("KS_DonneKVL_W")(u"\\App\\App.kvl", 0, 0), 1u);
  const SCommandBlock textForm{u"-a -b", -1, nullptr};
  result = 0;
  EXPECT_EQ(Export<RunResCmdFn>("KS_Run_Res_Cmd_W")(0, u"\\App\\Demo", &textForm, &result), 1u);
  EXPECT_EQ(result, 7u);
  EXPECT_TRUE(gShown.empty());
}

TEST_F(RunRoadHost, AFailedStepIsShownOnceAndTheExportStillAnswersTheRun) {
  const struct {
    const char* what;
    bool writeApplication;
    const char16_t* container;
    uint32_t answer;
  } cases[] = {
      {"no container handed over", false, nullptr, 1},
      {"a container that is missing", false, u"\\App\\App.kvl", 0xDEAD},
      {"a project that does not open its window", true, u"\\App\\App.kvl", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gShown.clear();
    if (c.writeApplication)
      WriteApplication({u"Demo", u"FEN_Main", {{0x30000, "OP_PUSH_INT32 5\nOP_RETURN_VALUE\n"}}});
    uint32_t result = 0xAAAA;
    EXPECT_EQ(nRun(&result, c.container), c.answer);
    EXPECT_EQ(gShown.size(), 1u);
    EXPECT_EQ(result, 0xAAAAu) << "no end value after a failure";
    dlclose(vm_);
    vm_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vm_, nullptr);
  }
}

// With the real control library in the component folder the first window's
// road gets past the application object; the library opens no window yet,
// so the opening call is the one that fails.
TEST_F(RunRoadHost, AFirstWindowGetsPastTheApplicationObject) {
  WriteApplication({u"Demo", u"FEN_Main", {{0x30000, "OP_PUSH_INT32 5\nOP_RETURN_VALUE\n"}}});
  const std::string framework = KP_FRAMEWORK_DIR;
  const std::u16string folder(framework.begin(), framework.end());
  EXPECT_EQ(Export<ListeDllFn>("KS_ListeDLL_W")(nullptr, folder.c_str()), 1u);
  ASSERT_EQ(Export<DonneKvlFn>("KS_DonneKVL_W")(u"\\App\\App.kvl", 0, 0), 1u);
  uint32_t result = 0xAAAA;
  EXPECT_EQ(Export<RunResFn>("KS_Run_Res_W")(0, u"\\App\\Demo", u"-x", &result), 1u);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_NE(gShown.front().find(u"Error code: 1319"), std::u16string::npos) << "the window opening is not there yet";
  EXPECT_NE(gShown.front().find(u"CVM::bFirstWindow"), std::u16string::npos);
}

// A library list that marks the control library for the project's start:
// the start makes its application object before the initialisation code
// runs, and a control library that cannot be loaded stops the start there.
TEST_F(RunRoadHost, TheStartLoadsTheControlLibraryWhenTheListAsksForIt) {
  const std::vector<uint8_t> block = DllListBlock({{6, "kp200obj.dll", 1, 1}});
  const SByteBuffer list{nullptr, block.data(), uint32_t(block.size())};
  const std::string framework = KP_FRAMEWORK_DIR;
  const std::u16string found(framework.begin(), framework.end());
  const struct {
    const char* what;
    std::u16string folder;
    size_t shown;
    uint32_t result;
  } cases[] = {
      {"the library is there", found, 0, 5},
      {"the library is missing", u"\\Framework", 1, 0xAAAA},
  };
  WriteApplication({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 5\nOP_RETURN_VALUE\n"}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gShown.clear();
    EXPECT_EQ(Export<ListeDllFn>("KS_ListeDLL_W")(&list, c.folder.c_str()), 1u);
    ASSERT_EQ(Export<DonneKvlFn>("KS_DonneKVL_W")(u"\\App\\App.kvl", 0, 0), 1u);
    uint32_t result = 0xAAAA;
    EXPECT_EQ(Export<RunResFn>("KS_Run_Res_W")(0, u"\\App\\Demo", u"-x", &result), 1u);
    EXPECT_EQ(gShown.size(), c.shown) << (gShown.empty() ? "" : std::string(gShown[0].begin(), gShown[0].end()));
    EXPECT_EQ(result, c.result) << "the initialisation code runs only after the start";
    dlclose(vm_);
    vm_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vm_, nullptr);
  }
}

// The database engine and every other component the list marks for the
// project's start are loaded before the initialisation code runs: one that
// cannot be loaded stops the start with one box naming its library. The
// test runner waits for its own hand-off, and a component only used by the
// project waits for its first use.
TEST_F(RunRoadHost, TheStartLoadsTheOtherComponentsTheListMarks) {
  const struct {
    const char* what;
    ListEntry entry;
    const char16_t* named;  // in the one box shown, or null for none
    uint32_t result;
  } cases[] = {
      {"the database engine", {7, "kp200nd.dll", 7, 7}, u"kp200nd", 0xAAAA},
      {"another component", {6, "kp200xml.dll", 12, 12}, u"kp200xml", 0xAAAA},
      {"the test runner", {6, "kp200tst.dll", 54, 54}, nullptr, 5},
      {"a component only used", {5, "kp200nd.dll", 7, 7}, nullptr, 5},
  };
  WriteApplication({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 5\nOP_RETURN_VALUE\n"}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gShown.clear();
    const std::vector<uint8_t> block = DllListBlock({c.entry});
    const SByteBuffer list{nullptr, block.data(), uint32_t(block.size())};
    EXPECT_EQ(Export<ListeDllFn>("KS_ListeDLL_W")(&list, u"\\Framework"), 1u);
    ASSERT_EQ(Export<DonneKvlFn>("KS_DonneKVL_W")(u"\\App\\App.kvl", 0, 0), 1u);
    uint32_t result = 0xAAAA;
    EXPECT_EQ(Export<RunResFn>("KS_Run_Res_W")(0, u"\\App\\Demo", u"-x", &result), 1u);
    ASSERT_EQ(gShown.size(), c.named ? 1u : 0u);
    if (c.named) EXPECT_NE(gShown[0].find(c.named), std::u16string::npos) << std::string(gShown[0].begin(), gShown[0].end());
    EXPECT_EQ(result, c.result);
    dlclose(vm_);
    vm_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vm_, nullptr);
  }
}

TEST_F(RunRoadHost, TheEndOfInitialisationCallbackIsCalledOnceWhenTheManagerEnds) {
  WriteApplication({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}});
  EXPECT_EQ(Export<FinInitFn>("KS_DonneFinInit")(EndOfInit, 4), reinterpret_cast<void*>(EndOfInit));
  uint32_t result = 0;
  EXPECT_EQ(nRun(&result), 1u);
  EXPECT_EQ(gEndOfInit, std::vector<uintptr_t>{40});
  // The launcher's close drives the teardown again: nothing more happens.
  EXPECT_EQ(Export<SetParamFn>("KS_SetParam")(1012, 0), 1u);
  EXPECT_EQ(gEndOfInit, std::vector<uintptr_t>{40});
}

TEST_F(RunRoadHost, ServiceRunsAndTheBuildTagAnswerAsThisPlatformDoes) {
  for (const char* name : {"KS_Run_Service_W", "KS_Run_Service_Cmd_W"})
    EXPECT_EQ(Export<ServiceFn>(name)(1, 2, 3, 4), 0u) << name;
  EXPECT_EQ(reinterpret_cast<uint32_t (*)(uintptr_t)>(dlsym(vm_, "KS_Term_Service"))(0), 0u);
  auto setParam = Export<SetParamFn>("KS_SetParam");
  EXPECT_EQ(setParam(1014, 49), 0u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(setParam(1014, 50))), u"06F200051m");
  for (const char* name : {"KS_ListeDLL", "KS_CheminDLL_W", "KS_ListeKVL_W", "KS_ListeKVL", "KS_DonneKVL",
                           "KS_Run_Res"})
    EXPECT_NE(dlsym(vm_, name), nullptr) << name;
}

}  // namespace
