// The project part of a run loaded from the containers the launcher handed
// over: the project takes the folder of the container that holds its
// description, where its location files and relative paths are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/errors/CXError.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "tools/fixturekit/ProjectWriter.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/code/project/Project.h"
#include "vm/startup/run/RunProject.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

class RunProjectLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-runload-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
  }
  void TearDown() override {
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

TEST_F(RunProjectLoad, TheProjectTakesTheFolderOfTheContainerHoldingItsDescription) {
  const struct {
    const char* file;       // below the device root
    const char16_t* path;   // as handed over
    const char16_t* folder; // the project's
  } cases[] = {
      {"App/App.kvl", u"\\App\\App.kvl", u"\\App"},
      {"App/Sub/App.kvl", u"\\App\\Sub\\App.kvl", u"\\App\\Sub"},
      {"App.kvl", u"\\App.kvl", u""},
  };
  std::string written;
  const fixture::Bytes bytes =
      fixture::WriteApplicationContainer({u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}}, &written);
  ASSERT_FALSE(bytes.empty()) << written;
  CNoComponents components;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path file = root_ / c.file;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(fixture::WriteFileBytes(file.string(), bytes));
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    CXError error;
    ASSERT_TRUE(run.bLoad({{nullptr, c.path, 0}}, u"Demo", error)) << error.nCode;
    EXPECT_EQ(run.pProject()->Folder(), c.folder);
    std::filesystem::remove(file);
  }
}

// Of the containers handed over, the one whose description is named as
// the run (its file name without extension, in any case) is loaded.
TEST_F(RunProjectLoad, TheDescriptionNamedAsTheRunIsLoaded) {
  const struct {
    std::u16string run;
    const char16_t* loaded;  // empty: none, error 2002
  } cases[] = {
      {u"Demo", u"Demo"},
      {u"\\App\\Other", u"Other"},
      {u"\\App\\other.exe", u"Other"},
      {u"\\App\\Absent", u""},
      {u"", u"Demo"},  // no run name, as an embedding host starts: the first
      {u"\\" + std::u16string(254, u'd') + u"\\Demo", u"Demo"},  // 260 characters
      {u"\\" + std::u16string(255, u'd') + u"\\Demo", u""},      // 261: too long to name one
  };
  const struct {
    const char16_t* name;
    const char* file;
  } projects[] = {{u"Demo", "Demo.kvl"}, {u"Other", "Other.kvl"}};
  for (const auto& project : projects) {
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(
        {project.name, u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}}, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / project.file).string(), bytes));
  }
  CNoComponents components;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.run.begin(), c.run.end()));
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    CXError error;
    const bool loaded = run.bLoad({{nullptr, u"\\Demo.kvl", 0}, {nullptr, u"\\Other.kvl", 0}}, c.run, error);
    ASSERT_EQ(loaded, *c.loaded != 0) << error.nCode;
    if (loaded) {
      EXPECT_EQ(run.pProject()->DescribedName(), c.loaded);
    } else {
      EXPECT_EQ(error.nCode, 2002u);
    }
  }
}

// The window the run opens first, as the description gives it.
TEST_F(RunProjectLoad, TheFirstWindowIsRecordedOrNamedWithItsComponent) {
  const struct {
    const char* row;
    const char16_t* window;
    const char16_t* component;
    bool recorded;
    const char16_t* opened;
  } cases[] = {
      {"recorded", u"FEN_Main", u"", true, u"FEN_Main"},
      {"no record of it", u"FEN_Gone", u"", false, u""},
      {"none", u"", u"", true, u""},
      {"a component's", u"FEN_Shop", u"Shop", false, u"Shop.FEN_Shop"},
      {"recorded by a component", u"FEN_Part", u"", false, u"Shop.FEN_Part"},
  };
  CNoComponents components;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    fixture::ApplicationSpec spec{u"Demo", c.window, {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}};
    spec.firstWindowComponent = c.component;
    spec.firstWindowRecorded = c.recorded;
    fixture::DescriptionComponentSpec shop;
    shop.name = u"Shop";
    shop.elements.push_back({u"FEN_Part", u"C:\\Src\\FEN_Part.kwf", 2});
    spec.components.push_back(shop);
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App.kvl").string(), bytes));
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    CXError error;
    ASSERT_TRUE(run.bLoad({{nullptr, u"\\App.kvl", 0}}, u"Demo", error)) << error.nCode;
    EXPECT_EQ(run.FirstWindow(), c.opened);
  }
}

