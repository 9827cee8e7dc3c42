// The component manager loading real component libraries by number: the XML
// component and the managed test component, each its own .so, attached to
// the machine's own kp200vm.so.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/component/CompilerInterfaces.h"
#include "common/component/ComponentBase.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "tests/component/managed/ManagedProbe.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/run/RunRoad.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace {

constexpr int32_t kXml = 4;
constexpr int32_t kManaged = int32_t(kManagedComponentNumber);
constexpr uint8_t kElementsAtStartUsed = 7;

class ComponentManagerLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    // Held by the test as well, so the probe outlives the manager's loads.
    m_managed = dlopen(KP_TEST_MODULE_DIR "/kp200tcm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_managed, nullptr) << dlerror();
    auto probe = reinterpret_cast<ManagedProbe* (*)()>(dlsym(m_managed, "ManagedComponentProbe"));
    ASSERT_NE(probe, nullptr);
    m_probe = probe();
    *m_probe = ManagedProbe{};
    m_vm = std::make_unique<CVM>(m_vmModule);
    auto block = DllListBlock({{kElementsAtStartUsed, "kp200tcm.dll", uint16_t(kManaged), uint16_t(kManaged)},
                              {1, "kp200xml.dll", uint16_t(kXml), uint16_t(kXml)},
                              {3, "kp200absent.dll", 91, 91}});
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &m_error);
    ASSERT_NE(m_manager, nullptr);
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), Utf8ToUtf16(KP_TEST_MODULE_DIR), u"");
  }
  void TearDown() override {
    m_vm.reset();
    if (m_managed) dlclose(m_managed);
    if (m_vmModule) dlclose(m_vmModule);
    if (!m_deviceRoot.empty()) {
      platform::SetDeviceRoot("");
      std::filesystem::remove_all(m_deviceRoot);
    }
  }

  // A new manager whose list names the database engine, in the file given,
  // marked for the start; and the control library when asked.
  bool bRestartWithEngine(const char* file, bool withControls = false) {
    std::vector<ListEntry> rows{{kElementsAtStartUsed, file, uint16_t(kDatabaseComponent), uint16_t(kDatabaseComponent)}};
    if (withControls) rows.push_back({1, "kp200obj.dll", uint16_t(kControlsComponent), uint16_t(kControlsComponent)});
    return bRestartWithList(rows);
  }
  bool bRestartWithList(const std::vector<ListEntry>& rows) {
    if (!m_vm->bEndComponentManager()) return false;
    const auto block = DllListBlock(rows);
    m_error.Reset();
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &m_error);
    if (!m_manager) return false;
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), Utf8ToUtf16(KP_TEST_MODULE_DIR), u"");
    return true;
  }
  bool bManagedLoaded() { return m_manager->hGetLoadedModule(kManaged) != nullptr; }
  uint32_t ComponentMessage(char16_t* buffer, uint32_t length) {
    auto message = reinterpret_cast<uint32_t (*)(uint32_t, char16_t*, uint32_t)>(dlsym(m_managed, "ManagedComponentMessage"));
    return message(kManagedMessage, buffer, length);
  }

  void* m_vmModule = nullptr;
  void* m_managed = nullptr;
  ManagedProbe* m_probe = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
  CXError m_error;
  std::filesystem::path m_deviceRoot;
};

// The database engine's manager comes with the engine's first load, is told
// of the machine, and at the run's end is told to forget it and released;
// an engine that makes no manager is not loaded.
TEST_F(ComponentManagerLoads, TheEnginesFirstLoadMakesItsManagerOnce) {
  const struct {
    const char* what;
    const char* file;
    bool loads;
  } cases[] = {
      {"an engine with its manager", "kp200tcm.dll", true},
      {"a library that makes no manager", "kp200xml.dll", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    *m_probe = ManagedProbe{};
    ASSERT_TRUE(bRestartWithEngine(c.file));
    m_vm->Error().Reset();
    for (int call = 0; call < 2; ++call)
      EXPECT_EQ(m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr) != nullptr, c.loads) << m_vm->Error().nCode;
    EXPECT_EQ(m_vm->Error().bIsError(), !c.loads);
    EXPECT_EQ(m_probe->engineManagersMade, c.loads ? 1u : 0u) << "made once";
    EXPECT_EQ(m_probe->engineMachine, c.loads ? static_cast<void*>(m_vm.get()) : nullptr);
    for (int teardown = 0; teardown < 2; ++teardown) m_vm->Terminate();
    EXPECT_EQ(m_probe->engineMachine, nullptr);
    EXPECT_EQ(m_probe->engineManagerReleases, c.loads ? 1u : 0u) << "released once";
  }
}

