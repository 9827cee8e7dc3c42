// kp200pnt.so reached as the machine reaches it: kp200vm.so's component
// manager loads component 61 by number, binds it by the common protocol
// and creates its objects: the gate object of class 48 and, through the
// library object's element tables, the language functions it declares.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <fstream>

#include "common/component/DrawingInterfaces.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/DevicePaths.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "common/binarystream/BinaryStream.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/types/dictionary/NamesBlock.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

constexpr uint32_t kDrawingComponent = kDrawingComponentNumber;

class DrawingThroughTheManager : public MachineComponentManagerTest {};

TEST_F(DrawingThroughTheManager, ComponentSixtyOneLoadsAndHandsOutItsObjects) {
  CXError error;
  auto* first = static_cast<KelscriptPNT*>(m_manager->pclCreateObject(48, kDrawingComponent, u"KelscriptPNT", &error));
  ASSERT_NE(first, nullptr) << error.nCode;
  auto* second = static_cast<KelscriptPNT*>(m_manager->pclCreateObject(48, kDrawingComponent, u"KelscriptPNT", &error));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->nComponent(), 61);
  EXPECT_EQ(first->AddRef(), 1);
  EXPECT_EQ(first->Release(), 1);
  EXPECT_EQ(first->pIdentity4(), first);
  first->Destroy();
  EXPECT_EQ(second->nComponent(), 61) << "destroying one leaves the other";
  second->Destroy();

  platform::ModuleHandle module = m_manager->hGetLoadedModule(kDrawingComponent);
  ASSERT_NE(module, nullptr);
  using Info = uintptr_t (*)(uint32_t, uint32_t);
  auto info = reinterpret_cast<Info>(platform::GetModuleExport(module, "InfoComposante"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info(0, 0), 13u);
  EXPECT_EQ(info(1, 0), 61u);
  EXPECT_EQ(info(2, 0), 144u);
  EXPECT_EQ(info(34, 0), 47u);
  EXPECT_EQ(info(24, 0), 22u);
  EXPECT_EQ(info(5, 0), 0u);
  EXPECT_EQ(info(3, 0), 1u);
  EXPECT_EQ(info(30, 0), 2u);
  EXPECT_EQ(info(32, 0), 5u);
  // Query 4 at index 0 and query 39 at indexes 0-5 answer empty wide texts.
  ASSERT_NE(info(4, 0), 0u);
  EXPECT_EQ(*reinterpret_cast<const char16_t*>(info(4, 0)), u'\0');
  for (uint32_t index = 0; index < 6; ++index) {
    ASSERT_NE(info(39, index), 0u) << index;
    EXPECT_EQ(*reinterpret_cast<const char16_t*>(info(39, index)), u'\0') << index;
  }
  // The machine opens the names block and finds the names by number.
  CBinaryStream opened;
  ASSERT_TRUE(bOpenNamesBlock(reinterpret_cast<const uint8_t*>(info(40, 0)), uint32_t(info(41, 0)), opened));
  const uint8_t* block = opened.pData();
  EXPECT_EQ(nNamesBlockCount(block, opened.nSize()), 100u);
  struct Row {
    uint32_t number;
    std::u16string name;
  } const rows[] = {{10, u"DrawLine"}, {47, u"DrawFormattedText"}, {48, u"pixRed"}, {88, u"Value"}, {100, u"Element"}};
  for (const Row& row : rows) {
    std::vector<SNamesBlockItem> items;
    ASSERT_TRUE(bReadNamesBlockItems(block, opened.nSize(), row.number, items)) << row.number;
    ASSERT_EQ(items.size(), 3u) << row.number;
    std::u16string name(items[0].length, u'\0');
    for (uint32_t i = 0; i < items[0].length; ++i) name[i] = char16_t(items[0].text[2 * i] | items[0].text[2 * i + 1] << 8);
    EXPECT_EQ(name, row.name);
    EXPECT_EQ(items[1].column, 1);
  }
  std::vector<SNamesBlockItem> none;
  ASSERT_TRUE(bReadNamesBlockItems(block, opened.nSize(), 75, none));
  EXPECT_TRUE(none.empty());
  // The component exports no proxy declarations nor the extended query.
  EXPECT_EQ(platform::GetModuleExport(module, "pQueryProxyEx"), nullptr);
  EXPECT_EQ(platform::GetModuleExport(module, "DeclareProxy"), nullptr);
  EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
}

