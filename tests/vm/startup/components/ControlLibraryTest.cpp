// The machine's application object of the real control library: made once
// through the library's gate (at the project's start when the library list
// asks for it), told of the machine and of the first window's open mode,
// and given back with its window part and the gate's use at the end of the
// run.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/component/ApplicationCompanion.h"
#include "common/component/LanguageCompanion.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/DevicePaths.h"
#include "platform/Synchronization.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/component/support/GateDoubles.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/startup/support/ApplicationStandIn.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/events/ProjectWindows.h"
#include "vm/startup/library/MachineContextHost.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/ControlWindowLibrary.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/startup/threads/ProcessLocks.h"

namespace {

class ControlLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    auto block = DllListBlock({{1, "kp200xml.dll", 4, 4}});
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(m_manager, nullptr);
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  }
  void TearDown() override {
    m_vm.reset();
    EXPECT_EQ(BoundObjGate(), nullptr) << "the machine's end gives the gate back";
    ReleaseObjGate();
    if (m_vmModule) dlclose(m_vmModule);
  }

  // The reference count of the object behind a companion.
  template <class Companion>
  static uint32_t nReferences(Companion* companion) {
    companion->nAddReference();
    return companion->nReleaseReference();
  }

  // A new component manager whose library list gives the control library
  // these flags.
  void ListControlLibrary(uint8_t flags) {
    ASSERT_TRUE(m_vm->bEndComponentManager());
    auto block = DllListBlock({{flags, "kp200obj.dll", 1, 1}, {1, "kp200xml.dll", 4, 4}});
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(m_manager, nullptr);
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
};

TEST_F(ControlLibrary, MakesTheApplicationOnce) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(nReferences(application), 2u) << "the library's and the machine's";
  EXPECT_TRUE(m_vm->bInitControlLibrary());
  EXPECT_EQ(m_vm->pApplication(), application);
  EXPECT_EQ(nReferences(application), 2u) << "a second call makes nothing";
  EXPECT_NE(m_vm->pLoadComponent(kControlsComponent, 0, nullptr), nullptr);
}

// The application takes the run's character set (its answer is the one it
// had before); one it refuses fails the change, its error in the object
// passed on.
TEST_F(ControlLibrary, TheApplicationHearsTheCharacterSetOfTheRun) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  CXError error;
  EXPECT_TRUE(m_vm->bSetCharacterSet(238, 0, nullptr, nullptr, reinterpret_cast<uintptr_t>(&error)));
  EXPECT_EQ(application->nSetCharset(161, nullptr), 238) << "the application holds the run's set";
  EXPECT_TRUE(m_vm->bSetCharacterSet(204, 0, nullptr, nullptr, 0)) << "no error object to fill";
  EXPECT_EQ(application->nSetCharset(204, nullptr), 204);
  EXPECT_FALSE(m_vm->bSetCharacterSet(130, 0, nullptr, nullptr, reinterpret_cast<uintptr_t>(&error)))
      << "a set whose code page cannot be converted";
  EXPECT_NE(error.nCode, 0u);
  EXPECT_EQ(m_vm->nCharacterSet, 130u) << "the machine keeps the set it was given";
}

TEST_F(ControlLibrary, TheRunsEndGivesBackTheApplicationAndTheGate) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  application->nAddReference();  // keeps it alive to count
  m_vm->Terminate();
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_EQ(BoundObjGate(), nullptr);
  EXPECT_EQ(application->nReleaseReference(), 1u) << "only the library's reference is left";
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << "made again after the end";
  EXPECT_TRUE(m_vm->bEndComponentManager());
  EXPECT_EQ(m_vm->pApplication(), nullptr) << "given back before the library unloads";
}

// The project's close and an end request have the application close its
// windows; each takes the application with a reference of its own and
// gives it back, with or without an application object.
TEST_F(ControlLibrary, TheCloseAndTheEndRequestTellTheApplicationAndGiveItBack) {
  EXPECT_TRUE(m_vm->bCloseProject(true)) << "no application: nothing to tell";
  EXPECT_FALSE(m_vm->bCloseProject(false));
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  EXPECT_TRUE(m_vm->bCloseProject(true));
  EXPECT_FALSE(m_vm->bCloseProject(false)) << "a first window that failed fails the close";
  EXPECT_EQ(nReferences(application), 2u);
  m_vm->EndProgram(u"bye", 4, false);
  EXPECT_EQ(nReferences(application), 2u);
  EXPECT_EQ(m_vm->pApplication(), application) << "the application stays until the teardown";
}