// Two threads that load the engine first at once make one manager between
// them, and the run's end gives back the one reference it holds.
TEST_F(ComponentManagerLoads, TwoFirstLoadsAtOnceMakeOneEnginesManager) {
  ASSERT_TRUE(bRestartWithEngine("kp200tcm.dll"));
  m_probe->engineManagerDelayMs = 50;
  void* loaded[2] = {};
  std::thread other([&] { loaded[1] = m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr); });
  loaded[0] = m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr);
  other.join();
  EXPECT_NE(loaded[0], nullptr);
  EXPECT_EQ(loaded[1], loaded[0]);
  EXPECT_EQ(m_probe->engineManagersMade, 1u);
  m_vm->Terminate();
  EXPECT_EQ(m_probe->engineManagerReleases, m_probe->engineManagersMade) << "no reference leaks";
}

// A start of the control library on another thread, by its load or by
// itself, waits while a load holds the project objects: the component
// manager serves one load at a time.
TEST_F(ComponentManagerLoads, TheControlLibrarysStartWaitsForALoadInProgress) {
  const struct {
    const char* what;
    bool (*start)(CVM&);
  } cases[] = {
      {"its load", [](CVM& vm) { return vm.pLoadComponent(kControlsComponent, 0, nullptr) != nullptr; }},
      {"its own start", [](CVM& vm) { return vm.bInitControlLibrary(); }},
  };
  static CVM* vm;
  static bool (*start)(CVM&);
  static std::thread other;
  static std::atomic<bool> started;
  static bool startedDuringLoad;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(bRestartWithEngine("kp200tcm.dll", true));
    *m_probe = ManagedProbe{};
    vm = m_vm.get();
    start = c.start;
    started = false;
    static bool startResult;
    m_probe->engineMaking = [] {
      other = std::thread([] {
        started = true;
        startResult = start(*vm);
      });
      while (!started) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      startedDuringLoad = vm->pApplication() != nullptr;
    };
    EXPECT_NE(m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr), nullptr) << m_vm->Error().nCode;
    other.join();
    EXPECT_FALSE(startedDuringLoad) << "the control library started beside the engine's load";
    EXPECT_TRUE(startResult) << m_vm->Error().nCode;
    EXPECT_NE(m_vm->pApplication(), nullptr);
    m_vm->Terminate();
    EXPECT_EQ(m_vm->pApplication(), nullptr);
    EXPECT_EQ(m_probe->engineManagerReleases, 1u);
  }
}

// Both ends of a run let the engine's manager go while the control
// library's application object is still there.
TEST_F(ComponentManagerLoads, TheEnginesManagerGoesBeforeTheApplicationObject) {
  const struct {
    const char* what;
    bool (*end)(CVM&);
  } cases[] = {
      {"the run's teardown", [](CVM& vm) { vm.Terminate(); return true; }},
      {"the manager's end", [](CVM& vm) { return vm.bEndComponentManager(); }},
      {"the run's end of the manager", [](CVM& vm) { vm.EndComponentManager(true); return true; }},
  };
  static int applicationHeld;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(bRestartWithEngine("kp200tcm.dll", true));
    *m_probe = ManagedProbe{};
    applicationHeld = -1;
    m_probe->engineForgetting = [](void* machine) {
      applicationHeld = static_cast<CVM*>(machine)->pApplication() != nullptr;
    };
    ASSERT_TRUE(m_vm->bInitControlLibrary()) << m_vm->Error().nCode;
    ASSERT_NE(m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr), nullptr) << m_vm->Error().nCode;
    ASSERT_TRUE(c.end(*m_vm));
    EXPECT_EQ(applicationHeld, 1);
    EXPECT_EQ(m_vm->pApplication(), nullptr);
    EXPECT_EQ(m_probe->engineManagerReleases, 1u);
  }
}

