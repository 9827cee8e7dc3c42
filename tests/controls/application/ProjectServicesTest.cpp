// Project facts asked of the machine's project object through the component
// manager, and the current window's reference.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentManager.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/DatabaseManager.h"
#include "controls/objectmodel/application/ProjectServices.h"

namespace {

class CFakeProject final : public IVmProject {
 public:
  void Release() noexcept override { ++releases; }
  const char16_t* pszProjectName() noexcept override { return u"Shop"; }
  const char16_t* pszRegistryKey() noexcept override { return u"Software\\Shop\\"; }
  uintptr_t nProjectValue14() noexcept override { return ++reads14; }
  uintptr_t nProjectFlag22() noexcept override { return 22; }
  int releases = 0;
  uintptr_t reads14 = 0;
};

class CFakeManager final : public IComponentManager {
 public:
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t* name, CXError*) noexcept override {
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
  EXPECT_TRUE(manager.asked);
  EXPECT_EQ(application->SavedState().GetStateKeyPath(u"F"), u"Software\\Shop\\F");
  EXPECT_EQ(std::u16string(application->pszGetProjectName()), u"Shop");
  application->ReadProjectValue14();
  application->ReadProjectValue14();  // read once
  EXPECT_EQ(application->nProjectValue14(), 1u);
  EXPECT_EQ(application->bProjectValue22(), 22u);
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
  EXPECT_EQ(window->nReferenceCount(), 2u);
  std::vector<ILanguageObject*> windows;
  application->CollectWindows(windows);
  EXPECT_EQ(windows.size(), 1u);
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
  EXPECT_EQ(application->bDatabasePumpingMessages(), 2u);
  EXPECT_EQ(broker.engineManager.releases, 2);
  broker.offered = false;  // the engine is not there
  EXPECT_EQ(application->bDatabasePumpingMessages(), 0u);
  EXPECT_EQ(broker.engineManager.releases, 2);
  application->nReleaseReference();
}

}  // namespace
