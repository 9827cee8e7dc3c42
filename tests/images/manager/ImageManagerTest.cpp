// kp200img.so reached as the launcher reaches it: the machine's own
// kp200vm.so is up, its component manager loads component 25 by number on
// the first request for the gate "MainIMG", and the factory the gate hands
// out is the one of the library's main image library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/component/ImageInterfaces.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "tests/images/ImageFixtures.h"
#include "vm/startup/components/ComponentManager.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

class ImageThroughTheManager : public MachineComponentManagerTest {};

TEST_F(ImageThroughTheManager, TheGateGivesTheMainFactoryThatLoadsAPicture) {
  CXError error;
  auto* gate = static_cast<CImageLibraryProxy*>(m_manager->pclCreateObject(1, kImageComponent, u"MainIMG", &error));
  ASSERT_NE(gate, nullptr) << error.nCode;
  EXPECT_EQ(gate->nComponent(), 25);
  EXPECT_EQ(gate->nMajorVersion(), 2);
  EXPECT_EQ(gate->nMinorVersion(), 1);
  CImageFactory* factory = gate->pGetFactory();
  EXPECT_EQ(gate->Release(), 0) << "handed out once by the manager";
  ASSERT_NE(factory, nullptr);

  platform::ModuleHandle module = m_manager->hGetLoadedModule(kImageComponent);
  ASSERT_NE(module, nullptr);
  auto exported = reinterpret_cast<CImageFactory* (*)()>(platform::GetModuleExport(module, "pclQueryIMGFactory"));
  ASSERT_NE(exported, nullptr);
  CImageFactory* main = exported();
  EXPECT_EQ(main, factory) << "the launcher's attach mode selects the main library";
  main->Release();

  const image_fixtures::Bytes bmp = image_fixtures::MakeBmp(24, 5, 3);
  CImageInterface* image = factory->LoadFromMemoryI(u"splash", bmp.data(), uint32_t(bmp.size()), nullptr);
  ASSERT_NE(image, nullptr);
  int32_t size[2] = {};
  image->GetSize(size);
  EXPECT_EQ(size[0], 5);
  EXPECT_EQ(size[1], 3);
  EXPECT_EQ(image->Release(), 0);
  factory->Release();
  EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
}

}  // namespace