// A component listed without elements has no library object: its load
// fails with an error that names it, and not with an empty one.
TEST_F(ComponentManagerLoads, AComponentListedWithoutElementsFailsItsLoadWithAnError) {
  constexpr uint8_t kAtStartUsedNoElements = 6;
  const uint32_t numbers[] = {kDatabaseComponent, uint32_t(kManaged)};
  for (uint32_t number : numbers) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(bRestartWithList({{kAtStartUsedNoElements, "kp200tcm.dll", uint16_t(number), uint16_t(number)}}));
    m_vm->Error().Reset();
    EXPECT_EQ(m_vm->pLoadComponent(number, 0, nullptr), nullptr);
    EXPECT_EQ(m_vm->Error().nCode, kErrComponentNotAvailable);
    m_vm->Terminate();
  }
}

// The start loads the engine through the machine, so its manager is made
// there too, and not merely the engine's library.
TEST_F(ComponentManagerLoads, TheStartMakesTheEnginesManagerWhenTheListMarksTheEngine) {
  ASSERT_TRUE(bRestartWithEngine("kp200tcm.dll"));
  ASSERT_TRUE(m_vm->bLoadStartComponents()) << m_vm->Error().nCode;
  EXPECT_EQ(m_probe->engineManagersMade, 1u);
  EXPECT_EQ(m_probe->engineMachine, static_cast<void*>(m_vm.get()));
  m_vm->Terminate();
  EXPECT_EQ(m_probe->engineManagerReleases, 1u);
}

// A manager that ends before the run's teardown unloads the engine: the
// engine's manager is let go first, so that nothing calls into the freed
// library afterwards.
TEST_F(ComponentManagerLoads, TheManagersEndLetsTheEnginesManagerGoBeforeUnloading) {
  ASSERT_TRUE(bRestartWithEngine("kp200tcm.dll"));
  ASSERT_NE(m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr), nullptr) << m_vm->Error().nCode;
  ASSERT_TRUE(m_vm->bEndComponentManager());
  EXPECT_EQ(m_probe->engineMachine, nullptr);
  EXPECT_EQ(m_probe->engineManagerReleases, 1u);
  m_vm->Terminate();
  EXPECT_EQ(m_probe->engineManagerReleases, 1u) << "released once";
}

// A link told of every unload (added once: the notices last as long as
// the library), noting how many library objects had ended when told.
struct SUnloadNoticeProbe final : IComponentUnloadNotice {
  void ComponentsUnloading() noexcept override {
    ++told;
    if (managed) endsWhenTold = managed->libraryTerms;
  }
  int told = 0;
  const ManagedProbe* managed = nullptr;
  uint32_t endsWhenTold = ~0u;
};
SUnloadNoticeProbe& UnloadNoticeProbe() {
  static SUnloadNoticeProbe probe;
  [[maybe_unused]] static const bool added = (CComponentManager::AddUnloadNotice(probe), true);
  return probe;
}

TEST_F(ComponentManagerLoads, TheUnloadTellsTheLinksBeforeTheComponentsEnd) {
  SUnloadNoticeProbe& notice = UnloadNoticeProbe();
  ASSERT_NE(m_manager->pclCreateObject(kManagedClassPlain, kManaged, u"Plain", &m_error), nullptr) << m_error.nCode;
  notice.told = 0;
  notice.managed = m_probe;
  EXPECT_TRUE(m_manager->bUnloadAll());
  notice.managed = nullptr;
  EXPECT_EQ(notice.told, 1);
  EXPECT_EQ(notice.endsWhenTold, 0u) << "told before the library objects end";
  EXPECT_EQ(m_probe->libraryTerms, 1u);
}

