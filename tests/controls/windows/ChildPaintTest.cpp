#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>

#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;
using namespace testkinds;

constexpr uint32_t kWhite = 0x00FFFFFF, kRed = 0x000000FF, kBlue = 0x00FF0000;
// The same colours as screen pixels (0xRRGGBB).
constexpr uint32_t kWhitePixel = 0xFFFFFF, kRedPixel = 0xFF0000, kBluePixel = 0x0000FF, kBlackPixel = 0;

class ChildPainting : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    window_->Appearance().background = kWhite;
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 120, 100}));
    a_ = Child(kRed, {10, 10, 50, 40});
    b_ = Child(kBlue, {30, 20, 70, 50});
  }
  void TearDown() override {
    for (CField* field : {static_cast<CField*>(a_), static_cast<CField*>(b_), static_cast<CField*>(window_)})
      field->nReleaseReference();
    KindsTest::TearDown();
  }
  CPlainField* Child(uint32_t colour, ui::Rect rect, int32_t inset = 0) {
    CPlainField* field = Make();
    field->Appearance().background = colour;
    field->Appearance().inset = inset;
    field->nDescX = rect.left, field->nDescY = rect.top;
    field->nDescWidth = rect.Width(), field->nDescHeight = rect.Height();
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    return field;
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    const ui::Hdc screen = ui::ClientDc(0);
    const uint32_t colour = gdi::GetPixel(screen, x, y);
    ui::ReleaseDc(0, screen);
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  }
  static void BlankScreen() {
    const ui::Hdc screen = ui::ClientDc(0);
    gdi::FillRect(screen, {0, 0, 240, 320}, gdi::StockObject(gdi::BLACK_BRUSH));
    ui::ReleaseDc(0, screen);
  }

  CTestWindow* window_ = nullptr;
  CPlainField* a_ = nullptr;
  CPlainField* b_ = nullptr;
};

struct Probe {
  const char* what;
  int32_t x, y;
  uint32_t pixel;
};

TEST_F(ChildPainting, EachFieldPaintsItsWindowThroughTheFieldWindowProcedure) {
  BlankScreen();
  ui::RunUntilIdle();
  EXPECT_EQ(a_->nOrder, 1);
  EXPECT_EQ(b_->nOrder, 2);
  const Probe probes[] = {{"window", 100, 80, kWhitePixel}, {"A alone", 15, 15, kRedPixel},
                          {"B alone", 65, 45, kBluePixel},  {"off the window", 130, 10, kBlackPixel}};
  for (const Probe& probe : probes) EXPECT_EQ(Pixel(probe.x, probe.y), probe.pixel) << probe.what;
  // The windows' z order follows the order numbers: the higher one shows
  // where they overlap.
  for (auto [top, pixel] : {std::pair{b_, kBluePixel}, std::pair{a_, kRedPixel}}) {
    window_->SetOrderNumber(top, 2);
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    EXPECT_EQ(Pixel(40, 30), pixel);
  }
}

TEST_F(ChildPainting, ChildrenPaintInOrderIntoTheParentsDeviceContext) {
  ui::RunUntilIdle();
  BlankScreen();  // only what is painted below is on the screen now
  const ui::Hdc dc = ui::ClientDc(window_->hWnd());
  window_->PaintInto(dc, CField::kPaintSelf | CField::kPaintChildren, nullptr);
  ui::ReleaseDc(window_->hWnd(), dc);
  const Probe above[] = {{"window", 100, 80, kWhitePixel}, {"A alone", 15, 15, kRedPixel},
                         {"overlap: B is above", 40, 30, kBluePixel}, {"B alone", 65, 45, kBluePixel},
                         {"off the window", 130, 10, kBlackPixel}};
  for (const Probe& probe : above) EXPECT_EQ(Pixel(probe.x, probe.y), probe.pixel) << probe.what;

  const std::string path = "/tmp/kp-controls-" + std::to_string(getpid()) + "-children.png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  ASSERT_NE(shot, nullptr);
  for (const Probe& probe : above) EXPECT_EQ(shot->Read(probe.x, probe.y), probe.pixel) << "screenshot " << probe.what;
  unlink(path.c_str());

  // A to the top of the order: it now paints last, and its window goes on top.
  window_->SetOrderNumber(a_, 2);
  EXPECT_EQ(ui::RelatedWindow(window_->hWnd(), ui::GW_CHILD), a_->hWnd());
  BlankScreen();
  const ui::Hdc again = ui::ClientDc(window_->hWnd());
  window_->PaintInto(again, CField::kPaintSelf | CField::kPaintChildren, nullptr);
  ui::ReleaseDc(window_->hWnd(), again);
  EXPECT_EQ(Pixel(40, 30), kRedPixel);
}