// A debugger link that keeps the code stores it is given and told to forget.
class CStoreRecorder final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void AddCodeStore(CCodeStore* store) noexcept override { added.push_back(store); }
  void ForgetCodeStore(CCodeStore* store) noexcept override { forgotten.push_back(store); }
  std::vector<CCodeStore*> added, forgotten;
};

// The code store of a component project the loaded project makes goes to
// the run's debugger link after the project's own, and both are taken back
// when the run goes.
TEST_F(RunProjectLoad, AComponentProjectsCodeIsTheDebuggersWhileItLives) {
  fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}};
  fixture::DescriptionComponentSpec shop;
  shop.name = u"Shop";
  spec.components.push_back(shop);
  std::string written;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
  ASSERT_FALSE(bytes.empty()) << written;
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "App.kvl").string(), bytes));
  CStoreRecorder link;
  SetRunDebuggerLink(&link);
  std::vector<CCodeStore*> stores;
  {
    CNoComponents components;
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    CXError error;
    ASSERT_TRUE(run.bLoad({{nullptr, u"\\App.kvl", 0}}, u"Demo", error)) << error.nCode;
    CProjectComponentLink* component = run.pProject()->pFindComponentLink(u"Shop");
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->project, nullptr);
    stores = {&run.pProject()->CodeStore(), &component->project->CodeStore()};
    EXPECT_EQ(link.added, stores);
    EXPECT_TRUE(link.forgotten.empty());
  }
  SetRunDebuggerLink(nullptr);
  std::sort(stores.begin(), stores.end());
  std::sort(link.forgotten.begin(), link.forgotten.end());
  EXPECT_EQ(link.forgotten, stores);
  EXPECT_EQ(link.added.size(), 2u);
}

// Code that asks for another first window stops the main context where it
// is, so that the machine can open that window in its place; code that
// ends the application stops it for good.
TEST_F(RunProjectLoad, ARequestForAnotherFirstWindowOrForTheEndStopsTheMainContext) {
  CNoComponents components;
  CRunProject run;
  int stackMark = 0;
  ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
  ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
  CExecContext* main = run.pMainContext();
  ASSERT_EQ(main->m_nState, kStateRunning);
  const char16_t* asked = nullptr;
  static const char16_t** gAsked = nullptr;
  gAsked = &asked;
  auto* const previous = InterpreterHooks().ReopenFirstWindow;
  InterpreterHooks().ReopenFirstWindow = [](const char16_t* window) noexcept { *gAsked = window; };
  main->RestartWithWindow(u"FEN_Next");
  InterpreterHooks().ReopenFirstWindow = previous;
  EXPECT_EQ(std::u16string(asked ? asked : u""), u"FEN_Next");
  EXPECT_EQ(main->m_nState, kStateRestart);
  EXPECT_FALSE(main->m_bRun.load());
  auto* const previousEnd = InterpreterHooks().EndApplication;
  InterpreterHooks().EndApplication = nullptr;
  main->EndApplication(3, u"bye");
  InterpreterHooks().EndApplication = previousEnd;
  EXPECT_EQ(main->m_nState, kStateStopped) << "an end stops it for good";
}