// The application's windows belong to the main thread: they close once
// with the project's close and with an end asked on the main thread, never
// on the thread of an end asked elsewhere.
TEST_F(ControlLibrary, TheApplicationsWindowsCloseOnceAndOnlyOnTheMainThread) {
  CApplicationStandIn application;
  int object = 0;
  FakeGate gate;
  gate.created = reinterpret_cast<ILanguageObject*>(&object);
  gate.companion = static_cast<IApplicationCompanion*>(&application);
  FakeManager gateMaker;
  gateMaker.gate = &gate;
  CXError error;
  ASSERT_TRUE(bInitObjGate(&gateMaker, &error));
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  ReleaseObjGateUse();  // the machine holds the gate from here
  ASSERT_EQ(m_vm->pApplication(), &application);
  const uint32_t mainThread = platform::CurrentThreadId();
  EXPECT_TRUE(m_vm->bCloseProject(true));
  EXPECT_EQ(application.closingThreads, std::vector<uint32_t>{mainThread}) << "the project's close";
  application.closingThreads.clear();
  std::thread([this] { m_vm->EndProgram(u"bye", 4, false); }).join();
  EXPECT_TRUE(m_vm->bEnding.load());
  EXPECT_TRUE(application.closingThreads.empty()) << "an end asked on another thread";
  m_vm->EndProgram(nullptr, 5, false);
  EXPECT_EQ(application.closingThreads, std::vector<uint32_t>{mainThread}) << "an end asked on the main thread";
  m_vm->ReleaseControlLibrary();
  EXPECT_EQ(application.references, 0u) << "the machine gave the application back";
  EXPECT_EQ(BoundObjGate(), nullptr);
}

// Code that asks, while the first window opens, for another window in its
// place has the machine open that one, through the control library, after
// the opening; the request needs no main context to be made, and the name
// the opening under way reads stays as it was.
TEST_F(ControlLibrary, AWindowAskedForDuringTheOpeningIsOpenedInItsPlace) {
  CVM::Publish(m_vm.get());
  m_vm->Run().firstWindow = u"FEN_Main";
  m_vm->Run().firstWindowMode = kOpenNormal;
  const char16_t* opening = m_vm->Run().firstWindow.c_str();
  CExecContext context;
  context.RestartWithWindow(u"FEN_NextWindowAskedByTheCode");
  EXPECT_TRUE(m_vm->Run().reopenFirstWindow);
  EXPECT_EQ(std::u16string(opening), u"FEN_Main") << "the opening's name is still readable";
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal));
  EXPECT_FALSE(m_vm->Run().reopenFirstWindow) << "opened once";
  EXPECT_EQ(m_vm->Run().firstWindow, u"FEN_NextWindowAskedByTheCode");
  EXPECT_NE(m_vm->pApplication(), nullptr) << "the control library opens it";
  m_vm->Terminate();
  EXPECT_FALSE(m_vm->Run().reopenFirstWindow);
  CVM::Publish(nullptr);
}

// The run's main context with the window opening of a control library
// that has no windows of its own yet: its first-window element makes a
// window of the platform and posts it what the test asks.
class FirstWindowEvents : public ControlLibrary {
 protected:
  static constexpr uint32_t kEndAsked = platform::ui::WM_USER + 7;
  static constexpr uint32_t kCloseAsked = platform::ui::WM_USER + 8;
  static constexpr uint32_t kOtherAsked = platform::ui::WM_USER + 9;