TEST_F(ComponentManagerLoads, LoadsAComponentOnceThroughTheWholeProtocol) {
  EXPECT_FALSE(bManagedLoaded());
  ASSERT_NE(m_manager->pclCreateObject(kManagedClassPlain, kManaged, u"Plain", &m_error), nullptr) << m_error.nCode;
  void* again = m_manager->pclCreateObject(kManagedClassPlain, kManaged, u"Plain", &m_error);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(m_probe->attaches, 1u) << "the second object only creates the object";
  EXPECT_EQ(m_probe->legacyAttaches, 0u);
  EXPECT_EQ(m_probe->conversionBindings, 1u);
  EXPECT_EQ(m_probe->calcBindings, 1u);
  EXPECT_EQ(m_probe->elementChecks, 1u);
  EXPECT_EQ(m_probe->libraryInits, 1u);
  EXPECT_EQ(m_probe->messageCallback, reinterpret_cast<const void*>(&nVmMessageCallback));
  const CComponentRecord* record = m_manager->pRecordAt(kManaged);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->providedCount, 1u) << "DeclareProxy was asked";
  EXPECT_NE(record->libraryObject, nullptr);
  EXPECT_NE(record->execution, nullptr);
  EXPECT_NE(record->info, nullptr);

  m_manager->NotifyAll();
  EXPECT_EQ(m_probe->changes, 1u);
  int report = 0;
  m_manager->ReportMemoryStates(reinterpret_cast<uintptr_t>(&report));
  EXPECT_EQ(m_probe->memoryStates, 1u) << "the one loaded component";
  EXPECT_EQ(m_probe->memoryReport, reinterpret_cast<uintptr_t>(&report));
  EXPECT_EQ(m_probe->memoryRecord, reinterpret_cast<uintptr_t>(record)) << "with its own record";
  ASSERT_TRUE(m_manager->bUnloadAll());
  EXPECT_EQ(m_probe->libraryTerms, 1u);
  EXPECT_EQ(m_probe->detaches, 1u);
  EXPECT_EQ(m_manager->hGetLoadedModule(kManaged), nullptr);
  EXPECT_EQ(m_manager->nRecordSlots(), 0u);
}

TEST_F(ComponentManagerLoads, CreatesObjectsAcrossComponents) {
  // The managed component asks the manager for the XML component's manager
  // object; the XML library is loaded on that first need.
  void* viaManaged = m_manager->pclCreateObject(kManagedClassXmlManager, kManaged, nullptr, &m_error);
  ASSERT_NE(viaManaged, nullptr) << m_error.nCode;
  EXPECT_NE(m_manager->hGetLoadedModule(kXml), nullptr);
  void* direct = m_manager->pclCreateObject(10, kXml, nullptr, &m_error);
  EXPECT_EQ(direct, viaManaged) << "one shared XML manager";
  // Each request took a reference for its caller.
  static_cast<IXmlManager*>(viaManaged)->Release();
  if (direct) static_cast<IXmlManager*>(direct)->Release();
  EXPECT_NE(m_manager->pclGetLibrary(kXml, false, kLookupReport, &m_error), nullptr);
  EXPECT_TRUE(m_manager->bUnloadAll());
}

TEST_F(ComponentManagerLoads, ARefusingComponentLeavesNothingHalfLoaded) {
  const struct {
    const char* what;
    bool ManagedProbe::*refuse;
    int32_t code;  // 0: no error of the manager's own
  } cases[] = {
      {"attach", &ManagedProbe::refuseAttach, 0},
      {"value bindings", &ManagedProbe::refuseConversion, 3009},
      {"element check", &ManagedProbe::refuseElements, 3017},
      {"library object", &ManagedProbe::refuseLibraryInit, 0},
  };
  for (const auto& c : cases) {
    *m_probe = ManagedProbe{};
    m_probe->*c.refuse = true;
    CXError error;
    EXPECT_EQ(m_manager->pclCreateObject(kManagedClassPlain, kManaged, nullptr, &error), nullptr) << c.what;
    if (c.code) {
      EXPECT_EQ(error.nCode, c.code) << c.what;
    }
    EXPECT_FALSE(bManagedLoaded()) << c.what;
    EXPECT_EQ(m_probe->detaches, m_probe->attaches) << c.what << ": every attach was undone";
    EXPECT_EQ(m_manager->pRecordAt(kManaged)->libraryObject, nullptr) << c.what;
  }
  *m_probe = ManagedProbe{};
  EXPECT_NE(m_manager->pclCreateObject(kManagedClassPlain, kManaged, nullptr, &m_error), nullptr)
      << "a refused component loads again once it accepts";
}

TEST_F(ComponentManagerLoads, FallsBackToTheOlderAttach) {
  m_probe->refuseModernAttach = true;
  ASSERT_NE(m_manager->pclCreateObject(kManagedClassPlain, kManaged, nullptr, &m_error), nullptr);
  EXPECT_EQ(m_probe->legacyAttaches, 1u);
}

TEST_F(ComponentManagerLoads, ReportsMissingAndUnavailableComponents) {
  const struct {
    int32_t number;
    int32_t code;
  } cases[] = {{23, 3005}, {2, 3013}, {91, 1065}, {72, 3005}};
  for (const auto& c : cases) {
    CXError error;
    EXPECT_EQ(m_manager->pclCreateObject(1, uint32_t(c.number), nullptr, &error), nullptr) << c.number;
    EXPECT_EQ(error.nCode, c.code) << c.number;
    EXPECT_EQ(m_manager->hGetLoadedModule(uint32_t(c.number)), nullptr) << c.number;
  }
  // A quiet load leaves the caller's error empty.
  CXError quiet;
  EXPECT_FALSE(m_manager->bEnsureLoaded(91, m_manager->pRecordAt(91), kLoadQuiet, true, &quiet));
  EXPECT_FALSE(quiet.bIsError());
}