// The window opened in place of the first one runs again what the request
// stopped: the main context and its contexts of the main context's thread,
// whichever context of the project asks; another thread's are left alone.
TEST_F(RunProjectLoad, AWindowOpenedInPlaceOfTheFirstRunsTheContextsTheRequestStopped) {
  CNoComponents components;
  CRunProject run;
  int stackMark = 0;
  ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
  ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
  CExecContext* main = run.pMainContext();
  CExecContext* child = main->pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  CExecContext* grandchild = child->pNewChildContext(nullptr, 1);
  ASSERT_NE(grandchild, nullptr);
  CExecContext* elsewhere = main->pNewChildContext(nullptr, 1);
  ASSERT_NE(elsewhere, nullptr);
  SThreadRecord* const mainThread = elsewhere->m_pThread;
  int otherThread = 0;
  elsewhere->m_pThread = reinterpret_cast<SThreadRecord*>(&otherThread);
  elsewhere->m_nState = kStateStopped;
  elsewhere->m_bRun = false;
  auto* const previous = InterpreterHooks().ReopenFirstWindow;
  InterpreterHooks().ReopenFirstWindow = nullptr;
  main->RestartWithWindow(u"FEN_Next");
  InterpreterHooks().ReopenFirstWindow = previous;
  for (CExecContext* context : {main, child, grandchild}) EXPECT_EQ(context->m_nState, kStateRestart);
  grandchild->ResumeAfterRestart();
  for (CExecContext* context : {main, child, grandchild}) {
    EXPECT_EQ(context->m_nState, kStateRunning);
    EXPECT_TRUE(context->m_bRun.load());
  }
  EXPECT_EQ(elsewhere->m_nState, kStateStopped) << "another thread's context";
  EXPECT_FALSE(elsewhere->m_bRun.load());
  elsewhere->m_pThread = mainThread;
  for (CExecContext* context : {grandchild, child, elsewhere}) context->Release();
}

// A project whose code does not load fails with 1082; when it does not
// come from the one container handed over, the error says it was loaded
// without its own container.
TEST_F(RunProjectLoad, AProjectWhoseCodeDoesNotLoadSaysWhetherItCameFromItsOwnContainer) {
  fixture::ProjectDescriptionSpec description;
  description.name = u"Broken";
  fixture::KvlElement element;
  element.name = u"Broken";
  element.kind = 4097;
  element.mainParts.push_back({0, fixture::WriteProjectDescription(description)});
  element.blockA = {1, 2, 3, 4, 5};  // no code directory
  fixture::KvlContainer broken;
  broken.elements.push_back(element);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "Broken.kvl").string(), fixture::WriteContainer(broken)));
  std::string written;
  const fixture::Bytes demo = fixture::WriteApplicationContainer(
      {u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}}, &written);
  ASSERT_TRUE(fixture::WriteFileBytes((root_ / "Demo.kvl").string(), demo)) << written;
  const struct {
    const char* what;
    std::vector<SHandedContainer> handed;
    const char16_t* run;
    uint32_t code;
    bool withoutContainerLine;
  } cases[] = {
      {"its own container", {{nullptr, u"\\Broken.kvl", 0}}, u"Broken", 1082, false},
      {"one of two containers", {{nullptr, u"\\Demo.kvl", 0}, {nullptr, u"\\Broken.kvl", 0}}, u"Broken", 1082, true},
      {"the other loads", {{nullptr, u"\\Demo.kvl", 0}, {nullptr, u"\\Broken.kvl", 0}}, u"Demo", 0, false},
  };
  CNoComponents components;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRunProject run;
    int stackMark = 0;
    ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
    CXError error;
    EXPECT_EQ(run.bLoad(c.handed, c.run, error), c.code == 0);
    EXPECT_EQ(error.nCode, c.code);
    const std::u16string details = error.pszDebug ? error.pszDebug : u"";
    EXPECT_EQ(details.find(u"Chargement du projet sans KVL") != std::u16string::npos, c.withoutContainerLine);
  }
}

}  // namespace
