/*
 * Draws on a display without a window and reads the result back as PNG files, as the area drawn on
 * and as the metrics of the device profile. The profile is shared by the whole process, so a test
 * that sets one puts the default back at its end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::display {
namespace {

// The process id keeps runs at the same time from writing each other's files.
std::string TemporaryPath(const char* name) {
  return std::string("/tmp/kp-display-") + std::to_string(getpid()) + "-" + name;
}

TEST(Headless, ScreenshotsRoundTripThroughPng) {
  ASSERT_TRUE(StartDisplay(BackendKind::kHeadless));
  gdi::Hdc screen = ui::ClientDc(0);
  gdi::FillRect(screen, {0, 0, 240, 320}, gdi::StockObject(gdi::BLACK_BRUSH));
  gdi::SetPixel(screen, 3, 4, gdi::Rgb(10, 200, 30));
  ui::ReleaseDc(0, screen);
  std::string path = TemporaryPath("shot.png");
  ASSERT_TRUE(WriteScreenshot(path));
  auto read = ReadPng(path);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Width(), 240);
  EXPECT_EQ(read->Height(), 320);
  // Surfaces hold red in the highest byte: 10, 200, 30 are 0A, C8, 1E. A COLORREF has red lowest,
  // so the same colour is 0x1EC80A there.
  EXPECT_EQ(read->Read(3, 4), 0x0AC81Eu);
  EXPECT_EQ(read->Read(4, 4), 0u);
  std::string again = TemporaryPath("again.png");
  WriteScreenshot(again);
  FILE* a = std::fopen(path.c_str(), "rb");
  FILE* b = std::fopen(again.c_str(), "rb");
  int ca, cb;
  do {
    ca = std::fgetc(a);
    cb = std::fgetc(b);
  } while (ca == cb && ca != EOF);
  EXPECT_EQ(ca, cb) << "the same pixels give the same bytes";
  std::fclose(a);
  std::fclose(b);
  std::remove(path.c_str());
  std::remove(again.c_str());
  EXPECT_EQ(ReadPng(TemporaryPath("missing.png")), nullptr);
}

TEST(Headless, DrawingOnTheScreenIsGathered) {
  // Throws away what earlier drawing has gathered, so that only the rectangle below counts.
  TakeDrawnArea();
  gdi::Hdc screen = ui::ClientDc(0);
  gdi::FillRect(screen, {10, 10, 20, 30}, gdi::StockObject(gdi::WHITE_BRUSH));
  ui::ReleaseDc(0, screen);
  EXPECT_EQ(TakeDrawnArea().Bounds(), (gdi::Rect{10, 10, 20, 30}));
  // Taking the area also empties it.
  EXPECT_TRUE(TakeDrawnArea().IsEmpty());
}

TEST(Profile, SettingsChooseTheScreen) {
  DeviceProfile profile;
  ASSERT_TRUE(ParseDeviceProfile("vga,smartphone", &profile));
  EXPECT_EQ(profile.width, 480);
  EXPECT_EQ(profile.dpi, 192);
  EXPECT_EQ(profile.platform, PlatformType::kSmartphone);
  // The same record is installed next and must still give a width of 480, so a refused text may
  // not spoil it.
  EXPECT_FALSE(ParseDeviceProfile("svga", &profile));
  SetDeviceProfile(profile);
  EXPECT_EQ(ui::SystemMetric(ui::SM_CXSCREEN), 480);
  EXPECT_EQ(ui::SystemMetric(ui::SM_CXVSCROLL), 26);
  char16_t type[16] = {};
  ASSERT_TRUE(ui::SystemParameters(ui::SPI_GETPLATFORMTYPE, 16, type, 0));
  EXPECT_EQ(std::u16string(type), u"SmartPhone");
  gdi::Hdc screen = ui::ClientDc(0);
  EXPECT_EQ(gdi::DeviceCaps(screen, gdi::LOGPIXELSX), 192);
  EXPECT_EQ(gdi::DeviceCaps(screen, gdi::HORZRES), 480);
  ui::ReleaseDc(0, screen);
  SetDeviceProfile(DefaultDeviceProfile());
  EXPECT_EQ(SystemColour(COLOR_WINDOW | kSystemColourFlag), gdi::Rgb(255, 255, 255));
}

TEST(Profile, AStandardShellDeviceReportsAPlatformTypeOfItsOwn) {
  DeviceProfile profile;
  ASSERT_TRUE(ParseDeviceProfile("qvga,standard", &profile));
  EXPECT_EQ(profile.platform, PlatformType::kStandardShell);
  // A name cut short by one letter is refused: names must match in full.
  EXPECT_FALSE(ParseDeviceProfile("qvga,standar", &profile));
  SetDeviceProfile(profile);
  char16_t type[16] = {};
  ASSERT_TRUE(ui::SystemParameters(ui::SPI_GETPLATFORMTYPE, 16, type, 0));
  EXPECT_EQ(std::u16string(type), u"Standard");
  SetDeviceProfile(DefaultDeviceProfile());
}

}  // namespace
}  // namespace platform::display
