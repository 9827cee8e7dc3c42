// The screenshots of a run's windows: one when a shown top-level window is
// first seen idle, one before it is destroyed, none for hidden or child
// windows, and none without a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/Png.h"
#include "platform/ui/Screenshots.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::ui {
namespace {

// Gives each test an empty folder and points KP_SCREENSHOT_DIR at it. The variable belongs to the
// whole process, so the destructor has to unset it or later tests would save pictures too.
class Screenshots : public UiTest {
 protected:
  Screenshots() {
    // The process id keeps test runs going on at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("kp-shots-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("KP_SCREENSHOT_DIR", folder_.c_str(), 1);
  }
  ~Screenshots() override {
    unsetenv("KP_SCREENSHOT_DIR");
    std::filesystem::remove_all(folder_);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order; sorting by name puts the numbered files in
    // sequence.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path folder_;
};

TEST(ScreenshotNames, TitlesBecomeFileNames) {
  const struct {
    std::u16string title;
    std::string name;
  } cases[] = {{u"Contacts", "Contacts"},
               {u"Pick one: é", "Pick_one___"},
               {u"", "window"},
               {std::u16string(41, u'a'), std::string(40, 'a')}};
  for (const auto& c : cases) EXPECT_EQ(ScreenshotName(c.title), c.name);
}

TEST_F(Screenshots, ShownWindowsAreSavedOnceOpenedAndAgainClosing) {
  const Hwnd shown = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
  SetWindowText(shown, u"Orders");
  const Hwnd child = Make(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, shown);
  const Hwnd hidden = Make(WS_POPUP, {0, 0, 50, 50});
  ASSERT_TRUE(child && hidden);
  RunUntilIdle();
  CaptureShownWindows();
  // The repeated call must add no file, since the window already has its opening picture.
  CaptureShownWindows();
  EXPECT_EQ(Files(), std::vector<std::string>{"01-Orders-opened.png"});
  DestroyWindow(hidden);
  DestroyWindow(shown);
  // The number runs on across pictures, and destroying the hidden window used none.
  EXPECT_EQ(Files(), (std::vector<std::string>{"01-Orders-opened.png", "02-Orders-closing.png"}));
  std::shared_ptr<gdi::Surface> picture = display::ReadPng((folder_ / "02-Orders-closing.png").string());
  ASSERT_TRUE(picture);
  // The picture is wider than the 100-pixel window, so it is not cropped to it.
  EXPECT_EQ(picture->Width(), 240);
}

TEST_F(Screenshots, NothingIsSavedWithoutAFolder) {
  // The folder itself still exists, so Files can list it and find it empty.
  unsetenv("KP_SCREENSHOT_DIR");
  const Hwnd shown = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80});
  RunUntilIdle();
  CaptureShownWindows();
  DestroyWindow(shown);
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace platform::ui