  void SetUp() override {
    ControlLibrary::SetUp();
    static const uint16_t atom = platform::ui::RegisterWindowClass(
        {0, WindowProc, 0, 0, nullptr, 0, 0, 0, nullptr, u"FirstWindowEventsTest"});
    ASSERT_NE(atom, 0);
    gVm = m_vm.get();
    gServed = 0;
    gOpenings = 0;
    gOtherName = u"FEN_Other";
    elementcalls::CTestComponent::gCurrent = &m_windows;
    for (uint32_t i = 0; i <= kElementOpenFirstWindow; ++i)
      m_windows.Add({elementcalls::SSyntax{{0, kTextType}, 1}}, [this](CElementCallRecord* call, CComponentBase*, void**) {
        CRefString name;
        call->pContext->m_pStackTop[-int32_t(call->nArgCount)].nToRefString(&name, 0);
        m_names.push_back(name.pszGet() ? name.pszGet() : u"");
        m_opened = platform::ui::CreateWindow(0, u"FirstWindowEventsTest", u"", platform::ui::WS_POPUP, 0, 0, 10, 10,
                                              0, 0, nullptr, nullptr);
        m_everyOpened.push_back(m_opened);
        ++gOpenings;
        platform::ui::PostMessage(m_opened, m_asked, 0, 0);
        // A window opened in place of another asks for its close.
        m_asked = kCloseAsked;
        if (m_otherAndEndWhileOpening) {
          m_vm->Run().project->pMainContext()->RestartWithWindow(u"FEN_Other");
          m_vm->EndProgram(nullptr, 5, false);
        }
        elementcalls::ResultSlot(call).SetInt32(1);
      });
    CVM::Publish(m_vm.get());
    m_vm->Run().project.reset(new CRunProject);
    int stackMark = 0;
    ASSERT_TRUE(m_vm->Run().project->bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
    ASSERT_TRUE(m_vm->Run().project->bCreateProjectObjects(m_windows, nullptr, 0, u"", {}, u""));
  }
  void TearDown() override {
    for (platform::ui::Hwnd window : m_everyOpened)
      if (platform::ui::IsWindow(window)) platform::ui::DestroyWindow(window);
    platform::ui::Message message;
    while (platform::ui::PeekMessage(&message, 0, 0, 0, platform::ui::PM_REMOVE)) {
    }
    m_vm->Terminate();
    CVM::Publish(nullptr);
    elementcalls::CTestComponent::gCurrent = nullptr;
    ControlLibrary::TearDown();
  }

  static int32_t WindowProc(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
    if (message == kEndAsked || message == kCloseAsked || message == kOtherAsked) ++gServed;
    if (message == kEndAsked) gVm->EndProgram(nullptr, 12, false);
    if (message == kCloseAsked) platform::ui::DestroyWindow(window);
    if (message == kOtherAsked) {
      // The window's code asks for another first window and goes.
      gVm->Run().project->pMainContext()->RestartWithWindow(gOtherName);
      platform::ui::DestroyWindow(window);
    }
    return platform::ui::DefaultWindowProc(window, message, wParam, lParam);
  }

  static constexpr uint32_t kTextType = 16;
  static inline CVM* gVm = nullptr;
  static inline uint32_t gServed = 0;
  static inline std::atomic<uint32_t> gOpenings{0};  // read by the tests' other threads
  static inline const char16_t* gOtherName = nullptr;  // the window the window's code asks for
  elementcalls::CTestComponent m_windows{int32_t(kWindowComponent)};
  uint32_t m_asked = 0;
  std::vector<std::u16string> m_names;  // the windows the control library was asked to open
  bool m_otherAndEndWhileOpening = false;
  platform::ui::Hwnd m_opened = 0;
  std::vector<platform::ui::Hwnd> m_everyOpened;
};

// Once the first window is open the main context's events run until the
// application ends, by an end request of the window's code (the window
// still open) or with the last window's close (no end request).
TEST_F(FirstWindowEvents, TheFirstWindowsEventsRunUntilTheApplicationEnds) {
  const struct {
    const char* what;
    uint32_t asked;
    bool ending;
    bool open;
  } cases[] = {
      {"the window's code closes it", kCloseAsked, false, false},
      {"the window's code ends the application", kEndAsked, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gServed = 0;
    m_asked = c.asked;
    m_vm->Run().firstWindow = u"FEN_Main";
    m_vm->Run().firstWindowMode = kOpenNormal;
    EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal)) << m_vm->Error().nCode;
    ASSERT_NE(m_opened, 0u) << "the control library opened it";
    EXPECT_EQ(gServed, 1u) << "the loop served the window";
    EXPECT_EQ(m_vm->bEnding.load(), c.ending);
    EXPECT_EQ(m_vm->nEndValue, c.ending ? 12u : 0u);
    EXPECT_EQ(platform::ui::IsWindow(m_opened), c.open);
    if (c.open) platform::ui::DestroyWindow(m_opened);
  }
}

