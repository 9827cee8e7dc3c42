#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "controls/appearance/frames/FrameAppearance.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kGreen = 0x00FF00;
// Screen pixels are 0xRRGGBB.
constexpr uint32_t kRedPixel = 0xFF0000, kWhitePixel = 0xFFFFFF, kGreenPixel = 0x00FF00, kBlackPixel = 0;

uint32_t Pixel(int32_t x, int32_t y) {
  const ui::Hdc screen = ui::ClientDc(0);
  const uint32_t colour = gdi::GetPixel(screen, x, y);
  ui::ReleaseDc(0, screen);
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

struct Probe {
  const char* what;
  int32_t x, y;
  uint32_t pixel;
};

class FrameDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
    gdi::FillRect(screen_, {0, 0, 240, 320}, gdi::StockObject(gdi::BLACK_BRUSH));
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  // The screen written as a PNG and read back agrees with every probe.
  void CheckScreenshot(const char* name, std::initializer_list<Probe> probes) {
    for (const Probe& probe : probes) EXPECT_EQ(Pixel(probe.x, probe.y), probe.pixel) << probe.what;
    const std::string path = "/tmp/kp-appearance-" + std::to_string(getpid()) + "-" + name + ".png";
    ASSERT_TRUE(platform::display::WriteScreenshot(path));
    auto shot = platform::display::ReadPng(path);
    ASSERT_NE(shot, nullptr);
    for (const Probe& probe : probes) EXPECT_EQ(shot->Read(probe.x, probe.y), probe.pixel) << "shot " << probe.what;
    unlink(path.c_str());
  }
  ui::Hdc screen_ = 0;
};

TEST_F(FrameDrawing, FrameShapesPaintTheirRingsAndBackgroundAtTheContextsOffset) {
  CFrameStyle ring(2);
  ring.nWidth = 1, ring.nFrameColour = kRed, ring.nBackground = kWhite;
  ring.SetRect(0, 0, 20, 20);
  ring.Draw({screen_, 10, 10});
  CFrameStyle wide(3);
  wide.nWidth = 3, wide.nFrameColour = kGreen, wide.nSecondColour = kRed, wide.nBackground = kWhite;
  wide.SetRect(40, 10, 70, 40);
  wide.Draw({screen_, 0, 0});
  CFrameStyle line(15);
  line.nFrameColour = kGreen;  // background transparent: only the line
  line.SetRect(10, 50, 40, 60);
  line.Draw({screen_, 0, 0});
  CFrameStyle huge(2);
  huge.nFrameColour = kRed, huge.nBackground = kGreen;
  huge.SetRect(-40000, 100, 200, 110);  // too wide for border sides: background only
  huge.Draw({screen_, 0, 0});
  CheckScreenshot("frames", {{"ring top-left", 10, 10, kRedPixel},
                             {"ring bottom-right", 29, 29, kRedPixel},
                             {"ring inside", 15, 15, kWhitePixel},
                             {"outside the ring", 30, 30, kBlackPixel},
                             {"wide light side", 41, 11, kGreenPixel},
                             {"wide dark side", 68, 38, kRedPixel},
                             {"wide inside", 50, 20, kWhitePixel},
                             {"bottom line", 20, 59, kGreenPixel},
                             {"above the bottom line", 20, 55, kBlackPixel},
                             {"huge background", 100, 105, kGreenPixel},
                             {"huge has no border", 100, 100, kBlackPixel}});
}

TEST_F(FrameDrawing, RaisedFramesDrawOnlyTheOuterRingWhenTheyAreThreePixelsHigh) {
  CFrameStyle raised(6);
  raised.nFrameColour = kWhite, raised.nSecondColour = kRed;
  raised.SetRect(10, 10, 40, 13);
  raised.Draw({screen_, 0, 0});
  CFrameStyle tall(6);
  tall.nFrameColour = kWhite, tall.nSecondColour = kRed;
  tall.SetRect(10, 20, 40, 40);
  tall.Draw({screen_, 0, 0});
  // Outer light L(white) = white, outer dark D(red), inner dark red.
  constexpr uint32_t kDarkRedPixel = 0xBF0000;
  CheckScreenshot("raised", {{"outer dark", 20, 12, kDarkRedPixel},
                             {"outer light", 20, 10, kWhitePixel},
                             {"no inner ring", 20, 11, kBlackPixel},
                             {"tall outer light", 10, 30, kWhitePixel},
                             {"tall inner light", 11, 30, kWhitePixel},
                             {"tall inner dark", 38, 30, kRedPixel},
                             {"tall outer dark", 39, 30, kDarkRedPixel}});
}

TEST_F(FrameDrawing, AnUpArrowInATenPixelSquareHasRowsOfOneThreeAndFive) {
  CFrameStyle frame(0);
  frame.SetRect(0, 0, 10, 10);
  frame.DrawArrow({screen_, 40, 40}, 0, 2, kWhite, false);
  int rows[3] = {};
  for (int y = 0; y < 3; ++y)
    for (int x = 40; x < 50; ++x) rows[y] += Pixel(x, 43 + y) == kWhitePixel;
  EXPECT_EQ(rows[0], 1);
  EXPECT_EQ(rows[1], 3);
  EXPECT_EQ(rows[2], 5);
  EXPECT_EQ(Pixel(44, 43), kWhitePixel);
  EXPECT_EQ(Pixel(44, 46), kBlackPixel);
  CheckScreenshot("arrow", {{"tip", 44, 43, kWhitePixel}, {"base end", 46, 45, kWhitePixel}});
}

TEST_F(FrameDrawing, AMissingImageDrawsARedCross) {
  CFrameStyle frame(24);
  frame.SetShape(24);
  frame.bImageMissing = 1;
  frame.nBackground = kWhite;
  frame.SetRect(10, 10, 30, 30);
  frame.Draw({screen_, 0, 0});
  CheckScreenshot("cross", {{"diagonal", 20, 20, kRedPixel}, {"off the diagonals", 25, 15 + 1, kWhitePixel}});
}

// The window object of the factory paints its frame's background on the real road.
class WindowAppearance : public testkinds::KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    testkinds::KindsTest::SetUp();
    SetKindCreator(CWindow::kControlType, nCreateWindowObject);
  }
};

TEST_F(WindowAppearance, TheWindowsFrameStyleIsItsAppearance) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
  auto* window = dynamic_cast<CWindow*>(pFieldOfWindowPart(made));
  ASSERT_NE(window, nullptr);
  auto* appearance = dynamic_cast<CFrameAppearance*>(window->pAppearance);
  ASSERT_NE(appearance, nullptr);
  appearance->Frame.nBackground = kGreen;
  ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 60, 40}));
  ui::RunUntilIdle();
  const ui::Hdc dc = ui::ClientDc(window->hWnd());
  window->PaintInto(dc, CField::kPaintSelf, nullptr);
  ui::ReleaseDc(window->hWnd(), dc);
  EXPECT_EQ(Pixel(30, 20), kGreenPixel);
  window->nReleaseReference();
}

}  // namespace
