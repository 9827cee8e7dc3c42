// The splash drawn by the real image component: kp200img.so attached to the
// stand-in machine (kpcplhost) hands out its gate through a component
// manager, the splash shows a BMP appended to the program, and the screen
// shows the picture's pixels (against a golden PNG; KP_UPDATE_GOLDENS=1
// writes it anew). The reduced splash shows the picture's first cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "common/component/ComponentManager.h"
#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "launcher/program/Launcher.h"
#include "launcher/splash/Splash.h"
#include "platform/DevicePaths.h"
#include "platform/Modules.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/ui/Paint.h"
#include "tests/images/ImageFixtures.h"
#include "tests/platform/ui/UiFixture.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace gdi = platform::gdi;
using image_fixtures::FixtureColour;

// The size is chosen to divide unevenly: 40 / 10 gives 4 columns of pixels exactly, but 30 / 8
// gives 3.75, so rounding and truncation differ in the reduced splash.
constexpr int32_t kPictureWidth = 40;
constexpr int32_t kPictureHeight = 30;
constexpr uint32_t kAttachMode = 3;
constexpr uint32_t kPlatform = 7;
// The picture starts behind this many filler bytes, so a splash that ignored its offset would read
// filler instead of a picture.
constexpr uint32_t kProgramHeader = 16;

using QueryProxyExFn = void* (*)(uint32_t, uintptr_t);

// The component manager as far as the splash asks it: the image component's
// gate, made by the component's own pQueryProxyEx.
class ImageComponentManager final : public IComponentManager {
 public:
  using IComponentManager::pclCreateObject;
  explicit ImageComponentManager(QueryProxyExFn query) : query_(query) {}
  // Requests for another component get null. The class is passed on to the module's function, and
  // the gate that comes back is the caller's to release.
  void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t*, CXError*) noexcept override {
    if (componentNumber != kImageComponent) return nullptr;
    ++handedOut;
    return query_(classId, kAttachMode - 1);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }

  int32_t handedOut = 0;

 private:
  // Points into the loaded image module, so no object may be asked for once that module is freed.
  QueryProxyExFn query_;
};

// Loads the real modules for each test and writes a fresh program file, so that tests share
// neither component state nor files. A test changes the launcher's record and then shows the
// splash.
class SplashPicture : public ui::UiTest {
 protected:
  void SetUp() override {
    platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile());
    platform::SetFrameworkFolder(KP_FRAMEWORK_DIR);
    // The host is loaded and started first because the attach block below hands its handle to the
    // image module.
    host_ = platform::LoadModuleFile(std::string(KP_TEST_MODULE_DIR) + "/kpcplhost.so");
    ASSERT_NE(host_, nullptr);
    reinterpret_cast<void (*)(platform::ModuleHandle, uintptr_t, uintptr_t)>(
        platform::GetModuleExport(host_, "HostStart"))(host_, 9, 20);
    images_ = platform::LoadModuleFile(std::string(KP_FRAMEWORK_DIR) + "/kp200img.so");
    ASSERT_NE(images_, nullptr);
    execution_ = reinterpret_cast<ExecutionFn>(platform::GetModuleExport(images_, "Execution"));
    auto query = reinterpret_cast<QueryProxyExFn>(platform::GetModuleExport(images_, "pQueryProxyEx"));
    ASSERT_TRUE(execution_ && query);
    // The block begins with its own size and lives on the stack; its address is passed as an
    // integer for the attach call.
    AttachBlock block{sizeof(AttachBlock), host_, kAttachMode, kPlatform, nullptr};
    ASSERT_EQ(execution_(kExecAttach, reinterpret_cast<uintptr_t>(&block), 0), 1u);
    manager_ = std::make_unique<ImageComponentManager>(query);