// Code that asks, while the events run, for another first window has it
// opened in place of the first, and its events run in turn.
TEST_F(FirstWindowEvents, AWindowAskedForWhileTheEventsRunOpensAndRunsInTurn) {
  m_asked = kOtherAsked;
  m_vm->Run().firstWindow = u"FEN_Main";
  m_vm->Run().firstWindowMode = kOpenNormal;
  CExecContext* child = m_vm->Run().project->pMainContext()->pNewChildContext(nullptr, 1);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal)) << m_vm->Error().nCode;
  EXPECT_EQ(m_names, (std::vector<std::u16string>{u"FEN_Main", u"FEN_Other"}));
  EXPECT_EQ(gServed, 2u) << "each window's message served once";
  EXPECT_FALSE(platform::ui::IsWindow(m_opened));
  EXPECT_FALSE(m_vm->Run().reopenFirstWindow);
  EXPECT_FALSE(m_vm->bEnding.load());
  EXPECT_EQ(child->m_nState, kStateRunning) << "the main context's child the request stopped runs again";
  EXPECT_TRUE(child->m_bRun.load());
  child->Release();
}

// A window asked for by a language thread while the events wait wakes
// them: it opens in place of the first and its events run in turn, until
// the end the thread asks for next.
TEST_F(FirstWindowEvents, AWindowAskedFromAnotherThreadWakesTheEvents) {
  m_asked = platform::ui::WM_NULL;  // the first window waits
  m_vm->Run().firstWindow = u"FEN_Main";
  m_vm->Run().firstWindowMode = kOpenNormal;
  CExecContext* main = m_vm->Run().project->pMainContext();
  std::thread asker([&] {
    const auto waitFor = [](uint32_t openings) {
      for (int i = 0; i < 1000 && gOpenings.load() < openings; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    waitFor(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the events wait
    main->RestartWithWindow(u"FEN_Other");
    waitFor(2);
    m_vm->EndProgram(nullptr, 6, false);
  });
  EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal)) << m_vm->Error().nCode;
  asker.join();
  EXPECT_EQ(m_names, (std::vector<std::u16string>{u"FEN_Main", u"FEN_Other"}));
  EXPECT_EQ(gServed, 1u) << "the second window's message served";
  EXPECT_FALSE(m_vm->Run().reopenFirstWindow);
  EXPECT_EQ(m_vm->nEndValue, 6u);
}

// A window asked for in place of the first one opens as the first window
// does: the application hears the open mode, and a request without a name
// opens the description's first window, none here, so nothing opens.
TEST_F(FirstWindowEvents, AWindowAskedInPlaceOfTheFirstOpensAsTheFirstWindowDoes) {
  const struct {
    const char* what;
    bool beforeTheOpening;  // else asked by the first window's code
    const char16_t* asked;
    uint32_t mode;
    std::vector<std::u16string> names;
    uintptr_t told;
  } cases[] = {
      {"asked before the opening, in a mode the application hears", true, u"FEN_Other", 8, {u"FEN_Other"}, 8},
      {"asked before the opening without a name", true, u"", kOpenNormal, {}, 0},
      {"asked by the window's code without a name", false, u"", kOpenNormal, {u"FEN_Main"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_names.clear();
    gOtherName = c.asked;
    m_asked = c.beforeTheOpening ? kCloseAsked : kOtherAsked;
    m_vm->Run().firstWindow = u"FEN_Main";
    m_vm->Run().firstWindowMode = c.mode;
    if (c.beforeTheOpening) m_vm->Run().project->pMainContext()->RestartWithWindow(c.asked);
    EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal)) << m_vm->Error().nCode;
    EXPECT_EQ(m_names, c.names);
    EXPECT_FALSE(m_vm->Run().reopenFirstWindow);
    ASSERT_NE(m_vm->pApplication(), nullptr);
    EXPECT_EQ(m_vm->pApplication()->nGetHostInteger(), c.told);
    m_vm->pApplication()->SetHostInteger(0);
    if (platform::ui::IsWindow(m_opened)) platform::ui::DestroyWindow(m_opened);
  }
}

// An end asked for while the first window opens wins over another window
// asked for then: nothing more opens and the main context stays stopped.
TEST_F(FirstWindowEvents, AnEndAskedWhileTheWindowOpensWinsOverAnotherWindow) {
  m_asked = kCloseAsked;
  m_otherAndEndWhileOpening = true;
  m_vm->Run().firstWindow = u"FEN_Main";
  m_vm->Run().firstWindowMode = kOpenNormal;
  EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal)) << m_vm->Error().nCode;
  EXPECT_EQ(m_names, std::vector<std::u16string>{u"FEN_Main"});
  EXPECT_EQ(gServed, 0u) << "no events ran after the end";
  EXPECT_EQ(m_vm->Run().project->pMainContext()->m_nState.load(), kStateStopped);
  EXPECT_EQ(m_vm->nEndValue, 5u);
}

