// kp200pcl.so loaded by number through the machine's own component manager:
// it answers the component protocol as component 44 and hands out its driver.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "pcl/driver/PclDriverInterface.h"
#include "platform/Modules.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

constexpr uint32_t kPclComponent = 44;

TEST(PclThroughTheManager, LoadsAndAnswersAsComponent44) {
  void* vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(vmModule, nullptr) << dlerror();
  {
    CVM vm(vmModule);
    CXError error;
    CComponentManager* manager = vm.pCreateComponentManager(kManagerForLauncher, nullptr, 0,
                                                            Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(manager, nullptr) << error.nCode;
    manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    platform::ModuleHandle module = manager->hGetModule(kPclComponent, &error);
    ASSERT_NE(module, nullptr) << error.nCode;
    auto info = reinterpret_cast<uintptr_t (*)(uint32_t, uint32_t)>(platform::GetModuleExport(module, "InfoComposante"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info(0, 0), 13u);
    EXPECT_EQ(info(1, 0), kPclComponent);
    // The printing caller's request: class 0 of component 44 is the driver.
    auto* driver = static_cast<IPclDriver*>(manager->pclCreateObject(0, kPclComponent, nullptr, &error));
    ASSERT_NE(driver, nullptr) << error.nCode;
    EXPECT_EQ(driver->nInterfaceKind(), 9u);
    EXPECT_EQ(driver->nComponentNumber(), kPclComponent);
    EXPECT_EQ(driver->Destroy(), 0u);
    EXPECT_TRUE(vm.bEndComponentManager());
  }
  dlclose(vmModule);
}

}  // namespace
