// The splash window: placement, fonts, reading its image, the window and its
// messages, what it takes from the image component and gives back, and a
// screenshot of a painted splash against its golden PNG
// (KP_UPDATE_GOLDENS=1 writes it anew).
#include "launcher/splash/Splash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "launcher/program/Launcher.h"
#include "platform/DevicePaths.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/font/FontInstance.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "tests/launcher/splash/ImageDoubles.h"
#include "tests/platform/ui/UiFixture.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace gdi = platform::gdi;

// Filler before the image bytes, so reading from the right offset matters.
constexpr uint32_t kHeaderBytes = 16;

// ---- placement and fonts ----

struct PlacementRow {
  const char* name;
  int32_t width, height;
  bool withTexts, fullScreen;
  gdi::Rect expected;
};

// The reduced size is rounded, the centring is cut. For 485 by 644 on a 240 by 320 screen the
// width is 48.5, so 49, and left is 191 / 2 = 95; the height is 80.5, so 81, and top is 239 / 2 =
// 119. An image larger than the screen gets a negative corner: (240 - 480) / 2 = -120.
TEST(SplashPlacement, FollowsTextsAndFullScreenFlags) {
  const PlacementRow rows[] = {
      {"with texts: the image's size, centred even when larger", 480, 640, true, false, {-120, -160, 360, 480}},
      {"with texts and full screen: texts win", 100, 50, true, true, {70, 135, 170, 185}},
      {"without texts: a tenth by an eighth, centred", 480, 640, false, false, {96, 120, 144, 200}},
      {"without texts, full screen: the whole screen", 480, 640, false, true, {0, 0, 240, 320}},
      {"halves round away from zero; odd sizes centre cut", 485, 644, false, false, {95, 119, 144, 200}},
      {"below the half rounds down", 484, 643, false, false, {96, 120, 144, 200}},
      {"odd size with texts centres cut", 101, 51, true, false, {69, 134, 170, 185}},
  };
  for (const PlacementRow& row : rows) {
    const gdi::Rect rect = SplashRect(row.width, row.height, 240, 320, row.withTexts, row.fullScreen);
    EXPECT_EQ(rect.left, row.expected.left) << row.name;
    EXPECT_EQ(rect.top, row.expected.top) << row.name;
    EXPECT_EQ(rect.right, row.expected.right) << row.name;
    EXPECT_EQ(rect.bottom, row.expected.bottom) << row.name;
  }
}

struct FontRow {
  const char* name;
  TextStyle style;
  int32_t pixelsPerInch;
  int32_t height;
  int32_t weight;
  std::u16string face;
};

// Builds a style for the font rows; fields that are not passed keep their defaults.
TextStyle Style(std::u16string face, uint32_t pointSize, uint32_t bold = 0) {
  TextStyle style;
  style.face = std::move(face);
  style.pointSize = pointSize;
  style.bold = bold;
  return style;
}

// The height is the point size times pixels per inch over 72, rounded and negated: 8 * 96 / 72 =
// 10.67 gives -11, and 9 * 100 / 72 = 12.5 gives -13. When the product does not fit, the scaling
// returns -1, and the negation turns it into 1.
TEST(SplashFontChoice, SizeFaceAndWeight) {
  const std::u16string longFace(40, u'F');
  const FontRow rows[] = {
      {"size 0 and no face: 8-point Arial", Style(u"", 0), 96, -11, 400, u"Arial"},
      {"bold", Style(u"Tahoma", 9, 1), 96, -12, 700, u"Tahoma"},
      {"high resolution", Style(u"", 9), 192, -24, 400, u"Arial"},
      {"a half rounds away from zero", Style(u"", 9), 100, -13, 400, u"Arial"},
      {"a long face keeps 31 characters and its end", Style(longFace, 0), 96, -11, 400, longFace.substr(0, 31)},
      {"a size that does not fit gives the -1 of the scaling", Style(u"", 0x7FFFFFFF), 96, 1, 400, u"Arial"},
  };
  for (const FontRow& row : rows) {
    const gdi::LogFont font = SplashFont(row.style, row.pixelsPerInch);
    EXPECT_EQ(font.height, row.height) << row.name;
    EXPECT_EQ(font.weight, row.weight) << row.name;
    // The string is built up to the terminator, so for the 40-character name this also checks that
    // the cut name still ends properly.
    EXPECT_EQ(std::u16string(font.faceName), row.face) << row.name;
  }
}

// ---- the splash object ----

