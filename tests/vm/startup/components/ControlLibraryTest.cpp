// The machine's application object of the real control library: made once
// through the library's gate, told of the machine, and given back with the
// gate's use at the end of the run.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/component/ApplicationCompanion.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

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

  // The application's reference count, read through its companion.
  static uint32_t nReferences(IApplicationCompanion* application) {
    application->nAddReference();
    return application->nReleaseReference();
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

}  // namespace
