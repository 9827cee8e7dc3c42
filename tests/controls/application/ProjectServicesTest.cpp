// Project facts asked of the machine's project object through the component
// manager, and the current window's reference.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/component/ComponentManager.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/DatabaseManager.h"
#include "controls/objectmodel/application/ProjectServices.h"
#include "common/component/MachineInterface.h"
#include "controls/objectmodel/savedstate/SavedState.h"

namespace {

// Stands in for the machine's project object with fixed answers. It counts releases, because
// whoever asks the manager for the object must release it after each use.
class CFakeProject final : public IVmProject {
 public:
  void Release() noexcept override { ++releases; }
  const char16_t* pszProjectName() noexcept override { return u"Shop"; }
  const char16_t* pszRegistryKey() noexcept override { return u"Software\\Shop\\"; }
  // The answer is the running number of reads: 1 after the first and 2 after a second, so the
  // value itself shows whether the application asked again.
  uint32_t nProjectValue14() noexcept override { return ++reads14; }
  uint32_t nProjectFlag22() noexcept override { return 22; }
  int releases = 0;
  uint32_t reads14 = 0;
};

class CFakeManager final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    // Overwritten on each call, so it describes only the latest request. A request for anything
    // else gets null.
    asked = classId == kClassVmProject && component == 0 && std::u16string(name) == u"VMProjet";
    return asked ? static_cast<IVmProject*>(&project) : nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CFakeProject project;
  bool asked = false;
};

TEST(ProjectServices, FactsComeFromTheProjectObjectWhichIsReleasedAfterUse) {
  auto* application = new CApplication;
  EXPECT_EQ(std::u16string(application->pszGetProjectName()), u"");  // no manager
  EXPECT_EQ(application->bProjectValue22(), 0u);
  CFakeManager manager;
  application->SetComponentManager(&manager);
  // Checked straight after SetComponentManager, so the project object is asked for within that
  // call and not at the first query.
  EXPECT_TRUE(manager.asked);
  // The fake's registry key already ends in a backslash, and the state name is simply put behind
  // it.
  EXPECT_EQ(application->SavedState().GetStateKeyPath(u"F"), u"Software\\Shop\\F");
  EXPECT_EQ(std::u16string(application->pszGetProjectName()), u"Shop");
  application->ReadProjectValue14();
  application->ReadProjectValue14();  // read once
  EXPECT_EQ(application->nProjectValue14(), 1u);
  EXPECT_EQ(application->bProjectValue22(), 22u);
  // Four fits one use each for setting the manager, the project name, the first read of value 14
  // and value 22. A repeated read of value 14 would make it five.
  EXPECT_EQ(manager.project.releases, 4);
  application->nReleaseReference();
}

TEST(ProjectServices, TheCurrentWindowHoldsAReference) {
  class CWindowObject final : public CLanguageObject {
   public:
    uint32_t nGetControlType() noexcept override { return 1; }
  };
  auto* application = new CApplication;
  auto* window = new CWindowObject;
  application->AddWindow(window);
  application->SetCurrentWindow(window);
  // One reference is the creator's from new, the other belongs to the current window. Being in the
  // window list adds none.
  EXPECT_EQ(window->nReferenceCount(), 2u);
  std::vector<ILanguageObject*> windows;
  // The collected pointers carry no reference for the caller to give back: the count below returns
  // to one without any release for them.
  application->CollectWindows(windows);
  EXPECT_EQ(windows.size(), 1u);
  // Removing the window that is current also clears the current window and gives back its
  // reference, so the count drops from 2 to 1 and no stale pointer stays behind.
  application->RemoveWindow(window);
  EXPECT_EQ(application->pCurrentWindow(), nullptr);
  EXPECT_EQ(window->nReferenceCount(), 1u);
  window->nReleaseReference();
  application->nReleaseReference();
}

class CFakeDatabaseManager final : public IDatabaseManager {
 public:
  void Release() noexcept override { ++releases; }
  uintptr_t nPumpingMessages() noexcept override { return pumping; }
  uintptr_t pumping = 0;
  int releases = 0;
};

class CDatabaseBroker final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
    // All three parts of the request must match. A wrong class, component or name gets null and
    // would show up as a pump answer of 0.
    bool engine = classId == kClassDatabaseManager && component == kDatabaseComponent &&
                  std::u16string(name) == u"NDManager";
    return engine && offered ? static_cast<IDatabaseManager*>(&engineManager) : nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  CFakeDatabaseManager engineManager;
  bool offered = true;
};

TEST(ProjectServices, DatabasePumpIsAskedOfTheEngineGateWhichIsReleased) {
  auto* application = new CApplication;
  EXPECT_EQ(application->bDatabasePumpingMessages(), 0u);  // no manager
  CDatabaseBroker broker;
  application->SetComponentManager(&broker);
  EXPECT_EQ(application->bDatabasePumpingMessages(), 0u);
  broker.engineManager.pumping = 2;
  // The engine's number comes through unchanged. A 2 is not reduced to 1, although the method's
  // name suggests a plain yes or no.
  EXPECT_EQ(application->bDatabasePumpingMessages(), 2u);
  // Both calls released the engine manager, including the first one, which answered 0.
  EXPECT_EQ(broker.engineManager.releases, 2);
  broker.offered = false;  // the engine is not there
  EXPECT_EQ(application->bDatabasePumpingMessages(), 0u);
  // With no object given there is nothing to release, so the count stays at 2.
  EXPECT_EQ(broker.engineManager.releases, 2);
  application->nReleaseReference();
}