class Splash : public ui::UiTest {
 protected:
  // Links the doubles from manager to settings and sets up a complete splash with texts, so that a
  // test changes just what it is about. As this is a constructor, a derived fixture can adjust the
  // same members in its own.
  Splash() {
    platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile());
    root_ = fs::temp_directory_path() / ("kp-splash-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "app");
    platform::SetDeviceRoot(root_.string());
    RegisterHiddenClass(nullptr);
    CreateWindowObjectMap();
    launcher_.modulePath = u"\\app\\program.exe";
    launcher_.componentManager = &manager_;
    manager_.gate = &gate_;
    gate_.factory = &factory_;
    factory_.image = &image_;
    factory_.settings = &settings_;
    image_.width = 480;
    image_.height = 640;
    launcher_.record.splashImageName = u"PNG";
    launcher_.record.splashWithTexts = 1;
    // These bytes are no real picture. The factory double records them and does not decode them,
    // so the content just has to be recognisable.
    WriteProgram(std::vector<uint8_t>(32, 0xA5), 32);
    ui::RedrawWindow(0, nullptr, 0, ui::RDW_INVALIDATE);
  }
  // Closes the splash while the doubles are still alive, because it releases its references on
  // them. After a test that closed the splash itself, this is a second close and must do nothing.
  ~Splash() override {
    CloseSplash(launcher_);
    DestroyWindowObjectMap();
    platform::SetDeviceRoot("");
    fs::remove_all(root_);
  }

  // The program: a header, then the image bytes; the record asks for `size`.
  void WriteProgram(const std::vector<uint8_t>& image, uint32_t size) {
    // Stored length and requested size are separate, so a test can ask for more than the file
    // holds. The stream closes at the end of the function, which puts the bytes on disk before
    // anyone reads them.
    std::ofstream file(root_ / "app" / "program.exe", std::ios::binary);
    file << std::string(kHeaderBytes, 'M');
    file.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    launcher_.record.splashOffset = kHeaderBytes;
    launcher_.record.splashSize = size;
  }
  ui::Hwnd SplashWindow() const { return launcher_.splash ? launcher_.splash->hWindow() : 0; }
  // Gives back everything: the counts of the doubles return to their start.
  void ExpectEverythingGivenBack() {
    // Call it after CloseSplash and while the window map exists, since the map's count is read
    // too.
    EXPECT_EQ(gate_.references, 0);
    EXPECT_EQ(factory_.references, 0);
    EXPECT_EQ(image_.references, 0);
    EXPECT_EQ(settings_.references, 0);
    EXPECT_EQ(WindowObjectMap()->nCount(), 0u);
    EXPECT_EQ(ui::FindTopLevelWindow(kHiddenClassName, nullptr), 0u);
    EXPECT_EQ(launcher_.splashImage.nSize(), 0u);
    EXPECT_EQ(launcher_.splash, nullptr);
  }

  fs::path root_;
  LauncherObject launcher_;
  FakeImageManager manager_;
  FakeImageGate gate_;
  FakeFactory factory_;
  FakeImage image_;
  FakeSettings settings_;
};

// The full block ends at 16 + 32 = 48, which is exactly the file's length; with one byte less
// stored the read must fail. A failed read leaves neither a splash object nor a part of the image
// behind.
TEST_F(Splash, ReadsItsImageBlockOrGoesWithout) {
  struct Row {
    const char* name;
    size_t stored;
    uint32_t asked;
    uint64_t offset;
    bool prepared;
  } rows[] = {
      {"the whole block", 32, 32, kHeaderBytes, true},
      {"one byte short", 31, 32, kHeaderBytes, false},
      {"offset past the end", 32, 32, 1000, false},
  };
  for (const Row& row : rows) {
    std::vector<uint8_t> bytes(row.stored);
    // Steps of 7 stay below 256 for 32 bytes, so each byte differs from the others and a shifted
    // read is noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    WriteProgram(bytes, row.asked);
    // Must follow WriteProgram, which sets the offset back to the header's length.
    launcher_.record.splashOffset = row.offset;
    EXPECT_EQ(bPrepareSplash(launcher_), row.prepared) << row.name;
    EXPECT_EQ(launcher_.splash != nullptr, row.prepared) << row.name;
    EXPECT_EQ(launcher_.splashImage.nSize(), row.prepared ? row.asked : 0u) << row.name;
    if (row.prepared) {
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), launcher_.splashImage.pData())) << row.name;
    }
    // Each row starts without a splash or a buffer from the one before.
    CloseSplash(launcher_);
  }
}

