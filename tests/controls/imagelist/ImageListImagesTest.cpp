// The image list box's row images on screen: image files named by the rows
// load through the real image component (kp200img.so, bound by the
// machine's own component manager) one per tick of the image timer and
// are drawn in their cells; a missing file leaves its cell without image;
// images far from the shown rows are unloaded.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/DevicePaths.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kRed = 0xFF0000;

// A 24-bit picture of one colour, rows bottom-up.
Bytes Bmp(int32_t width, int32_t height, uint32_t colour) {
  const uint32_t row = (uint32_t(width) * 3 + 3) / 4 * 4;
  Bytes b(54 + row * uint32_t(height), 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, uint32_t(b.size()), 4), put(10, 54, 4), put(14, 40, 4);
  put(18, uint32_t(width), 4), put(22, uint32_t(height), 4), put(26, 1, 2), put(28, 24, 2);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) put(54 + y * row + x * 3, colour, 3);
  return b;
}

class ImageListImages : public StandardTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    root_ = std::filesystem::temp_directory_path() / ("kp-cells-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
    platform::SetDeviceRoot(root_.string());
    vmModule_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vmModule_, nullptr) << dlerror();
    vm_ = std::make_unique<CVM>(vmModule_);
    CXError error;
    manager_ = vm_->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(),
                                            &error);
    ASSERT_NE(manager_, nullptr) << error.nCode;
    manager_->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    StandardTest::SetUp();
    ASSERT_NE(pTheApplication(), nullptr);
    pTheApplication()->SetComponentManager(manager_);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 200}));
    const Bytes red = Bmp(8, 8, kRed);
    std::ofstream(root_ / "red.bmp", std::ios::binary).write(reinterpret_cast<const char*>(red.data()),
                                                              std::streamsize(red.size()));
  }
  void TearDown() override {
    StandardTest::TearDown();
    vm_.reset();
    if (vmModule_) dlclose(vmModule_);
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root_);
  }
  // A grid of cells 40 x 34 whose image places are 20 x 10 at (10, 8) in the
// cell.
  CImageListBox27* Grid(int32_t rows, const char16_t* image) {
    CImageListBox27* list = Make<CImageListBox27>(CImageListBox27::kControlType);
    list->nDescX = 10, list->nDescY = 10, list->nDescWidth = 120, list->nDescHeight = 100;
    list->imageWidth = 20, list->imageHeight = 10, list->sideSpace = 10, list->verticalSpacing = 16;
    list->cellMargin = 0;
    list->ComputeCellLayout();
    CTypedValue name;
    name.SetString(image);
    for (int32_t i = 0; i < rows; ++i) list->nAddRow(u"R", &name, 0);
    window_->AddField(list);
    EXPECT_TRUE(list->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    return list;
  }
  // Ticks of the image timer until it stops.
  static void RunImageTimer(CImageListBox27* list) {
    for (int32_t tick = 0; tick < 1000 && list->bImageTimerRunning(); ++tick) {
      ui::SendMessage(list->hWnd(), ui::WM_TIMER, CImageListBox27::kImageTimer, 0);
    }
  }
  uint32_t Pixel(CField* field, int32_t x, int32_t y) {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(field->hWnd(), &origin);
    return platform::display::ScreenCopy()->Read(origin.x + x, origin.y + y);
  }

  std::filesystem::path root_;
  void* vmModule_ = nullptr;
  std::unique_ptr<CVM> vm_;
  CComponentManager* manager_ = nullptr;
};

TEST_F(ImageListImages, ShownRowsLoadTheirImagesOnePerTickAndDrawThem) {
  CImageListBox27* list = Grid(4, u"\\red.bmp");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->bImageTimerRunning()) << "shown rows wait for their images";
  EXPECT_EQ(list->pImageRow(0)->state, kImageToPrepare);
  ui::SendMessage(list->hWnd(), ui::WM_TIMER, CImageListBox27::kImageTimer, 0);
  EXPECT_EQ(list->pImageRow(0)->state, kImageReady) << "one image per tick";
  EXPECT_EQ(list->pImageRow(1)->state, kImageToPrepare);
  RunImageTimer(list);
  for (int32_t row = 0; row < 4; ++row) EXPECT_EQ(list->pImageRow(row)->state, kImageReady) << row;
  EXPECT_FALSE(list->bImageTimerRunning()) << "no work left";
  EXPECT_EQ(Pixel(list, 10 + 10, 8 + 5), kRed) << "the first cell's image, in the middle of its place";
  EXPECT_EQ(Pixel(list, 40 + 10 + 10, 8 + 5), kRed) << "the second cell's";
  EXPECT_NE(Pixel(list, 10, 8), kRed) << "an image smaller than its place keeps its size";
  EXPECT_NE(Pixel(list, 10 + 10, 8 + 20), kRed) << "below the image";
  list->nReleaseReference();
}

TEST_F(ImageListImages, AMissingImageLeavesTheCellWithoutOne) {
  CImageListBox27* list = Grid(2, u"\\missing.bmp");
  ASSERT_NE(list, nullptr);
  TakePendingCode();
  RunImageTimer(list);
  EXPECT_EQ(list->pImageRow(0)->state, kImageDefault);
  EXPECT_EQ(list->pImageRow(1)->state, kImageDefault);
  EXPECT_NE(Pixel(list, 20, 13), kRed);
  TakePendingCode();
  list->nReleaseReference();
}

TEST_F(ImageListImages, ImagesFarFromTheShownRowsAreUnloaded) {
  CImageListBox27* list = Grid(400, u"\\red.bmp");
  ASSERT_NE(list, nullptr);
  RunImageTimer(list);
  const int32_t shown = list->nShownCount();
  ASSERT_GT(shown, 0);
  EXPECT_EQ(list->pImageRow(shown - 1)->state, kImageReady);
  list->Bottom();
  RunImageTimer(list);
  int32_t before = 0, after = 0;
  list->KeptAroundShown(&before, &after);
  EXPECT_EQ(after, 0) << "at the end every kept row is before the shown ones";
  if (list->nFirstItem() - before > 0) {
    EXPECT_EQ(list->pImageRow(0)->state, kImageToPrepare) << "unloaded, to prepare again when shown";
  }
  EXPECT_EQ(list->pImageRow(399)->state, kImageReady);
  list->nReleaseReference();
}

}  // namespace
}  // namespace standardtest