// A project that opens no window runs no events: a window of the thread
// that is not the project's (the launcher's splash) does not hold the run.
TEST_F(FirstWindowEvents, WithoutAFirstWindowNoEventsRun) {
  m_opened = platform::ui::CreateWindow(0, u"FirstWindowEventsTest", u"", platform::ui::WS_POPUP, 0, 0, 10, 10, 0,
                                        0, nullptr, nullptr);
  ASSERT_TRUE(platform::ui::PostMessage(m_opened, kEndAsked, 0, 0));
  EXPECT_TRUE(m_vm->bRunFirstWindow(kOpenNormal));
  EXPECT_EQ(gServed, 0u);
  EXPECT_FALSE(m_vm->bEnding.load());
}

TEST_F(ControlLibrary, TheWindowPartIsHeldUntilTheRunsEnd) {
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  ILanguageCompanion* part = m_vm->pApplicationWindowPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(nReferences(part), 2u) << "the application's and the machine's";
  m_vm->Terminate();
  EXPECT_EQ(m_vm->pApplicationWindowPart(), nullptr);
  EXPECT_EQ(nReferences(part), 1u) << "the machine gave its reference back";
  ASSERT_TRUE(m_vm->bInitControlLibrary());
  EXPECT_EQ(m_vm->pApplicationWindowPart(), part);
  EXPECT_EQ(nReferences(part), 2u) << "taken again: one reference, not two";
}