    // Process id and test name keep tests that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("kp-splash-picture-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "app");
    platform::SetDeviceRoot(root_.string());
    // The splash needs both: without the class its window cannot be made, and without the map the
    // window cannot be bound to its object.
    RegisterHiddenClass(nullptr);
    CreateWindowObjectMap();
    const image_fixtures::Bytes bmp = image_fixtures::MakeBmp(24, kPictureWidth, kPictureHeight);
    // The stream is closed when SetUp returns, so the file is complete before the test body shows
    // the splash.
    std::ofstream file(root_ / "app" / "program.exe", std::ios::binary);
    file << std::string(kProgramHeader, 'M');
    file.write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    // A device path: under the device root set above it names the file just written.
    launcher_.modulePath = u"\\app\\program.exe";
    launcher_.componentManager = manager_.get();
    launcher_.record.splashImageName = u"BMP";
    launcher_.record.splashOffset = kProgramHeader;
    launcher_.record.splashSize = uint32_t(bmp.size());
    // Handle 0 means the desktop. It is marked for repainting because the golden covers the whole
    // screen, not just the splash.
    ui::RedrawWindow(0, nullptr, 0, ui::RDW_INVALIDATE);
  }
  // Runs even when an assertion ended SetUp early, hence the checks for null and for an empty
  // folder. The splash must be closed first, since it holds objects whose code lies in the image
  // module, which is detached and freed further down.
  void TearDown() override {
    CloseSplash(launcher_);
    DestroyWindowObjectMap();
    platform::SetDeviceRoot("");
    if (!root_.empty()) fs::remove_all(root_);
    if (execution_) execution_(kExecDetach, 0, 0);
    if (images_) platform::FreeModule(images_);
    if (host_) platform::FreeModule(host_);
    platform::SetFrameworkFolder({});
  }

  // Gives 0 both when there is no splash object and when the object has no window, so tests check
  // it before they measure the window.
  ui::Hwnd SplashWindow() const { return launcher_.splash ? launcher_.splash->hWindow() : 0; }
  // The window's pixels that differ from the picture's, over `width` by `height`.
  int32_t PixelsOtherThanThePicture(int32_t width, int32_t height) const {
    // Compares on the screen copy, so the window's corner is added to each position. A comparison
    // yields 0 or 1, and the sum is the number of wrong pixels.
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    ui::Rect window{};
    ui::WindowRect(SplashWindow(), &window);
    int32_t differing = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        differing += screen->Read(window.left + x, window.top + y) != FixtureColour(x, y, 24);
    return differing;
  }

  platform::ModuleHandle host_ = nullptr, images_ = nullptr;
  ExecutionFn execution_ = nullptr;
  std::unique_ptr<ImageComponentManager> manager_;
  fs::path root_;
  LauncherObject launcher_;
};