TEST_F(Splash, ShowsAPopupOfTheHiddenClassThatAnswersItsObject) {
  ShowSplash(launcher_);
  const ui::Hwnd window = SplashWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(manager_.askedClass, kImageGateClass);
  EXPECT_EQ(manager_.askedComponent, kImageComponent);
  EXPECT_EQ(manager_.askedName, u"MainIMG");
  EXPECT_EQ(gate_.references, 0) << "the gate is released once the factory is taken";
  EXPECT_EQ(factory_.loadedName, u"PNG");
  EXPECT_EQ(factory_.loadedBytes, std::vector<uint8_t>(32, 0xA5));
  char16_t className[32] = {};
  ui::WindowClassName(window, className, 32);
  EXPECT_EQ(std::u16string(className), kHiddenClassName);
  // Masked, so the splash's own bits must all be set while the window system may add others.
  EXPECT_EQ(ui::WindowWord(window, ui::GWL_EXSTYLE) & kSplashExStyle, kSplashExStyle);
  EXPECT_TRUE(ui::WindowWord(window, ui::GWL_STYLE) & ui::WS_POPUP);
  EXPECT_EQ(ui::WindowTextOf(window), u"Application running...");
  EXPECT_TRUE(ui::IsWindowVisible(window));
  ui::Rect rect{};
  ui::WindowRect(window, &rect);
  EXPECT_EQ(rect.left, -120);
  EXPECT_EQ(rect.top, -160);
  EXPECT_EQ(rect.Width(), 480);
  EXPECT_EQ(rect.Height(), 640);
  // The window answers with its object's address in a 32-bit result, so the expected address is
  // cut in the same way. It is taken as the base class first, because that is the pointer the
  // window answers with.
  EXPECT_EQ(ui::SendMessage(window, kMessageWindowObject, 0, 0),
            int32_t(reinterpret_cast<uintptr_t>(static_cast<CWindowObject*>(launcher_.splash))));
  EXPECT_EQ(WindowObjectMap()->pFind(window), launcher_.splash);
  EXPECT_EQ(image_.draws, 1) << "the queue was drained, so the splash is painted";
  EXPECT_EQ(factory_.settingsMade, 1);
  EXPECT_EQ(image_.settings, &settings_);
  EXPECT_EQ(settings_.columns, 0) << "a splash with texts sets no cells";
  EXPECT_TRUE(image_.strip.empty());
  EXPECT_EQ(image_.offscreen, 1);
}

// The 480 by 640 image gives a window of 48 by 80, centred at (192 / 2, 240 / 2) = (96, 120). The
// whole picture stays the source; the grid of 10 columns and 8 rows is what selects the part to
// show.
TEST_F(Splash, ReducedSplashHandsItsCellSettingsOnceBeforeTheFirstDraw) {
  launcher_.record.splashWithTexts = 0;
  ShowSplash(launcher_);
  const ui::Hwnd window = SplashWindow();
  ASSERT_NE(window, 0u);
  ui::Rect rect{};
  ui::WindowRect(window, &rect);
  EXPECT_EQ(rect.left, 96);
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(rect.Width(), 48);
  EXPECT_EQ(rect.Height(), 80);
  EXPECT_EQ(settings_.columns, 10);
  EXPECT_EQ(settings_.rows, 8);
  EXPECT_EQ(settings_.mode, 1u);
  EXPECT_EQ(image_.strip, (std::vector<int32_t>{25, 0, 0, 0}));
  EXPECT_EQ(image_.offscreen, 0);
  EXPECT_EQ(image_.source.left, -1) << "the source rectangle stays the whole picture";
  // A second paint: the image is drawn again, but no new settings are asked for.
  ui::InvalidateRect(window, nullptr, false);
  ui::RunUntilIdle();
  EXPECT_EQ(image_.draws, 2);
  EXPECT_EQ(factory_.settingsMade, 1) << "the surface is made at the first paint only";
}

// Each row breaks one link. The splash object still exists, because its image bytes were read, but
// it has no window, and closing it must release whatever was taken before the break: with no
// image, for example, the factory already had a reference.
TEST_F(Splash, AMissingPieceGivesNoWindowAndTheStartGoesOn) {
  struct Row {
    const char* name;
    bool manager, gate, factory, image, windowClass;
  } rows[] = {
      {"no component manager", false, true, true, true, true},
      {"no gate", true, false, true, true, true},
      {"no factory", true, true, false, true, true},
      {"no image", true, true, true, false, true},
      {"the window cannot be made", true, true, true, true, false},
  };
  for (const Row& row : rows) {
    // Links are set anew for each row, which also repairs the one broken by the row before.
    launcher_.componentManager = row.manager ? &manager_ : nullptr;
    manager_.gate = row.gate ? &gate_ : nullptr;
    gate_.factory = row.factory ? &factory_ : nullptr;
    factory_.image = row.image ? &image_ : nullptr;
    if (!row.windowClass) ui::UnregisterWindowClass(kHiddenClassName, nullptr);
    ShowSplash(launcher_);
    ASSERT_NE(launcher_.splash, nullptr) << row.name;
    EXPECT_EQ(SplashWindow(), 0u) << row.name;
    EXPECT_EQ(ui::FindTopLevelWindow(kHiddenClassName, nullptr), 0u) << row.name;
    CloseSplash(launcher_);
    ExpectEverythingGivenBack();
    // Brings back the class that the last row unregistered, so that the hidden class is there
    // again after each row.
    RegisterHiddenClass(nullptr);
  }
}