TEST_F(ChildPainting, AHiddenChildIsLeftOut) {
  ui::RunUntilIdle();
  b_->ShowField(false);
  BlankScreen();
  const ui::Hdc dc = ui::ClientDc(window_->hWnd());
  window_->PaintInto(dc, CField::kPaintSelf | CField::kPaintChildren, nullptr);
  ui::ReleaseDc(window_->hWnd(), dc);
  EXPECT_EQ(Pixel(40, 30), kRedPixel);
  EXPECT_EQ(Pixel(65, 45), kWhitePixel);
}

// A child of a plane the window does not show is left out, though its own
// visibility is on; back in the plane shown it paints again.
TEST_F(ChildPainting, AChildOfAnotherPlaneIsLeftOut) {
  ui::RunUntilIdle();
  b_->nPlane = 2;
  for (const int32_t plane : {1, 2}) {
    // As the window shows a plane: the windows of the other planes hide.
    window_->nShownPlane = plane;
    ui::ShowWindow(b_->hWnd(), plane == 2 ? ui::SW_SHOW : ui::SW_HIDE);
    BlankScreen();
    const ui::Hdc dc = ui::ClientDc(window_->hWnd());
    window_->PaintInto(dc, CField::kPaintSelf | CField::kPaintChildren, nullptr);
    ui::ReleaseDc(window_->hWnd(), dc);
    EXPECT_EQ(Pixel(40, 30), plane == 1 ? kRedPixel : kBluePixel) << "plane " << plane;
    EXPECT_EQ(Pixel(65, 45), plane == 1 ? kWhitePixel : kBluePixel) << "plane " << plane;
  }
}

// A framed child paints its client part inside its frame, where its window
// is; the frame's band shows the parent (this frame draws nothing).
TEST_F(ChildPainting, AFramedChildPaintsInsideItsFrame) {
  CPlainField* framed = Child(kRed, {80, 60, 110, 90}, 3);
  ui::RunUntilIdle();
  BlankScreen();
  const ui::Hdc dc = ui::ClientDc(window_->hWnd());
  window_->PaintInto(dc, CField::kPaintSelf | CField::kPaintChildren, nullptr);
  ui::ReleaseDc(window_->hWnd(), dc);
  const Probe probes[] = {{"the frame's band", 82, 62, kWhitePixel},  {"the client's first pixel", 83, 63, kRedPixel},
                          {"the client's last pixel", 106, 86, kRedPixel}, {"the far band", 107, 87, kWhitePixel}};
  for (const Probe& probe : probes) EXPECT_EQ(Pixel(probe.x, probe.y), probe.pixel) << probe.what;
  framed->nReleaseReference();
}

// The background flag fills the client area in the field's background
// colour, alone when nothing else is asked.
TEST_F(ChildPainting, TheBackgroundFlagFillsTheClientInTheBackgroundColour) {
  ui::RunUntilIdle();
  const ui::Point at{10, 10};
  for (auto [flags, pixel] : {std::pair{0u, kBlackPixel}, std::pair{CField::kPaintBackground, kRedPixel}}) {
    BlankScreen();
    const ui::Hdc screen = ui::ClientDc(0);
    a_->PaintInto(screen, flags | CField::kPaintSkipVisibleTest, &at);
    ui::ReleaseDc(0, screen);
    EXPECT_EQ(Pixel(15, 15), pixel) << flags;
    EXPECT_EQ(Pixel(55, 15), kBlackPixel) << "nothing outside the field";
  }
}

// A field reaching past its window's client area is painted no further
// than that area, unless the painting asks for no such clip.
TEST_F(ChildPainting, AFieldIsClippedToItsWindowsClientAreaUnlessAskedNotTo) {
  CPlainField* wide = Child(kRed, {100, 60, 160, 90});
  ui::RunUntilIdle();
  ui::Rect client{};
  ASSERT_TRUE(ui::ClientRect(window_->hWnd(), &client));
  ASSERT_EQ(client.right, 120);
  const ui::Point at{100, 60};
  const struct {
    uint32_t flags;
    uint32_t outside;
  } rows[] = {{0, kBlackPixel}, {CField::kPaintNoHolderClip, kRedPixel}};
  for (const auto& row : rows) {
    BlankScreen();
    const ui::Hdc screen = ui::ClientDc(0);
    wide->PaintInto(screen, CField::kPaintSelf | row.flags, &at);
    ui::ReleaseDc(0, screen);
    EXPECT_EQ(Pixel(110, 70), kRedPixel) << row.flags;
    EXPECT_EQ(Pixel(130, 70), row.outside) << row.flags;
  }
  wide->nReleaseReference();
}

}  // namespace