// The machine's side of the persistence store: its object 8, whose
// operation 7 with 2 gives the handle the manager wraps as the store.
class CStore final : public IPersistenceStore {
 public:
  void Release() noexcept override { ++releases; }
  // Keeps only the value and ignores the names it is stored under. A later write replaces the
  // text.
  void Write(const char16_t*, const char16_t*, const char16_t* value, uintptr_t, uint32_t) noexcept override {
    text = value;
  }
  // Reports 0 and leaves the output pointer untouched, so the caller's text stays as it was before
  // the read. Since nothing is handed out, Free has nothing to do.
  uint32_t nRead(const char16_t*, const char16_t*, const char16_t**, const char16_t*, uintptr_t,
                 void*) noexcept override {
    ++reads;
    return 0;
  }
  void Free(const char16_t*) noexcept override {}
  std::u16string text;
  int reads = 0;
  int releases = 0;
};

// An arbitrary number that is never dereferenced. It only has to travel unchanged from the
// provider to pclWrapLibrary.
constexpr uintptr_t kStoreHandle = 0x5AFE;

// The table pointer must stay the first member, since the operations are found through the start
// of the object.
struct SProvider {
  void* const* table;
  uintptr_t asked = 0;
};
uintptr_t ProviderHandle(void* self, uintptr_t what) {
  static_cast<SProvider*>(self)->asked = what;
  return kStoreHandle;
}
// Eight entries make operation 7 the last one. The others stay null, so calling an operation the
// test does not expect fails at once instead of giving a made-up answer.
const std::array<void*, 8>& ProviderTable() {
  static const std::array<void*, 8> table = [] {
    std::array<void*, 8> t{};
    t[7] = reinterpret_cast<void*>(&ProviderHandle);
    return t;
  }();
  return table;
}

struct SMachine {
  void* const* table;
  SProvider* provider = nullptr;  // object 8; null: the machine has none
  int asks = 0;
};
void* MachineObject(void* self, uintptr_t number, uintptr_t error) {
  auto* machine = static_cast<SMachine*>(self);
  // Counted before the number is checked, so requests that end in null are included.
  ++machine->asks;
  return number == 8 && error ? machine->provider : nullptr;
}
// The array must be longer than kMachineObject, because operator[] does not check the index. The
// table is static and outlives each SMachine that points to it.
const std::array<void*, 81>& MachineTable() {
  static const std::array<void*, 81> table = [] {
    std::array<void*, 81> t{};
    t[kMachineObject] = reinterpret_cast<void*>(&MachineObject);
    return t;
  }();
  return table;
}

class CStoreBroker final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t, uint32_t, const char16_t*, CXError*) noexcept override { return nullptr; }
  void* pclWrapLibrary(void* object, uintptr_t a, uintptr_t b, uintptr_t c, const char16_t* name,
                       CXError* error) noexcept override {
    // Counts every attempt, even one with wrong arguments, which then gets null.
    ++wraps;
    bool asked = object == reinterpret_cast<void*>(kStoreHandle) && a == 1 && b == 4 && c == 1 &&
                 std::u16string(name) == u"Persistance" && error;
    return asked ? static_cast<IPersistenceStore*>(&store) : nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  // The store is part of the broker, so the broker must outlive the application, whose last
  // release still calls the store.
  CStore store;
  int wraps = 0;
};

TEST(PersistenceStore, IsAskedOfTheMachineUntilOneIsGivenThenKeptAndReleasedAtTheEnd) {
  auto* application = new CApplication;
  SProvider provider{ProviderTable().data()};
  SMachine machine{MachineTable().data()};
  CStoreBroker broker;
  EXPECT_EQ(application->pGetPersistence(), nullptr);  // neither machine nor manager
  application->Host().vmInterface = &machine;
  EXPECT_EQ(application->pGetPersistence(), nullptr);  // no manager
  // The machine is not even asked while the manager is missing, as nothing could wrap the handle
  // it gives.
  EXPECT_EQ(machine.asks, 0);
  application->SetComponentManager(&broker);
  EXPECT_EQ(application->pGetPersistence(), nullptr);  // the machine has no object 8
  EXPECT_EQ(application->pGetPersistence(), nullptr);
  EXPECT_EQ(machine.asks, 2) << "a failure is not kept";
  // Without object 8 there is no handle, so the manager is never reached.
  EXPECT_EQ(broker.wraps, 0);

  machine.provider = &provider;
  // Saving fetches the store by itself. This is the third request to the machine, after the two
  // that failed, and the first to succeed.
  application->SaveStateValue(0, u"F", u"Val", u"kept");
  EXPECT_EQ(provider.asked, 2u);
  EXPECT_EQ(broker.store.text, u"kept");
  EXPECT_EQ(application->pGetPersistence(), &broker.store);
  EXPECT_EQ(machine.asks, 3) << "a store given is kept";
  EXPECT_EQ(broker.wraps, 1);
  EXPECT_EQ(broker.store.releases, 0);
  // The kept store is released only as the application goes, and exactly once, however often it
  // was handed out before.
  application->nReleaseReference();
  EXPECT_EQ(broker.store.releases, 1);
}

TEST(PersistenceStore, AReadAsksForTheStoreFirst) {
  auto* application = new CApplication;
  SProvider provider{ProviderTable().data()};
  // The provider is there from the start, so the read below is the first thing to need the store
  // and has to fetch it.
  SMachine machine{MachineTable().data(), &provider};
  CStoreBroker broker;
  application->Host().vmInterface = &machine;
  application->SetComponentManager(&broker);
  char16_t* text = nullptr;
  EXPECT_EQ(application->bLoadStateValue(nullptr, u"F", u"Val", &text), 0);
  EXPECT_EQ(broker.store.reads, 1);
  EXPECT_EQ(text, nullptr);
  application->nReleaseReference();
  EXPECT_EQ(broker.store.releases, 1);
}

}  // namespace
