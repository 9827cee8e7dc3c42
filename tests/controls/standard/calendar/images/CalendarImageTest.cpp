// A calendar's background image: named by property 52, loaded through the
// real image component (kp200img.so, bound by the machine's own component
// manager) at the next paint, drawn under the calendar's elements; a new
// name replaces it, an empty name or a reset releases it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/standard/calendar/Calendar.h"
#include "platform/DevicePaths.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/StandardFixture.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace standardtest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// A 24-bit picture of one colour (rows bottom-up).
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

class CalendarImage : public StandardTest {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("kp-calimg-" + std::to_string(getpid()));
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
    pTheApplication()->SetComponentManager(manager_);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 300, 260}));
    calendar_ = Make<CCalendar>(CCalendar::kControlType);
    ASSERT_NE(calendar_, nullptr);
    const ui::Rect place{10, 10, 220, 190};
    ASSERT_TRUE(calendar_->bCreateFieldWindow(window_->hWnd(), true, nullptr, &place));
    ui::RunUntilIdle();
  }
  void TearDown() override {
    if (calendar_) {
      calendar_->DestroyOwnWindow();
      calendar_->nReleaseReference();
    }
    StandardTest::TearDown();
    vm_.reset();
    if (vmModule_) dlclose(vmModule_);
    platform::SetDeviceRoot({});
    std::filesystem::remove_all(root_);
  }
  void WriteImage(const char* name, uint32_t colour) {
    const Bytes bytes = Bmp(400, 300, colour);
    std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
  }
  void Name(const char16_t* name) {
    CTypedValue value;
    value.SetString(name);
    calendar_->SetProperty52(&value);
  }
  // The pixel of the title bar left of its text, as 0xRRGGBB, once painted.
  uint32_t TitlePixel() {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    const std::string path = "/tmp/kp-calimg-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    unlink(path.c_str());
    ui::Point origin{0, 0};
    ui::ClientToScreen(calendar_->hWnd(), &origin);
    const ui::Rect title = calendar_->Painter().GetTitleTextRect();
    return shot ? shot->Read(origin.x + title.left + 3, origin.y + (title.top + title.bottom) / 2) : 1u;
  }

  std::filesystem::path root_;
  void* vmModule_ = nullptr;
  std::unique_ptr<CVM> vm_;
  CComponentManager* manager_ = nullptr;
  CCalendar* calendar_ = nullptr;
};

TEST_F(CalendarImage, TheNamedImageShowsUnderTheTitleAndANewNameReplacesIt) {
  WriteImage("red.bmp", kRed);
  WriteImage("blue.bmp", kBlue);
  const uint32_t plain = TitlePixel();
  EXPECT_NE(plain, kRed);
  Name(u"\\red.bmp");
  EXPECT_EQ(TitlePixel(), kRed);
  ASSERT_NE(calendar_->Painter().pBackgroundImage(), nullptr);
  Name(u"\\blue.bmp");
  EXPECT_EQ(TitlePixel(), kBlue);
  Name(u"");
  EXPECT_EQ(TitlePixel(), plain);
  EXPECT_EQ(calendar_->Painter().pBackgroundImage(), nullptr) << "an empty name releases the image";
}

TEST_F(CalendarImage, AResetReleasesTheImageAndTheNextPaintLoadsItAgain) {
  WriteImage("red.bmp", kRed);
  Name(u"\\red.bmp");
  EXPECT_EQ(TitlePixel(), kRed);
  calendar_->Painter().ResetImages();
  EXPECT_EQ(calendar_->Painter().pBackgroundImage(), nullptr);
  EXPECT_EQ(TitlePixel(), kRed);
  EXPECT_NE(calendar_->Painter().pBackgroundImage(), nullptr);
}

TEST_F(CalendarImage, AnImageThatDoesNotLoadLeavesThePlainCalendar) {
  const uint32_t plain = TitlePixel();
  Name(u"\\missing.bmp");
  EXPECT_EQ(TitlePixel(), plain);
  EXPECT_EQ(calendar_->Painter().pBackgroundImage(), nullptr);
}

}  // namespace
}  // namespace standardtest