TEST_F(ControlLibrary, TheProjectStartMakesTheApplicationOnlyWhenTheListAsks) {
  const struct {
    const char* what;
    uint8_t flags;
    uint32_t runMode;
    bool made;
  } cases[] = {
      {"asked at the start", 6, kRunStandard, true},
      {"only used by the project", 4, kRunStandard, false},
      {"asked, without user interface", 6, kRunNoUserInterface, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListControlLibrary(c.flags);
    m_vm->nRunModes[0] = c.runMode;
    EXPECT_TRUE(m_vm->bLoadStartComponents()) << m_vm->Error().nCode;
    EXPECT_EQ(m_vm->pApplication() != nullptr, c.made);
    EXPECT_EQ(m_vm->pApplicationWindowPart() != nullptr, c.made);
    EXPECT_EQ(m_manager->hGetLoadedModule(kControlsComponent) != nullptr, c.flags == 6 && c.runMode != kRunNoUserInterface)
        << "a run without a user interface loads no control library";
    m_vm->ReleaseControlLibrary();
    EXPECT_EQ(BoundObjGate(), nullptr);
  }
}

TEST_F(ControlLibrary, AStartThatCannotMakeTheApplicationFailsAndKeepsNothing) {
  ListControlLibrary(6);
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / ("kp-nostart-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  m_manager->SetFolders(Utf8ToUtf16(empty.string()), u"", u"");
  EXPECT_FALSE(m_vm->bLoadStartComponents());
  EXPECT_NE(m_vm->Error().nCode, 0u);
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_EQ(m_vm->pApplicationWindowPart(), nullptr);
  EXPECT_EQ(BoundObjGate(), nullptr);
  std::filesystem::remove_all(empty);
}

// The modes around each accepted one refuse the opening before the
// application object is made; the test runner's mode is refused for want
// of the runner.
TEST_F(ControlLibrary, TheOpenModeDecidesTheOpeningAndWhatTheApplicationHears) {
  const struct {
    uint32_t mode;
    bool opens;
    bool told;
  } cases[] = {
      {0, false, false},    {1, false, false},    {2, true, false},     {3, false, false},
      {7, false, false},    {8, true, true},      {9, false, false},    {17, false, false},
      {18, true, true},     {19, false, false},   {20, true, true},     {21, false, false},
      {257, false, false},  {258, true, false},   {259, true, true},    {260, true, true},
      {261, true, true},    {262, false, false},
  };
  m_vm->Run().firstWindow = u"FEN_Main";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    m_vm->Run().firstWindowMode = 0;
    EXPECT_EQ(m_vm->bOpenFirstWindow(c.mode), c.opens);
    EXPECT_EQ(m_vm->Run().firstWindowMode, c.mode) << "the given mode is kept";
    IApplicationCompanion* application = m_vm->pApplication();
    ASSERT_EQ(application != nullptr, c.opens);
    if (!application) continue;
    EXPECT_EQ(application->nGetHostInteger(), c.told ? c.mode : 0u);
    application->SetHostInteger(0);
    m_vm->ReleaseControlLibrary();
  }
}

// The application's disabled features, read from the library's object;
// this binary does not carry the library's type information.
__attribute__((no_sanitize("vptr"))) CFlagSet DisabledFeaturesOf(IApplicationCompanion* companion) {
  return companion->pApplication()->DisabledFeatures().Words();
}

// The machine published with its host and a device folder, for a test that
// runs a project; all taken back at the end.
struct SPublishedMachine {
  SPublishedMachine(CVM* vm, const std::filesystem::path& root) : root(root) {
    std::filesystem::create_directories(root / "App");
    platform::SetDeviceRoot(root.string());
    CVM::Publish(vm);
    InstallMachineContextHost();
  }
  ~SPublishedMachine() {
    RemoveMachineContextHost();
    CVM::Publish(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

// The project's description holds the feature block as its device buffer;
// once the project is read the machine tells the real library, which reads
// the block through the machine's interface.
TEST_F(ControlLibrary, TheProjectsFeatureBlockSwitchesFeaturesOff) {
  SPublishedMachine published(m_vm.get(), std::filesystem::temp_directory_path() /
                                              ("kp-features-" + std::to_string(getpid())));
  // version 141202, record length 15, words 0 and 1 (set aside), bits 40 and 127
  fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}};
  spec.descriptionBuffers[1] = {0x92, 0x27, 0x02, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 40, 127};
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
  ASSERT_TRUE(fixture::WriteFileBytes((published.root / "App" / "App.kvl").string(), bytes)) << error;
  ASSERT_TRUE(m_vm->bAddContainer(u"\\App\\App.kvl", 0));
  m_vm->Run().runName = u"Demo";
  ASSERT_TRUE(m_vm->bCreateMainThread());
  ASSERT_TRUE(m_vm->bCreateProjectObjects()) << m_vm->Error().nCode;
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  EXPECT_EQ(DisabledFeaturesOf(m_vm->pApplication()).words[1], 0u) << "nothing read before the project";
  m_vm->nInitProject();
  ASSERT_NE(m_vm->Run().project->pDescription(), nullptr) << m_vm->Error().nCode;
  const CFlagSet words = DisabledFeaturesOf(m_vm->pApplication());
  EXPECT_EQ(words.words[0], 0u);
  EXPECT_EQ(words.words[1], 1u << 8) << "bit 40 switched off";
  EXPECT_EQ(words.words[2], 0u);
  EXPECT_EQ(words.words[3], 0x80000000u) << "bit 127 switched off";
  m_vm->Terminate();
}

TEST_F(ControlLibrary, ARunWithoutUserInterfaceTakesNoGate) {
  m_vm->nRunModes[0] = kRunNoUserInterface;
  EXPECT_FALSE(m_vm->bInitControlLibrary());
  EXPECT_EQ(m_vm->Error().nCode, uint32_t(kErrComponentNotAvailable));
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_EQ(BoundObjGate(), nullptr);
}

TEST_F(ControlLibrary, AMachineWithoutComponentManagerFailsWithAnError) {
  ASSERT_TRUE(m_vm->bEndComponentManager());
  EXPECT_FALSE(m_vm->bInitControlLibrary());
  EXPECT_EQ(m_vm->Error().nCode, uint32_t(kErrNoApplicationObject));
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_EQ(BoundObjGate(), nullptr);
}

TEST_F(ControlLibrary, AGateThatCannotBeMadeIsTriedAgainLater) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / ("kp-noobj-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  m_manager->SetFolders(Utf8ToUtf16(empty.string()), u"", u"");
  EXPECT_FALSE(m_vm->bInitControlLibrary());
  EXPECT_NE(m_vm->Error().nCode, 0u);
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_EQ(BoundObjGate(), nullptr);
  std::filesystem::remove_all(empty);
  // The failed attempt gave its use back: the next one binds the gate.
  m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  EXPECT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
}

// Whether the application shows busy: its busy state shows the wait cursor.
bool bShowsWaitCursor() {
  const platform::ui::Hcursor current = platform::ui::SetCursor(0);
  platform::ui::SetCursor(current);
  return current == platform::ui::LoadCursor(0, platform::ui::IDC_WAIT);
}

// A look at the cursor, taken on the main thread inside its wait (1 the
// wait cursor, 0 another, -1 until taken, -2 when refused).
struct SBusyProbe {
  std::atomic<int32_t> seen{-1};
  static void Run(void* request, bool run) noexcept {
    static_cast<SBusyProbe*>(request)->seen.store(run ? int32_t(bShowsWaitCursor()) : -2);
  }
};

// A wait of the main thread shows the application busy once it has lasted
// its 500 passes, and no longer once it ends; its first passes show nothing.
// The wait is one loop, or short loops renewed with one count of passes (as
// the stop of a thread renews its wait).
TEST_F(ControlLibrary, ALongWaitOfTheMainThreadShowsTheApplicationBusyUntilItEnds) {
  using namespace std::chrono_literals;
  const struct {
    const char* name;
    bool (*wait)(platform::ObjectHandle done);
  } waits[] = {
      {"one loop", [](platform::ObjectHandle done) { return bWaitLoop(done, kThreadWaitForever); }},
      {"renewed loops",
       [](platform::ObjectHandle done) {
         CLongWait longWait;
         while (!bWaitLoop(done, 1, kThreadStateWaiting, &longWait)) {
         }
         return true;
       }},
  };
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  CVM::Publish(m_vm.get());
  OpenMainThreadRequests();
  for (const auto& row : waits) {
    SCOPED_TRACE(row.name);
    const platform::ObjectHandle done = platform::CreateEvent(true, false);
    int32_t first = -1;
    bool shownBusy = false;
    std::thread prober([&] {
      const auto look = [&] {
        SBusyProbe probe;
        if (!bPostMainThreadRequest(SBusyProbe::Run, &probe)) return -2;
        while (probe.seen.load() == -1) std::this_thread::sleep_for(1ms);
        return probe.seen.load();
      };
      first = look();
      for (int i = 0; i < 1000 && !shownBusy; ++i) {
        shownBusy = look() == 1;
        std::this_thread::sleep_for(10ms);
      }
      platform::SetEvent(done);
    });
    EXPECT_TRUE(row.wait(done));
    prober.join();
    EXPECT_EQ(first, 0) << "the wait's first pass shows nothing";
    EXPECT_TRUE(shownBusy) << "the long wait shows the application busy";
    EXPECT_FALSE(bShowsWaitCursor()) << "the wait's end ends the busy state";
    EXPECT_EQ(nReferences(application), 2u) << "the wait gives its hold back";
    platform::CloseObject(done);
  }
  CloseMainThreadRequests();
  CVM::Publish(nullptr);
}

// The application object is taken with a reference of the caller's, and
// not while another thread holds the main lock.
TEST_F(ControlLibrary, TheApplicationIsTakenWithAReferenceAndNotWhileAnotherThreadHoldsTheMainLock) {
  EXPECT_EQ(m_vm->pTryTakeApplication(), nullptr) << "none before the control library";
  ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  const uint32_t held = nReferences(application);
  ASSERT_EQ(m_vm->pTryTakeApplication(), application);
  EXPECT_EQ(nReferences(application), held + 1);
  application->nReleaseReference();
  IApplicationCompanion* taken = application;
  std::thread holder([&] {
    const std::lock_guard<std::recursive_mutex> lock(CVM::InitLocks().main);
    std::thread taker([&] { taken = m_vm->pTryTakeApplication(); });
    taker.join();
  });
  holder.join();
  EXPECT_EQ(taken, nullptr);
  EXPECT_EQ(nReferences(application), held);
}

}  // namespace

// A context of the run opens windows through the window library installed
// at library start: the first open starts the control library, whose
// application then hears the open parameter (17), the database context
// (27), the owner in the calling thread's object (20) and, for a reset, 2
// (34) then 1 (81); the library's window-opening element (stood in for:
// the library has no windows yet) gets the window's name.
TEST_F(FirstWindowEvents, TheLanguagesWindowOpensStartAndReachTheControlLibrary) {
  for (uint32_t i = kElementOpenFirstWindow + 1; i <= kElementOpenWindow; ++i)
    m_windows.Add({elementcalls::SSyntax{{0, kTextType}, 1}}, [this](CElementCallRecord* call, CComponentBase*, void**) {
      CRefString name;
      call->pContext->m_pStackTop[-int32_t(call->nArgCount)].nToRefString(&name, 0);
      m_names.push_back(name.pszGet() ? name.pszGet() : u"");
      elementcalls::ResultSlot(call).SetInt32(1);
    });
  InstallControlWindowLibrary();
  IWindowLibrary* library = pInstalledWindowLibrary();
  ASSERT_NE(library, nullptr);
  CExecContext* context = m_vm->Run().project->pMainContext();
  ASSERT_EQ(m_vm->pApplication(), nullptr);
  int owner = 0;
  int database = 0;
  CXError error;
  EXPECT_EQ(context->nOpenWindowModeDb(u"FEN_Orders", &owner, 0, 0x1234, 0, &error, &database), kWindowOpened)
      << error.nCode;
  IApplicationCompanion* application = m_vm->pApplication();
  ASSERT_NE(application, nullptr) << "the open started the control library";
  EXPECT_EQ(m_names, std::vector<std::u16string>{u"FEN_Orders"});
  EXPECT_EQ(context->nStackDepth(), 0u);
  EXPECT_EQ(application->nGetHostWindow(), 0x1234u);
  EXPECT_EQ(application->nGetHostObject(), reinterpret_cast<uintptr_t>(&database));
  EXPECT_EQ(*static_cast<uintptr_t*>(library->pThreadObject(context)), reinterpret_cast<uintptr_t>(&owner));
  application->SetHostInteger(7);
  EXPECT_EQ(context->nOpenWindowPlain(u"FEN_Invoices", nullptr, 0, 0, &error), kWindowOpened);
  EXPECT_EQ(application->nGetHostInteger(), 7u) << "no reset asked";
  EXPECT_EQ(context->nOpenWindowPlain(u"FEN_Invoices", nullptr, kWindowModeReset, 0, &error), kWindowOpened);
  EXPECT_EQ(application->nGetHostInteger(), 1u);
  EXPECT_EQ(m_names.size(), 3u);
  RemoveControlWindowLibrary();
  EXPECT_EQ(pInstalledWindowLibrary(), nullptr);
}

// In a run without user interface the open answers "not done" with the
// machine's own error, and no control library starts.
TEST_F(FirstWindowEvents, AWindowOpenWithoutUserInterfaceGetsTheMachinesError) {
  InstallControlWindowLibrary();
  m_vm->nRunModes[0] = kRunNoUserInterface;
  CExecContext* context = m_vm->Run().project->pMainContext();
  CXError error;
  ASSERT_TRUE(context->bPushInt32(5, &error));
  EXPECT_EQ(context->nOpenWindowPlain(u"FEN_Orders", nullptr, 0, 1, &error), kWindowNotDone);
  EXPECT_EQ(error.nCode, int32_t(kErrComponentNotAvailable));
  EXPECT_EQ(context->nStackDepth(), 0u) << "the caller's argument is popped";
  EXPECT_EQ(m_vm->pApplication(), nullptr);
  EXPECT_TRUE(m_names.empty());
  RemoveControlWindowLibrary();
}