// The gate "MainPnt" hands out multi-format pictures that load through the
// image component, which the drawing component reaches through the machine.
TEST_F(DrawingThroughTheManager, MainPntPicturesLoadThroughTheImageComponent) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("kp-pictures-" + std::to_string(getpid()));
  std::filesystem::create_directories(root);
  // A 2 x 1 BMP of 24 bits: blue, then white.
  const uint8_t bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                         24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         255, 0, 0, 255, 255, 255, 0, 0};
  static_assert(sizeof bmp == 62);
  std::ofstream(root / "a.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  platform::SetDeviceRoot(root.string());
  CXError error;
  auto* gate = static_cast<IDrawingObjectFactory*>(
      m_manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponent, kDrawingFactoryName, &error));
  ASSERT_NE(gate, nullptr) << error.nCode;
  IPicture* picture = gate->pCreateMultiFormatPicture(nullptr, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->bLoadFromFile(u"\\a.bmp", 0, &error));
  EXPECT_EQ(std::u16string(picture->GetFormatName()), u"BMP");
  EXPECT_EQ(picture->nCellWidth(), 2);
  if (IPictureLock* lock = picture->LockPixels(nullptr, 0)) {
    uint8_t pixel[4] = {};
    EXPECT_TRUE(lock->bLock());
    EXPECT_TRUE(lock->bGetLockedPixel({0, 0}, pixel));
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    lock->Release();
  } else {
    ADD_FAILURE() << "no lock";
  }
  picture->Release();
  gate->Destroy();
  platform::SetDeviceRoot({});
  std::filesystem::remove_all(root);
}

// The gate of the loaded component makes bitmap targets whose pixels a
// caller reaches and whose pictures the image component makes, and
// answers device colours.
TEST_F(DrawingThroughTheManager, MainPntMakesBitmapTargetsAndDeviceColours) {
  CXError error;
  auto* gate = static_cast<IDrawingObjectFactory*>(
      m_manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponent, kDrawingFactoryName, &error));
  ASSERT_NE(gate, nullptr) << error.nCode;
  const int32_t size[2] = {3, 2};
  EXPECT_EQ(gate->pCreateBitmapTarget(size, 2, 4), nullptr) << "a refused mode";
  ITargetOwner* target = gate->pCreateBitmapTarget(size, 2, 0);
  ASSERT_NE(target, nullptr);
  int32_t width = 0, height = 0;
  target->GetSize(&width, &height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  IDrawingTarget* inner = target->QueryTarget();
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner->GetBits(), nullptr) << "32 bits with alpha";
  EXPECT_NE(inner->GetDrawDC(), 0u);
  // Its picture holds an image the image component made of its pixels.
  IPicture* picture = target->CreatePicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->GetImage(), nullptr);
  EXPECT_EQ(picture->nCellWidth(), 3);
  picture->Release();
  EXPECT_EQ(target->Release(), 0);
  const uint32_t system = 0xF6800000;  // the platform's colour of index 0
  EXPECT_NE(gate->nDeviceColour(&system), system);
  gate->Destroy();
}

// A surface of the loaded component, held through the shared interface,
// makes pictures through its gate and answers the image component's texts.
TEST_F(DrawingThroughTheManager, MainPntSurfacesReachTheirComponent) {
  CXError error;
  auto* gate = static_cast<IDrawingObjectFactory*>(
      m_manager->pclCreateObject(kDrawingFactoryClass, kDrawingComponent, kDrawingFactoryName, &error));
  ASSERT_NE(gate, nullptr) << error.nCode;
  const int32_t size[2] = {4, 4};
  ISurface* surface = gate->pCreateSurfaceOnBitmap(size, 2, 0);
  ASSERT_NE(surface, nullptr);
  IPicture* picture = surface->CreatePicture();
  ASSERT_NE(picture, nullptr);
  picture->Release();
  const char16_t* extensions = surface->GetImageExtensionList();
  ASSERT_NE(extensions, nullptr);
  EXPECT_NE(Utf16ToUtf8(extensions).find("bmp"), std::string::npos) << Utf16ToUtf8(extensions);
  EXPECT_NE(surface->GetImageFilterText(), nullptr);
  surface->DrawPixel({56, kPenSolid, 1, 0x0000FF}, {1, 2});
  uint8_t bgra[4] = {};
  ASSERT_TRUE(surface->bGetPixel({1, 2}, bgra));
  EXPECT_EQ(bgra[2], 255);
  EXPECT_EQ(surface->Release(), 0);
  gate->Destroy();
}

}  // namespace