TEST_F(SplashPicture, ShowsThePictureAtItsSizeAndMatchesTheGolden) {
  launcher_.record.splashWithTexts = 1;
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  ui::Rect window{};
  ui::WindowRect(SplashWindow(), &window);
  EXPECT_EQ(window.Width(), kPictureWidth);
  EXPECT_EQ(window.Height(), kPictureHeight);
  EXPECT_EQ(PixelsOtherThanThePicture(kPictureWidth, kPictureHeight), 0);

  std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/launcher/splash/goldens/splash-picture.png";
  // In update mode the file is written first and then read back below, so the run also checks that
  // the PNG keeps the pixels.
  if (std::getenv("KP_UPDATE_GOLDENS")) ASSERT_TRUE(platform::display::WritePng(*screen, golden));
  std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_TRUE(expected);
  // The sizes must agree before the loop, which reads both surfaces at the same positions.
  ASSERT_EQ(expected->Width(), screen->Width());
  ASSERT_EQ(expected->Height(), screen->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < screen->Height(); ++y)
    for (int32_t x = 0; x < screen->Width(); ++x) differing += screen->Read(x, y) != expected->Read(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(SplashPicture, APartialRepaintKeepsThePictureInPlace) {
  launcher_.record.splashWithTexts = 1;
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  // Marks 20 by 14 pixels inside the picture, without erasing. If the picture were drawn from the
  // corner of this part instead of the window's, its pixels would be shifted and counted as
  // different.
  const ui::Rect part{10, 6, 30, 20};
  ui::InvalidateRect(SplashWindow(), &part, false);
  ui::RunUntilIdle();
  EXPECT_EQ(PixelsOtherThanThePicture(kPictureWidth, kPictureHeight), 0);
}

// Pixel (3, 2) of the window is compared with pixel (3, 2) of the picture, so the cell must be the
// top left one at its original scale. The window's fourth row is left out, as the cell is just 3
// pixels high.
TEST_F(SplashPicture, ReducedSplashShowsTheFirstCell) {
  launcher_.record.splashWithTexts = 0;
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  ui::Rect window{};
  ui::WindowRect(SplashWindow(), &window);
  ASSERT_EQ(window.Width(), 4) << "40 / 10";
  ASSERT_EQ(window.Height(), 4) << "30 / 8 = 3.75, rounded";
  // The first cell of the 10 x 8 grid: 4 x 3 pixels (30 / 8, truncated).
  EXPECT_EQ(PixelsOtherThanThePicture(4, 3), 0);
}

TEST_F(SplashPicture, ShowsAJpegPicture) {
  constexpr uint32_t kColour = 0x3366CC;
  const image_fixtures::Bytes jpeg = image_fixtures::MakeFlatJpeg(3, kPictureWidth, kPictureHeight, kColour);
  // Replaces the BMP that SetUp wrote. The header keeps its length, so the record's offset stays
  // right and just name and size change.
  std::ofstream file(root_ / "app" / "program.exe", std::ios::binary | std::ios::trunc);
  file << std::string(kProgramHeader, 'M');
  file.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  // The stream is still in scope when the splash is shown, so it is closed by hand to get its
  // buffered bytes into the file.
  file.close();
  launcher_.record.splashImageName = u"JPG";
  launcher_.record.splashSize = uint32_t(jpeg.size());
  launcher_.record.splashWithTexts = 1;
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  ui::Rect window{};
  ui::WindowRect(SplashWindow(), &window);
  EXPECT_EQ(window.Width(), kPictureWidth);
  EXPECT_EQ(window.Height(), kPictureHeight);
  // The decoder is lossy: the flat colour comes back within a few steps.
  std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
  int32_t far = 0;
  for (int32_t y = 0; y < kPictureHeight; ++y)
    for (int32_t x = 0; x < kPictureWidth; ++x) {
      const uint32_t pixel = screen->Read(window.left + x, window.top + y);
      // Checks the three colour channels one by one. The blue 0xCC is 204, so 201 to 207 pass and
      // 200 counts as far. The casts to int keep a negative difference from wrapping around.
      for (int shift : {0, 8, 16}) far += std::abs(int(pixel >> shift & 0xFF) - int(kColour >> shift & 0xFF)) > 3;
    }
  EXPECT_EQ(far, 0);
}

TEST_F(SplashPicture, ShowsAGifPicture) {
  image_fixtures::Bytes pixels;
  // The index pattern and the fixture palette together give the colours that the pixel check
  // expects: at (3, 1) the index is (3 + 2) % 4 = 1, so palette colour 1. GIF stores indices
  // without loss, so the comparison can be exact.
  for (int32_t y = 0; y < kPictureHeight; ++y)
    for (int32_t x = 0; x < kPictureWidth; ++x) pixels.push_back(uint8_t((x + 2 * y) % 4));
  const std::vector<uint32_t> palette(std::begin(image_fixtures::kPalette), std::end(image_fixtures::kPalette));
  const image_fixtures::Bytes gif = image_fixtures::GifFile(kPictureWidth, kPictureHeight, palette)
                                        .Image(0, 0, kPictureWidth, kPictureHeight, pixels)
                                        .End();
  std::ofstream file(root_ / "app" / "program.exe", std::ios::binary | std::ios::trunc);
  file << std::string(kProgramHeader, 'M');
  file.write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
  file.close();
  launcher_.record.splashImageName = u"GIF";
  launcher_.record.splashSize = uint32_t(gif.size());
  launcher_.record.splashWithTexts = 1;
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  EXPECT_EQ(PixelsOtherThanThePicture(kPictureWidth, kPictureHeight), 0);
}

// The gate's count and the library's references, asked through the gate.
std::pair<int32_t, int32_t> Holdings(ImageComponentManager& manager) {
  // Takes a gate and a factory itself, so it must leave out its own share. If the library stands
  // at n, taking the factory makes it n + 1 and AddRef returns n + 2, hence the minus 2. The two
  // releases then undo both. The factory is taken before the gate is released, since it is asked
  // for through the gate.
  auto* gate = static_cast<CImageLibraryProxy*>(manager.pclCreateObject(1, kImageComponent, u"MainIMG", nullptr));
  CImageFactory* factory = gate->pGetFactory();
  const int32_t gateCount = gate->Release();
  const int32_t libraryReferences = factory->AddRef() - 2;
  factory->Release();
  factory->Release();
  return {gateCount, libraryReferences};
}

TEST_F(SplashPicture, CloseGivesTheGateFactoryAndPictureBack) {
  const auto before = Holdings(*manager_);
  launcher_.record.splashWithTexts = 1;
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  // Compares the library's references alone here; the gate's count is compared after the close,
  // together with them.
  EXPECT_EQ(Holdings(*manager_).second, before.second + 1) << "the splash holds the factory while shown";
  CloseSplash(launcher_);
  EXPECT_EQ(Holdings(*manager_), before);
}

}  // namespace
}  // namespace launcher