TEST_F(ComponentManagerLoads, RefusesToUnloadWhileACallIsInFlight) {
  ASSERT_NE(m_manager->pclCreateObject(kManagedClassDestroyManager, kManaged, nullptr, &m_error), nullptr);
  EXPECT_TRUE(m_probe->managerSurvivedDestroy) << "destroying the manager from inside a call is refused";
  EXPECT_TRUE(bManagedLoaded());
  {
    CComponentManager::CallGuard call(*m_manager);
    EXPECT_FALSE(m_manager->bUnloadAll());
    EXPECT_TRUE(bManagedLoaded());
  }
  EXPECT_TRUE(m_manager->bUnloadAll());
  EXPECT_FALSE(bManagedLoaded());
}

TEST_F(ComponentManagerLoads, KeepsTheMachineAsForeignComponentZero) {
  const CComponentRecord* vm = m_manager->pRecordAt(0);
  ASSERT_NE(vm, nullptr);
  EXPECT_TRUE(vm->foreign);
  EXPECT_EQ(vm->execution, nullptr) << "the machine is never attached nor detached";
  EXPECT_EQ(vm->pModule(), m_vmModule);
  EXPECT_EQ(vm->providedCount, 2u);
  EXPECT_EQ(vm->requiredCount, 1u);
  EXPECT_EQ(m_manager->NameOf(0), u"kp200vm.dll");
  EXPECT_EQ(m_manager->NameOf(-1), u"<inconnue>");
  EXPECT_EQ(m_manager->NameOf(23), u"<inconnue>");
  char16_t path[kComponentPathLength];
  ASSERT_TRUE(m_manager->bGetComponentPath(kManaged, path, nullptr));
  EXPECT_EQ(std::u16string(path), Utf8ToUtf16(KP_TEST_MODULE_DIR "/kp200tcm.dll"));
  EXPECT_FALSE(m_manager->bGetComponentPath(23, path, nullptr));
  EXPECT_TRUE(m_manager->bRequestComponent(kManaged));
  EXPECT_EQ(m_manager->pRecordAt(kManaged)->state, uint32_t(kRecordAsked));
  EXPECT_FALSE(m_manager->bRequestComponent(23));
  EXPECT_EQ(m_manager->nKind(), 12u);
  EXPECT_EQ(m_manager->nVersion(), 3u);
}

TEST_F(ComponentManagerLoads, LoadsTheRunTimeCompilerByTheRealProtocol) {
  constexpr uint32_t kCompiler = 26;
  platform::ModuleHandle module = m_manager->hGetModule(kCompiler, &m_error);
  ASSERT_NE(module, nullptr) << m_error.nCode;
  auto info = reinterpret_cast<InfoComposanteFn>(dlsym(module, "InfoComposante"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info(1, 0), kCompiler);
  EXPECT_EQ(m_manager->pRecordAt(kCompiler)->libraryObject, nullptr) << "no language elements, no library object";
  EXPECT_TRUE(m_manager->bUnloadAll());
}

// The compiler's objects through the machine's own requests, the manager
// adding and dropping no reference: each object lives exactly as long as
// its references say (a reference too few is a use after free, one too
// many a leak, both caught by the sanitizer).
TEST_F(ComponentManagerLoads, HandsOutTheRunTimeCompilersObjectsByTheRealProtocol) {
  constexpr uint32_t kCompiler = 26;
  const auto create = [&](uint32_t kind) { return m_manager->pclCreateObject(kind, kCompiler, nullptr, &m_error); };
  // Kind 11: one object, one reference per request.
  auto* shared = static_cast<ICompilerInterface*>(create(11));
  ASSERT_NE(shared, nullptr) << m_error.nCode;
  EXPECT_EQ(create(11), shared);
  shared->Release();
  EXPECT_EQ(shared->nComponentNumber(), kCompiler) << "still held by the second request";
  shared->Release();
  // Kind 15: a new object each time; kind 100 wraps the latest and holds it.
  auto* first = static_cast<ICompilerInterface*>(create(15));
  auto* second = static_cast<ICompilerInterface*>(create(15));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  first->Release();  // the library let it go when the second came
  auto* proxy = static_cast<ICompilerProxy*>(create(100));
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->nComponentNumber(), int32_t(kCompiler));
  EXPECT_EQ(proxy->pCompiler(), second);
  second->Release();
  auto* third = static_cast<ICompilerInterface*>(create(15));  // the library lets the second go
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(proxy->pCompiler()->nComponentNumber(), kCompiler) << "the proxy's reference";
  proxy->Delete();
  third->Release();
  EXPECT_TRUE(m_manager->bUnloadAll());
}

