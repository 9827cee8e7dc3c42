// Whole screens compared with golden PNGs (the grid face keeps text exact).
// KP_UPDATE_GOLDENS=1 writes them anew; a mismatch leaves the actual screen
// and a difference image beside the test's temporary files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/font/FontInstance.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform::display {
namespace {

// The goldens lie in the source tree, so updating them changes files there.
std::string GoldenPath(const std::string& name) {
  return std::string(KP_SOURCE_DIR) + "/tests/platform/display/goldens/" + name + ".png";
}

// Compares the screen with its golden; counts the differing pixels.
int32_t CompareWithGolden(const std::string& name) {
  std::shared_ptr<gdi::Surface> screen = ScreenCopy();
  // Only the presence of the variable counts: set to 0 it still rewrites the golden, and the test
  // passes without comparing.
  if (std::getenv("KP_UPDATE_GOLDENS")) {
    WritePng(*screen, GoldenPath(name));
    return 0;
  }
  std::shared_ptr<gdi::Surface> golden = ReadPng(GoldenPath(name));
  // The answer -1 stands for a golden that is absent or of another size. It differs from the 0 the
  // tests expect, and it comes before any picture is written.
  if (!golden || golden->Width() != screen->Width() || golden->Height() != screen->Height()) return -1;
  gdi::Surface difference(screen->Width(), screen->Height(), 32, false);
  int32_t differing = 0;
  for (int32_t y = 0; y < screen->Height(); ++y)
    for (int32_t x = 0; x < screen->Width(); ++x) {
      bool same = screen->Read(x, y) == golden->Read(x, y);
      differing += !same;
      // Differing pixels turn red on black.
      difference.Write(x, y, same ? 0 : 0xFF0000);
    }
  if (differing) {
    std::string stem = "/tmp/kp-screen-" + std::to_string(getpid()) + "-" + name;
    WritePng(*screen, stem + "-actual.png");
    WritePng(difference, stem + "-difference.png");
  }
  return differing;
}

ui::Hgdi GridFont() {
  gdi::LogFont font{};
  // A negative height asks for the size of the characters themselves, not of the whole line cell.
  font.height = -10;
  std::memcpy(font.faceName, font::kGridFace, sizeof(font::kGridFace));
  return gdi::CreateFont(font);
}

// Leaves painting to the default procedure, so a scene window shows nothing but its class
// background and frame.
int32_t SceneProcedure(ui::Hwnd w, uint32_t m, uint32_t wp, int32_t lp) { return ui::DefaultWindowProc(w, m, wp, lp); }

// Gives the tests plain windows told apart by background colour, the default profile and the grid
// font, so that a screen comes out the same on each run.
class Screens : public ui::UiTest {
 protected:
  Screens() {
    SetDeviceProfile(DefaultDeviceProfile());
    // Window classes outlast a single test, so the static initialiser registers them once, at the
    // first fixture.
    static bool registered = [] {
      for (int32_t colour : {COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_BTNFACE, COLOR_INFOBK}) {
        // Colour index 5 gives the letter F and so KPSceneF. Scene must build its names in the
        // same way, and two indices 26 apart would collide.
        std::u16string name = u"KPScene" + std::u16string(1, static_cast<char16_t>(u'A' + colour % 26));
        static std::vector<std::u16string> names;
        names.push_back(name);
        // A class background given as colour index plus one names a system colour; the one keeps
        // index 0 apart from no brush.
        ui::WindowClassSpec spec{0, SceneProcedure, 0, 0, nullptr, 0, 0, static_cast<ui::Hgdi>(colour + 1),
                                 nullptr, names.back().c_str()};
        ui::RegisterWindowClass(spec);
      }
      return true;
    }();
    (void)registered;
    font_ = GridFont();
    // Window 0 is the whole screen: what an earlier test left there gets repainted.
    ui::RedrawWindow(0, nullptr, 0, ui::RDW_INVALIDATE);
  }
  ~Screens() override { gdi::DeleteObject(font_); }
  // The text lives in a static string that the next call overwrites, so the pointer has to be used
  // before Scene is called again.
  const char16_t* Scene(int32_t colour) {
    static std::u16string name;
    name = u"KPScene" + std::u16string(1, static_cast<char16_t>(u'A' + colour % 26));
    return name.c_str();
  }
  ui::Hgdi font_;
};

// The windows share the area from 60, 60 to 150, 120, where the later one must cover the earlier.
// Its child lies in its own client area.
TEST_F(Screens, OverlappingWindowsShowWhatIsAbove) {
  Make(ui::WS_POPUP | ui::WS_VISIBLE | ui::WS_BORDER, {10, 10, 150, 120}, 0, 0, Scene(COLOR_WINDOW));
  ui::Hwnd above = Make(ui::WS_POPUP | ui::WS_VISIBLE | ui::WS_CAPTION, {60, 60, 220, 200}, 0, 0, Scene(COLOR_INFOBK));
  Make(ui::WS_CHILD | ui::WS_VISIBLE, {10, 10, 50, 40}, above, 0, Scene(COLOR_HIGHLIGHT));
  ui::RunUntilIdle();
  EXPECT_EQ(CompareWithGolden("overlapping"), 0);
}

TEST_F(Screens, ScrolledWindowRepaintsItsStrip) {
  ui::Hwnd window = Make(ui::WS_POPUP | ui::WS_VISIBLE | ui::WS_VSCROLL, {20, 20, 200, 200}, 0, 0, Scene(COLOR_WINDOW));
  // The first paint has to be over before the bars are drawn, or it would wipe them out.
  ui::RunUntilIdle();
  ui::Hdc dc = ui::ClientDc(window);
  for (int32_t y = 0; y < 180; y += 20) gdi::FillRect(dc, {0, y, 100, y + 10}, gdi::StockObject(gdi::BLACK_BRUSH));
  ui::ReleaseDc(window, dc);
  // Moves the bars up by 15: the one at 20 to 30 goes to 5 to 15, and the first leaves the window.
  // The bars were drawn from outside the window procedure, so a repaint of more than the uncovered
  // strip at the bottom would erase them and show in the comparison.
  ui::ScrollWindow(window, 0, -15, nullptr, nullptr, 0, nullptr, ui::SW_INVALIDATE | ui::SW_ERASE);
  ui::RunUntilIdle();
  EXPECT_EQ(CompareWithGolden("scrolled"), 0);
}

TEST_F(Screens, EditShowsItsSelection) {
  ui::Hwnd parent = Make(ui::WS_POPUP | ui::WS_VISIBLE, {0, 0, 240, 100}, 0, 0, Scene(COLOR_BTNFACE));
  ui::Hwnd edit = Make(ui::WS_CHILD | ui::WS_VISIBLE | ui::WS_BORDER, {10, 10, 200, 30}, parent, 0, u"EDIT", 3);
  ui::Hwnd check = Make(ui::WS_CHILD | ui::WS_VISIBLE | ui::BS_AUTOCHECKBOX, {10, 40, 200, 60}, parent, 0, u"BUTTON", 4);
  ui::Hwnd push = Make(ui::WS_CHILD | ui::WS_VISIBLE | ui::BS_DEFPUSHBUTTON, {10, 65, 100, 90}, parent, 0, u"BUTTON", 5);
  // The controls get the grid font one by one, as it decides how their texts look in the golden.
  for (ui::Hwnd control : {edit, check, push}) ui::SendMessage(control, ui::WM_SETFONT, font_, 0);
  ui::SetWindowText(edit, u"hello world");
  ui::SetWindowText(check, u"check");
  ui::SetWindowText(push, u"OK");
  ui::SendMessage(check, ui::BM_SETCHECK, ui::BST_CHECKED, 0);
  // An edit field normally hides its selection while it lacks the focus.
  ui::SetFocus(edit);
  // Characters 6 up to but not including 11 of "hello world" are "world".
  ui::SendMessage(edit, ui::EM_SETSEL, 6, 11);
  ui::RunUntilIdle();
  EXPECT_EQ(CompareWithGolden("edit"), 0);
}

}  // namespace
}  // namespace platform::display
