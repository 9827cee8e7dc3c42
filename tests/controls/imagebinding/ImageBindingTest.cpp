// The control library's binding to the image component, against the real
// kp200img.so loaded by number through the machine's own component manager
// (kp200vm.so): the factory is taken from the gate "MainIMG", the gate is
// given back at once, the factory at the binding's end, and the loads the
// component does not offer yet answer "no image".
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/images/ModuleImageList.h"
#include "platform/Modules.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

class ImageBindingThroughTheManager : public ::testing::Test {
 protected:
  void SetUp() override {
    vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vmModule, nullptr) << dlerror();
    vm = std::make_unique<CVM>(vmModule);
    CXError error;
    manager = vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(),
                                          &error);
    ASSERT_NE(manager, nullptr) << error.nCode;
    manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  }
  void TearDown() override {
    vm.reset();
    if (vmModule) dlclose(vmModule);
  }

  // The holders of the gate: asked once more and given back at once.
  int32_t nGateHolders() {
    auto* gate = static_cast<CImageLibraryProxy*>(manager->pclCreateObject(1, 25, u"MainIMG", nullptr));
    return gate ? gate->Release() : -1;
  }
  // The references on the main image library besides this one.
  int32_t nLibraryReferences() {
    auto exported = reinterpret_cast<CImageFactory* (*)()>(
        platform::GetModuleExport(manager->hGetLoadedModule(25), "pclQueryIMGFactory"));
    return exported ? exported()->Release() : -1;
  }

  void* vmModule = nullptr;
  std::unique_ptr<CVM> vm;
  CComponentManager* manager = nullptr;
};

TEST_F(ImageBindingThroughTheManager, TheBindingKeepsTheFactoryAndGivesTheGateBack) {
  int32_t before = 0;
  {
    CImageModule binding;
    CImageFactory* factory = binding.pBind(manager);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(binding.pBind(manager), factory) << "bound once";
    EXPECT_EQ(nGateHolders(), 0) << "the gate was given back";
    EXPECT_EQ(factory->GetPaletteFlag(), 0u) << "a factory table, not the gate's";
    before = nLibraryReferences();
  }
  EXPECT_EQ(nLibraryReferences(), before - 1) << "the binding's end releases the factory";
  EXPECT_TRUE(vm->bEndComponentManager()) << "the component unloads";
}

TEST_F(ImageBindingThroughTheManager, LoadsTheComponentDoesNotOfferAnswerNoImage) {
  CApplication* application = new CApplication;
  application->SetComponentManager(manager);
  CImageInterface* picture = nullptr;
  ImageSize size;
  CModuleImageList list(nullptr);
  EXPECT_EQ(application->pLoadImageThroughModule(u"pic.png", &list, &picture, &size), nullptr);
  EXPECT_EQ(picture, nullptr);
  static const uint8_t bytes[] = {'B', 'M', 0, 0};
  CXError error;
  EXPECT_FALSE(application->bLoadImageBlockThroughModule(bytes, sizeof bytes, &picture, &size, &error));
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(nGateHolders(), 0);
  int32_t bound = nLibraryReferences();
  application->nReleaseReference();
  EXPECT_EQ(nLibraryReferences(), bound - 1) << "the application's end releases the factory";
  EXPECT_TRUE(vm->bEndComponentManager());
}

}  // namespace