// The image has been loaded and the window can be made, but there is no map to bind the window to
// its object. The window must then be destroyed at once, as nothing would answer for it.
TEST_F(Splash, AWindowItsObjectCannotBeBoundToIsNotLeftOnScreen) {
  DestroyWindowObjectMap();  // a start that made no map, its hidden class left by an earlier one
  ShowSplash(launcher_);
  EXPECT_EQ(SplashWindow(), 0u);
  CloseSplash(launcher_);
  EXPECT_EQ(ui::FindTopLevelWindow(kHiddenClassName, nullptr), 0u);
  // The counts are checked singly because ExpectEverythingGivenBack reads the map, which does not
  // exist here.
  EXPECT_EQ(image_.references, 0);
  EXPECT_EQ(factory_.references, 0);
  // Restores the map for the fixture's destructor, which destroys it.
  CreateWindowObjectMap();
}

TEST_F(Splash, ClicksKeysAndTimersDoNotCloseIt) {
  ShowSplash(launcher_);
  const ui::Hwnd window = SplashWindow();
  ASSERT_NE(window, 0u);
  // The middle of the 240 by 320 screen, which the splash covers, so the tap lands on it.
  ui::Tap({120, 160});
  ui::RunUntilIdle();
  for (uint32_t message : {ui::WM_LBUTTONUP, ui::WM_KEYUP, ui::WM_TIMER})
    EXPECT_EQ(ui::SendMessage(window, message, 0, 0), 0) << message;
  EXPECT_TRUE(ui::IsWindow(window));
  EXPECT_TRUE(ui::IsWindowVisible(window));
}

TEST_F(Splash, CloseGivesBackTheWindowImageSurfaceAndObject) {
  // Compared with the number at the start rather than with 0, since other windows may be alive.
  const size_t windowsBefore = ui::LiveWindowCount();
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  // While shown, the splash holds one reference each on image and factory. The gate was already
  // released during the start.
  EXPECT_EQ(image_.references, 1);
  EXPECT_EQ(factory_.references, 1);
  CloseSplash(launcher_);
  ExpectEverythingGivenBack();
  EXPECT_EQ(ui::LiveWindowCount(), windowsBefore);
}

// The machine may report the end of its initialisation from another thread:
// the window is closed on its own thread, which serves the close while it
// waits for messages, and everything is given back.
TEST_F(Splash, ACloseFromAnotherThreadDestroysTheWindowOnItsOwnThread) {
  // The window belongs to this thread, so the splash is shown here and just the close runs on the
  // other one.
  ShowSplash(launcher_);
  const ui::Hwnd window = SplashWindow();
  ASSERT_NE(window, 0u);
  // Read here while the other thread writes it, hence atomic. It is set after CloseSplash returns,
  // so the loop goes on serving messages until the close is complete.
  std::atomic<bool> closed = false;
  std::thread closer([&] {
    CloseSplash(launcher_);
    closed = true;
  });
  ui::Message message{};
  while (!closed) {
    // Peeks instead of waiting: a blocking read could sleep forever when the close ends after the
    // last message. Without this loop the closing thread would wait for a window thread that
    // serves nothing.
    if (ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE)) ui::DispatchMessage(message);
    else std::this_thread::yield();
  }
  // After the join the launcher's fields can be read here without a race.
  closer.join();
  EXPECT_FALSE(ui::IsWindow(window));
  ExpectEverythingGivenBack();
}

TEST_F(Splash, RunWithoutUserInterfaceShowsNone) {
  // The settings file lies beside the program and shares its name apart from the ending. The
  // unnamed stream is destroyed at the end of this statement, so the text is in the file before
  // the splash is asked for.
  std::ofstream(root_ / "app" / "program.kx") << "[RUN]\nNO_USER_INTERFACE=1\n";
  ShowSplash(launcher_);
  EXPECT_EQ(launcher_.splash, nullptr);
  EXPECT_EQ(manager_.askedClass, 0u) << "the image component is not asked for";
}