TEST_F(ComponentManagerLoads, LoadsTheControlLibraryAndBindsItsGate) {
  platform::ModuleHandle module = m_manager->hGetModule(kControlsComponent, &m_error);
  ASSERT_NE(module, nullptr) << m_error.nCode;
  auto info = reinterpret_cast<InfoComposanteFn>(dlsym(module, "InfoComposante"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info(1, 0), kControlsComponent);
  EXPECT_NE(m_manager->pRecordAt(kControlsComponent)->libraryObject, nullptr);
  // The gate is made through the manager and its version handshake passes.
  ASSERT_TRUE(bInitObjGate(m_manager, &m_error)) << m_error.nCode;
  ASSERT_NE(BoundObjGate(), nullptr);
  EXPECT_EQ(std::u16string(BoundObjGate()->pszGetVersion()), u"20.0.250.12");
  ReleaseObjGate();
  EXPECT_TRUE(m_manager->bUnloadAll());
}

TEST_F(ComponentManagerLoads, LoadsTheComponentsMarkedForStart) {
  // 90 is marked, 91 too but its file is missing: the walk stops there.
  EXPECT_FALSE(m_manager->bLoadAtStart(&m_error));
  EXPECT_TRUE(bManagedLoaded());
  EXPECT_EQ(m_error.nCode, 1065);
  const std::u16string files = m_manager->ComponentFiles(false);
  EXPECT_NE(files.find(u"kp200vm.dll\t"), std::u16string::npos);
  EXPECT_NE(files.find(u"kp200tcm.dll\t"), std::u16string::npos);
  EXPECT_EQ(files.find(u"kp200xml.dll"), std::u16string::npos) << "not used by the project";
  EXPECT_NE(m_manager->ComponentFiles(true).find(u"kp200xml.dll"), std::u16string::npos);
}

TEST_F(ComponentManagerLoads, ComponentTextsFollowTheTranslationFile) {
  ASSERT_NE(m_manager->pclCreateObject(kManagedClassPlain, kManaged, nullptr, &m_error), nullptr);
  char16_t text[64];
  ComponentMessage(text, 64);
  EXPECT_EQ(std::u16string(text), u"Texte du composant") << "the component's own table";

  // The translation file lives on the device.
  m_deviceRoot = std::filesystem::temp_directory_path() / ("kp_messages_" + std::to_string(getpid()));
  std::filesystem::create_directories(m_deviceRoot);
  platform::SetDeviceRoot(m_deviceRoot.string());
  const std::filesystem::path file = m_deviceRoot / "english.kmf";
  auto bytes = MessageFile(2, {{kManagedMessage, "Component text"}});
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const std::u16string path = u"\\english.kmf";
  ASSERT_EQ(m_manager->nSetTranslationPath(path.c_str()), kTranslationSet);
  EXPECT_EQ(std::u16string(m_probe->translationPath), path) << "command 1 reached the component";
  EXPECT_EQ(ComponentMessage(text, 64), 14u);
  EXPECT_EQ(std::u16string(text), u"Component text");

  EXPECT_EQ(m_manager->nSetTranslationPath(u""), kTranslationSet);
  EXPECT_EQ(std::u16string(m_probe->translationPath), u"");
  ComponentMessage(text, 64);
  EXPECT_EQ(std::u16string(text), u"Texte du composant");

  EXPECT_EQ(m_manager->nSetTranslationPath(u"\\no\\such.kmf"), kTranslationMissing);
  std::ofstream(file, std::ios::binary).write("not a message file", 18);
  EXPECT_EQ(m_manager->nSetTranslationPath(path.c_str()), kTranslationUnreadable);
  EXPECT_TRUE(m_manager->TranslationPath().empty());
}

}  // namespace
