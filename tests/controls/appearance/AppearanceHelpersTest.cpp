#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/appearance/utilities/CheckMark.h"
#include "controls/appearance/utilities/ClipboardText.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Paint.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

class AppearanceHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
    const gdi::Hgdi green = gdi::CreateSolidBrush(kGreen);
    gdi::FillRect(screen_, {0, 0, 100, 60}, green);
    gdi::DeleteObject(green);
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  int Count(ui::Rect part, uint32_t colour) {
    int n = 0;
    for (int32_t y = part.top; y < part.bottom; ++y)
      for (int32_t x = part.left; x < part.right; ++x) n += gdi::GetPixel(screen_, x, y) == colour;
    return n;
  }
  ui::Hdc screen_ = 0;
};

TEST_F(AppearanceHelpers, TheCheckMarkTakesItsColourOnTheBackground) {
  DrawColouredCheckMark(screen_, 10, 10, 26, 26, kRed, kBlue);
  const ui::Rect mark{10, 10, 26, 26};
  const int red = Count(mark, kRed), blue = Count(mark, kBlue);
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, red);
  EXPECT_EQ(red + blue, 16 * 16);  // nothing else inside
  EXPECT_EQ(gdi::GetPixel(screen_, 9, 9), kGreen);
  EXPECT_EQ(gdi::GetPixel(screen_, 26, 26), kGreen);
}

TEST_F(AppearanceHelpers, OnATransparentBackgroundTheTargetShowsAroundTheMark) {
  DrawColouredCheckMark(screen_, 40, 10, 56, 26, kRed, 0xFF000000);
  const ui::Rect mark{40, 10, 56, 26};
  EXPECT_GT(Count(mark, kGreen), 16 * 16 / 2);
  EXPECT_LT(Count(mark, kGreen), 16 * 16);
  DrawColouredCheckMark(screen_, 60, 10, 60, 26, kRed, kBlue);  // empty: nothing drawn
  EXPECT_EQ(gdi::GetPixel(screen_, 60, 12), kGreen);
}

TEST_F(AppearanceHelpers, ATextGoesToTheClipboard) {
  ASSERT_EQ(bCopyTextToClipboard(u"copied \u00e9"), 1);
  std::u16string text;
  ASSERT_TRUE(ui::ClipboardText(0, &text));
  EXPECT_EQ(text, u"copied \u00e9");
}

TEST_F(AppearanceHelpers, ASmartphoneIsToldByItsPlatformTypeOnNewerSystems) {
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  platform::display::DeviceProfile phone = kept;
  phone.platform = platform::display::PlatformType::kSmartphone;
  platform::display::SetDeviceProfile(phone);
  setenv("KP_SYSTEM_VERSION", "5.1.0", 1);
  EXPECT_TRUE(bIsSmartphone());
  setenv("KP_SYSTEM_VERSION", "2.9.0", 1);
  EXPECT_FALSE(bIsSmartphone());  // too old to ask
  phone.platform = platform::display::PlatformType::kPocketPc;
  platform::display::SetDeviceProfile(phone);
  setenv("KP_SYSTEM_VERSION", "5.1.0", 1);
  EXPECT_FALSE(bIsSmartphone());
  unsetenv("KP_SYSTEM_VERSION");
  platform::display::SetDeviceProfile(kept);
}

TEST_F(AppearanceHelpers, AStandardShellDeviceIsANewerSystemOfNeitherPlatformType) {
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  struct Case {
    platform::display::PlatformType platform;
    const char* version;
    bool generic;
  };
  const Case cases[] = {{platform::display::PlatformType::kStandardShell, "6.0.0", true},
                        {platform::display::PlatformType::kStandardShell, "3.0.0", true},
                        {platform::display::PlatformType::kStandardShell, "2.11.0", false},
                        {platform::display::PlatformType::kPocketPc, "6.0.0", false},
                        {platform::display::PlatformType::kSmartphone, "6.0.0", false}};
  for (const Case& c : cases) {
    platform::display::DeviceProfile profile = kept;
    profile.platform = c.platform;
    platform::display::SetDeviceProfile(profile);
    setenv("KP_SYSTEM_VERSION", c.version, 1);
    EXPECT_EQ(bIsGenericCE(), c.generic) << int(c.platform) << " " << c.version;
  }
  unsetenv("KP_SYSTEM_VERSION");
  platform::display::SetDeviceProfile(kept);
}

// A Pocket PC of 5.2 or later: each version number is compared on its own.
TEST_F(AppearanceHelpers, APocketPc52NeedsMajorFiveAndMinorTwo) {
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  struct Case {
    platform::display::PlatformType platform;
    const char* version;
    bool pocketPc52;
  };
  const Case cases[] = {{platform::display::PlatformType::kPocketPc, "5.2.0", true},
                        {platform::display::PlatformType::kPocketPc, "5.1.0", false},
                        {platform::display::PlatformType::kPocketPc, "4.2.0", false},
                        {platform::display::PlatformType::kPocketPc, "6.0.0", false},
                        {platform::display::PlatformType::kPocketPc, "6.5.0", true},
                        {platform::display::PlatformType::kSmartphone, "5.2.0", false},
                        {platform::display::PlatformType::kStandardShell, "5.2.0", false}};
  for (const Case& c : cases) {
    platform::display::DeviceProfile profile = kept;
    profile.platform = c.platform;
    platform::display::SetDeviceProfile(profile);
    setenv("KP_SYSTEM_VERSION", c.version, 1);
    EXPECT_EQ(bIsPocketPC52(), c.pocketPc52) << int(c.platform) << " " << c.version;
  }
  unsetenv("KP_SYSTEM_VERSION");
  platform::display::SetDeviceProfile(kept);
}

}  // namespace