// The file and the offset are still good; a size of 0 alone means that there is no splash, and not
// even an object is made.
TEST_F(Splash, NoImageSizeShowsNone) {
  launcher_.record.splashSize = 0;
  ShowSplash(launcher_);
  EXPECT_EQ(launcher_.splash, nullptr);
}

// ---- drawing ----

std::string GoldenPath(const std::string& name) {
  return std::string(KP_SOURCE_DIR) + "/tests/launcher/splash/goldens/" + name + ".png";
}

class SplashDrawing : public Splash {
 protected:
  // Runs after the base constructor and replaces the 480 by 640 image by one that fits the screen.
  // The window then stands at (20, 100) and is 200 by 120, so both texts are visible.
  SplashDrawing() {
    image_.width = 200;
    image_.height = 120;
    TextStyle& text = launcher_.record.splashStyle;
    text.face = platform::font::kGridFace;
    text.left = 8;
    text.top = 8;
    text.colour = 0x00FFFFFF;
    launcher_.record.splashText = u"Kelvara";
    TextStyle& version = launcher_.record.versionStyle;
    // Copies the style with the face and left edge set so far, then changes what differs. Fields
    // that both lines should share must be set before this line.
    version = text;
    version.top = 90;
    version.colour = 0x0000FFFF;
    version.rightAligned = 1;
  }
  // Pixels of the window's client area other than the image's colour.
  int32_t TextPixels(const gdi::Rect& client) const {
    // Whatever is not the image's colour counts as text, so the area passed must lie inside the
    // part that the image covers; desktop pixels would be counted too.
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    ui::Rect window{};
    ui::WindowRect(SplashWindow(), &window);
    const uint32_t imagePixel = 0x00204080;  // the double's colour 0x00804020 as a pixel
    int32_t count = 0;
    for (int32_t y = client.top; y < client.bottom; ++y)
      for (int32_t x = client.left; x < client.right; ++x)
        count += screen->Read(window.left + x, window.top + y) != imagePixel;
    return count;
  }
};

TEST_F(SplashDrawing, VersionLineOnlyWithAVersionText) {
  // The lower 40 rows of the image: the version line starts at 90 and the splash text at 8, so the
  // splash text does not reach into this area.
  const gdi::Rect versionArea{0, 80, 200, 120};
  for (const char16_t* version : {u"", u"3.1"}) {
    launcher_.record.versionText = version;
    ShowSplash(launcher_);
    ASSERT_NE(SplashWindow(), 0u);
    EXPECT_EQ(TextPixels(versionArea) > 0, version[0] != 0) << (version[0] ? "with version" : "without");
    // Proves that text drawing works in both rounds, so a missing version line is not due to a
    // splash that draws no text at all.
    EXPECT_GT(TextPixels({0, 0, 200, 40}), 0) << "the splash text is drawn";
    CloseSplash(launcher_);
  }
}

// Both texts are filled in, so their absence comes from the flag. With full screen set the window
// is 240 by 320, and a count of 0 also shows that the image was painted over all of it.
TEST_F(SplashDrawing, NoTextsFlagDrawsNoText) {
  launcher_.record.splashWithTexts = 0;
  launcher_.record.fullScreenSplash = 1;
  launcher_.record.versionText = u"3.1";
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  EXPECT_EQ(TextPixels({0, 0, 240, 320}), 0);
}

TEST_F(SplashDrawing, PaintedSplashMatchesItsGolden) {
  launcher_.record.versionText = u"20.0 %s %n";  // a format in the record stays text
  ShowSplash(launcher_);
  ASSERT_NE(SplashWindow(), 0u);
  std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
  const std::string golden = GoldenPath("splash");
  if (std::getenv("KP_UPDATE_GOLDENS")) {
    // The folder may not exist yet on the first update run.
    fs::create_directories(fs::path(golden).parent_path());
    ASSERT_TRUE(platform::display::WritePng(*screen, golden));
  }
  std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_TRUE(expected);
  // Ends the test when the sizes differ, as the loop reads both surfaces at the same positions.
  ASSERT_EQ(expected->Width(), screen->Width());
  ASSERT_EQ(expected->Height(), screen->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < screen->Height(); ++y)
    for (int32_t x = 0; x < screen->Width(); ++x) differing += screen->Read(x, y) != expected->Read(x, y);
  // Keeps the painted screen for comparison with the golden. The process id in the name stops
  // parallel runs from overwriting each other's picture. It is written before the check that
  // reports the failure.
  if (differing) platform::display::WritePng(*screen, "/tmp/kp-splash-" + std::to_string(getpid()) + "-actual.png");
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace launcher
