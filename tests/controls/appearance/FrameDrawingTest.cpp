/*
 * Paints frames, arrows, tabs and text on a headless display and reads single pixels back to check
 * shape, colour and position. The FrameDrawing tests draw straight into the screen's device
 * context, which SetUp has blackened over 240 by 320 pixels, so unpainted spots read as black. The
 * WindowAppearance tests go through a factory-made object instead, so that its description or its
 * state reaches the painting code. CheckScreenshot compares the probed spots twice, on the screen
 * and in a PNG written from it. Rectangles exclude their right and bottom edges, which fixes most
 * of the probe coordinates.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/glyphs/ArrowGlyphStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/appearance/tabs/TabFrame.h"
#include "controls/appearance/text/TextPainter.h"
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

// Styles and brushes take colours with red in the low byte, so red is 0x0000FF here but 0xFF0000
// among the pixel constants below. Mixing the two sets swaps red and blue, and white, green and
// black would not reveal it.
constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kGreen = 0x00FF00;
// Screen pixels are 0xRRGGBB.
constexpr uint32_t kRedPixel = 0xFF0000, kWhitePixel = 0xFFFFFF, kGreenPixel = 0x00FF00, kBlackPixel = 0;

// Reads one screen pixel and swaps its red and blue bytes: a GetPixel result of 0x0000FF comes
// back as 0xFF0000. The device context is taken and released on each call, so callers need not
// hold one.
uint32_t Pixel(int32_t x, int32_t y) {
  const ui::Hdc screen = ui::ClientDc(0);
  const uint32_t colour = gdi::GetPixel(screen, x, y);
  ui::ReleaseDc(0, screen);
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// One expected spot: screen coordinates and the colour as 0xRRGGBB. The text in what labels the
// failure message.
struct Probe {
  const char* what;
  int32_t x, y;
  uint32_t pixel;
};

class FrameDrawing : public ::testing::Test {
 protected:
  // The display has to run before a device context can be asked for. The black fill removes what
  // an earlier test painted, because the screen is shared within the process.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
    gdi::FillRect(screen_, {0, 0, 240, 320}, gdi::StockObject(gdi::BLACK_BRUSH));
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  // The screen written as a PNG and read back agrees with every probe.
  void CheckScreenshot(const char* name, std::initializer_list<Probe> probes) {
    // The live screen is checked first, so a failure here points at the drawing, while a failure
    // with the "shot" label alone points at writing or reading the PNG.
    for (const Probe& probe : probes) EXPECT_EQ(Pixel(probe.x, probe.y), probe.pixel) << probe.what;
    // The process id keeps test programs that run side by side from overwriting each other's file.
    const std::string path = "/tmp/kp-appearance-" + std::to_string(getpid()) + "-" + name + ".png";
    // A failed ASSERT returns from this helper while the calling test runs on.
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
  // Drawn at offset (10, 10), the square 0 to 20 covers pixels 10 to 29. The ring's last pixel is
  // therefore (29, 29), and (30, 30) must stay black.
  ring.SetRect(0, 0, 20, 20);
  ring.Draw({screen_, 10, 10});
  CFrameStyle wide(3);
  wide.nWidth = 3, wide.nFrameColour = kGreen, wide.nSecondColour = kRed, wide.nBackground = kWhite;
  // With a width of 3 the left side takes columns 40 to 42 and the right side columns 67 to 69.
  // The probes at 41 and 68 hit the middle of each, the first in the frame colour and the second
  // in the second colour.
  wide.SetRect(40, 10, 70, 40);
  wide.Draw({screen_, 0, 0});
  CFrameStyle line(15);
  line.nFrameColour = kGreen;  // background transparent: only the line
  line.SetRect(10, 50, 40, 60);
  line.Draw({screen_, 0, 0});
  CFrameStyle huge(2);
  huge.nFrameColour = kRed, huge.nBackground = kGreen;
  // The width is 200 - (-40000) = 40200. Row 100, where the top border would lie, stays black
  // while row 105 is filled, so the background still keeps clear of the border's place.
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
  // Rows 10, 11 and 12 are available. The outer ring uses 10 and 12, and an inner ring would have
  // to put its light and dark side both on row 11, so that row stays black.
  raised.SetRect(10, 10, 40, 13);
  raised.Draw({screen_, 0, 0});
  CFrameStyle tall(6);
  tall.nFrameColour = kWhite, tall.nSecondColour = kRed;
  tall.SetRect(10, 20, 40, 40);
  tall.Draw({screen_, 0, 0});
  // Outer light L(white) = white, outer dark D(red), inner dark red.
  constexpr uint32_t kDarkRedPixel = 0xBF0000;
  // The dark shade takes 0x40 off each channel and stops at 0, so red 0xFF becomes 0xBF. The light
  // shade of white is capped at white, which is why outer and inner light look alike here.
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
  // The square starts at (40, 40) through the offset. The tip falls on (44, 43), and each further
  // row grows by one pixel on both sides, ending in columns 42 to 46 on row 45.
  frame.DrawArrow({screen_, 40, 40}, 0, 2, kWhite, false);
  int rows[3] = {};
  // The whole width of the square is counted, so a stray white pixel beside the arrow would also
  // break the expected 1, 3 and 5.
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
  // SetShape provides the image frame that goes with shape 24, so it is called even though the
  // constructor already got the number.
  frame.SetShape(24);
  frame.bImageMissing = 1;
  frame.nBackground = kWhite;
  frame.SetRect(10, 10, 30, 30);
  frame.Draw({screen_, 0, 0});
  // The second probe lies 15 right and 6 down in the 20 pixel square. At that column one diagonal
  // passes near row 15 and the other near row 4, so the background must show.
  CheckScreenshot("cross", {{"diagonal", 20, 20, kRedPixel}, {"off the diagonals", 25, 15 + 1, kWhitePixel}});
}

// The window object of the factory paints its frame's background on the real road.
class WindowAppearance : public testkinds::KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    testkinds::KindsTest::SetUp();
    // Registers the function that builds windows. Both tests rely on it when they ask
    // nCreateObjectOfType for this kind.
    SetKindCreator(CWindow::kControlType, nCreateWindowObject);
  }
};

TEST_F(WindowAppearance, TheWindowsDescriptionIsItsAppearance) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
  // The factory hands out an interface, so the object behind it is fetched first and the cast then
  // proves that it is a CWindow.
  auto* window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
  ASSERT_NE(window, nullptr);
  auto* appearance = dynamic_cast<CDescAppearance*>(window->pAppearance);
  ASSERT_NE(appearance, nullptr);
  ASSERT_NE(dynamic_cast<CImagePairStyleDesc*>(appearance->Description), nullptr);
  // The colour is set on the description alone. Finding it on the screen later proves that the
  // window paints from this object and not from values of its own.
  appearance->Description->Frame.nBackground = kGreen;
  ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 100, 80}));
  ui::RunUntilIdle();
  const ui::Hdc dc = ui::ClientDc(window->hWnd());
  window->PaintInto(dc, CField::kPaintSelf, nullptr);
  ui::ReleaseDc(window->hWnd(), dc);
  // The window's frame and caption surround its client area: its middle is probed.
  ui::Rect client{};
  ASSERT_TRUE(ui::ClientRect(window->hWnd(), &client));
  // The client rectangle is relative to the window, whereas Pixel reads screen coordinates, so the
  // middle has to be converted before it is probed.
  ui::Point inside{client.right / 2, client.bottom / 2};
  ASSERT_TRUE(ui::ClientToScreen(window->hWnd(), &inside));
  EXPECT_EQ(Pixel(inside.x, inside.y), kGreenPixel);
  window->nReleaseReference();
}

// An image arrow of a field without its own image takes the shape source's
// image frame, and the field's state picks the image.
TEST_F(WindowAppearance, AnImageArrowTakesTheSourcesImageFrameAndItsOwnersState) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
  CField* owner = pFieldOfInterface(made);
  ASSERT_NE(owner, nullptr);
  CFrameStyle source(CFrameStyle::kImage);
  source.pImageFrame = new CImageFrame;
  // The value 5 marks the source's image frame. Finding it in the glyph's own frame after drawing
  // shows that the settings were taken over.
  source.pImageFrame->nLeft = 5;
  source.nStateCount = 6;
  CArrowGlyphStyle glyph;
  glyph.pOwner = owner;
  glyph.pImageFrame = new CImageFrame;
  glyph.SetRect(0, 0, 16, 16);
  const uint32_t colours[4] = {};
  // Unpressed, states 3 and 5 select the column of the same number, while 1 and 4 fall back to 0.
  // Pressed selects 1 and forced selects 4, even though the owner's state is 3 in both rows.
  struct Row {
    int32_t state;
    bool pressed, forced;
    int32_t column;
  };
  const ui::Hdc screen = ui::ClientDc(0);
  for (const Row& row : {Row{3, false, false, 3}, Row{1, false, false, 0}, Row{4, false, false, 0},
                         Row{5, false, false, 5}, Row{3, true, false, 1}, Row{3, false, true, 4}}) {
    owner->nState = row.state;
    // One glyph serves every row, so Draw must set the column anew each time: the second row
    // expects 0 right after the first one left 3.
    glyph.Draw({screen, 0, 0}, colours, source, CArrowGlyphStyle::kUp, row.pressed, false, row.forced);
    EXPECT_EQ(glyph.pImageFrame->nCurrentColumn, row.column) << row.state << row.pressed << row.forced;
  }
  ui::ReleaseDc(0, screen);
  EXPECT_EQ(glyph.pImageFrame->nLeft, 5);
  EXPECT_EQ(glyph.nStateCount, 6);
  owner->nState = 0;
  owner->nReleaseReference();
}

}  // namespace


namespace {

// Counts the pixels of exactly this colour in one row, from x0 up to but not including x1.
int CountRow(int32_t y, int32_t x0, int32_t x1, uint32_t pixel) {
  int n = 0;
  for (int32_t x = x0; x < x1; ++x) n += Pixel(x, y) == pixel;
  return n;
}

TEST_F(FrameDrawing, ASixteenPixelUpButtonDrawsFiveRowsAndAPressedOneMovesItsGlyph) {
  // The last entry colours the enabled glyph. With the others black, white pixels can come from
  // nothing but the arrow.
  const uint32_t colours[4] = {0x000000, 0x000000, 0x000000, kWhite};
  CFrameStyle shape(1);
  CArrowGlyphStyle glyph;
  glyph.SetRect(0, 0, 16, 16);
  // The three flags are pressed, disabled and forced, in this order.
  glyph.Draw({screen_, 20, 20}, colours, shape, CArrowGlyphStyle::kUp, false, false, false);
  int rows = 0, widest = 0;
  for (int32_t y = 20; y < 36; ++y) {
    const int n = CountRow(y, 20, 36, kWhitePixel);
    rows += n > 0;
    widest = std::max(widest, n);
  }
  // Five rows that start at one pixel and widen by two give 1, 3, 5, 7 and 9, hence a widest row
  // of 9.
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(widest, 9);
  // Pressed: shape 6 becomes 5 and the glyph moves one pixel right and down.
  CFrameStyle raised(6);
  glyph.SetRect(0, 0, 16, 16);
  glyph.Draw({screen_, 60, 20}, colours, raised, CArrowGlyphStyle::kUp, true, false, false);
  EXPECT_EQ(glyph.nShape, 5);
  int firstRow = -1;
  // The pressed button covers columns 60 to 75 with a border two pixels wide. Columns 62 to 73
  // leave that border out, so the first hit is the glyph itself.
  for (int32_t y = 20; y < 36 && firstRow < 0; ++y)
    if (CountRow(y, 62, 74, kWhitePixel) > 0) firstRow = y - 20;
  int plainFirst = -1;
  for (int32_t y = 20; y < 36 && plainFirst < 0; ++y)
    if (CountRow(y, 20, 36, kWhitePixel) > 0) plainFirst = y - 20;
  EXPECT_EQ(firstRow, plainFirst + 1);
  CheckScreenshot("glyphs", {{"tip", 27, 20 + plainFirst, kWhitePixel}});
}

TEST_F(FrameDrawing, ADisabledGlyphIsEmbossedInTheFrameAndSecondColours) {
  // Each role gets a colour of its own, so the counts below tell which entries were used. No white
  // at all means that the normal glyph colour was not painted.
  const uint32_t colours[4] = {0x000000, kGreen, kRed, kWhite};
  CFrameStyle shape(1);
  CArrowGlyphStyle glyph;
  glyph.SetRect(0, 0, 16, 16);
  glyph.Draw({screen_, 20, 20}, colours, shape, CArrowGlyphStyle::kRight, false, true, false);
  int red = 0, green = 0, white = 0;
  // The scan runs two pixels past the button's edge at 36, so an embossed copy that is shifted to
  // the right or down is counted as well.
  for (int32_t y = 20; y < 38; ++y)
    for (int32_t x = 20; x < 38; ++x) {
      const uint32_t p = Pixel(x, y);
      red += p == kRedPixel, green += p == kGreenPixel, white += p == kWhitePixel;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
  EXPECT_EQ(white, 0);
}

TEST_F(FrameDrawing, SignGlyphsArePlusForUpAndMinusForDown) {
  const uint32_t colours[4] = {0x000000, 0x000000, 0x000000, kWhite};
  CFrameStyle shape(1);
  CArrowGlyphStyle plus, minus;
  plus.nGlyph = minus.nGlyph = CArrowGlyphStyle::kSign;
  plus.SetRect(0, 0, 30, 30);
  minus.SetRect(0, 0, 30, 30);
  plus.Draw({screen_, 0, 0}, colours, shape, CArrowGlyphStyle::kUp, false, false, false);
  minus.Draw({screen_, 40, 0}, colours, shape, CArrowGlyphStyle::kDown, false, false, false);
  // The minus is drawn 40 pixels further right, so (54, 9) is the same spot in its square as (14,
  // 9) in the plus. Only the vertical bar passes there.
  EXPECT_EQ(Pixel(14, 9), kWhitePixel);   // the plus's vertical bar
  EXPECT_EQ(Pixel(54, 9), kBlackPixel);   // no vertical bar in the minus
  EXPECT_EQ(Pixel(50, 14), kWhitePixel);  // the minus's bar
}

}  // namespace


namespace {

TEST_F(FrameDrawing, TabsDrawTheirOutlineWithTheOpenSideFacingThePane) {
  CTabFrame top;
  top.nBackground = kWhite, top.nFrameColour = kGreen, top.nSecondColour = kRed;
  top.SetRect(10, 10, 50, 30);
  top.Draw3D({screen_, 0, 0});
  CTabFrame flat;
  // The tab stands to the left of its pane, so the open side is the right one: column 139, its
  // last, must show background. The lower edge is drawn on row 30, one below the rectangle's last
  // row.
  flat.bFlat = 1, flat.nSide = CTabFrame::kLeftOf, flat.nBackground = kWhite, flat.nFrameColour = kRed;
  flat.SetRect(100, 10, 140, 30);
  flat.DrawFlat({screen_, 0, 0});
  CTabFrame selected;
  // The two backgrounds differ on purpose: a green middle can come only from nSelectedBackground.
  selected.nBackground = kWhite, selected.nSelectedBackground = kGreen, selected.nFrameColour = kWhite,
  selected.nSecondColour = kRed;
  selected.SetRect(0, 60, 40, 80);
  selected.DrawSelected({screen_, 0, 0}, false);
  // Shading moves each channel by 0x40 within 0 to 0xFF. The light side turns green 0x00FF00 into
  // 0x40FF40, which is the OR below, and the dark side turns red into 0xBF0000.
  CheckScreenshot("tabs", {{"top: lighter light side", 10, 20, kGreenPixel | 0x400040},
                           {"top: the cut corner stays", 10, 10, kBlackPixel},
                           {"top: inside", 30, 20, kWhitePixel},
                           {"top: the open bottom is background", 30, 29, kWhitePixel},
                           {"top: dark right side", 49, 20, 0xBF0000},
                           {"flat: top edge", 120, 10, kRedPixel},
                           {"flat: one pixel taller", 100, 30, kRedPixel},
                           {"flat: right edge erased", 139, 20, kWhitePixel},
                           {"selected: its own background", 20, 70, kGreenPixel},
                           {"selected at 0: no corner pixel", 0, 79, kWhitePixel}});
  // Without background the inside stays unpainted.
  CTabFrame clear;
  clear.nFrameColour = kGreen, clear.nSecondColour = kRed;
  clear.SetRect(60, 100, 100, 120);
  clear.Draw3D({screen_, 0, 0});
  EXPECT_EQ(Pixel(80, 110), kBlackPixel);
}

}  // namespace

namespace {

// Builds a 24 pixel bold white style. The metrics bytes follow the LOGFONT layout: height at 0,
// escapement at 8, orientation at 12, weight at 16. A negative height asks for the character
// height, and angles count tenths of a degree, so 900 is a quarter turn.
CTextStyle BigTextStyle(int32_t escapement) {
  CTextStyle style;
  int32_t height = -24, weight = 700;
  std::memcpy(style.font.metrics, &height, 4);
  std::memcpy(style.font.metrics + 8, &escapement, 4);
  std::memcpy(style.font.metrics + 12, &escapement, 4);
  std::memcpy(style.font.metrics + 16, &weight, 4);
  const char16_t face[] = u"Tahoma";
  // sizeof includes the terminating zero, so the name is closed whatever the array held before.
  std::memcpy(style.font.faceName, face, sizeof face);
  style.nFontColour = kWhite;
  return style;
}

// Where the pixels of one colour lie in a part of the screen.
struct Spread {
  // The start values are inverted, so the first hit replaces each of them. Without a hit the
  // bounds mean nothing, which is why the tests assert count before they compare edges.
  int count = 0;
  int left = 1000, right = -1, top = 1000, bottom = -1;
};

// The part excludes its right and bottom edge, but the bounds returned are the outermost matching
// pixels themselves. Blended pixels do not match and are left out.
Spread Survey(ui::Rect part, uint32_t pixel) {
  Spread s;
  for (int32_t y = part.top; y < part.bottom; ++y)
    for (int32_t x = part.left; x < part.right; ++x)
      if (Pixel(x, y) == pixel)
        ++s.count, s.left = std::min(s.left, x), s.right = std::max(s.right, x), s.top = std::min(s.top, y),
                   s.bottom = std::max(s.bottom, y);
  return s;
}

// Resolves a symbolic colour to RGB first and then swaps red and blue as Pixel does, so that the
// result can be handed to Survey.
uint32_t PixelOf(uint32_t colour) {
  const uint32_t rgb = nColourToRgb(colour);
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

TEST_F(FrameDrawing, TextEffectsDrawTheirCopiesAroundTheText) {
  CTextStyle style = BigTextStyle(0);
  style.nEffect = 6;  // (-1, -1), twice
  style.nEffectColour = kGreen, style.nEffectColour2 = kRed;
  style.rcArea = {20, 20, 120, 60};
  CTextPainter painter(style);
  painter.DrawText({screen_, 0, 0}, u"HI", false);
  // The searched part reaches ten pixels beyond the text area on every side, so a copy that
  // escaped the clipping would be found.
  const ui::Rect part{10, 10, 130, 70};
  const Spread text = Survey(part, kWhitePixel), first = Survey(part, kGreenPixel), second = Survey(part, kRedPixel);
  ASSERT_GT(text.count, 0);
  ASSERT_GT(first.count, 0);
  ASSERT_GT(second.count, 0);
  EXPECT_EQ(first.top, text.top - 1);  // the first copy up and left
  EXPECT_EQ(first.left, text.left - 1);
  EXPECT_EQ(second.bottom, text.bottom + 1);  // the second down and right
  EXPECT_EQ(second.right, text.right + 1);
  EXPECT_GE(first.top, 20);  // clipped to the area
  // Without probes this checks just that the screen can be written as a PNG and read back.
  CheckScreenshot("effects", {});
}

TEST_F(FrameDrawing, EffectsGiveTheirOffsets) {
  struct Row {
    uint32_t effect;
    int32_t dx, dy;
    bool twice;
  } rows[] = {{0, 0, 0, false},  {1, 1, 1, false},   {4, 1, -1, false}, {5, 1, 1, true},  {8, 1, -1, true},
              {9, 0, 1, false},  {10, 0, -1, false}, {11, -1, 0, false}, {12, 1, 0, false}, {13, 0, 0, false}};
  for (const Row& row : rows) {
    // The outputs start uninitialised, so EffectOffset has to set all three, including for effects
    // 0 and 13, which do not move the text.
    int32_t dx, dy;
    bool twice;
    CTextPainter::EffectOffset(row.effect, &dx, &dy, &twice);
    EXPECT_EQ(dx, row.dx) << row.effect;
    EXPECT_EQ(dy, row.dy) << row.effect;
    EXPECT_EQ(twice, row.twice) << row.effect;
  }
}

TEST_F(FrameDrawing, ADisabledTextIsEmbossedAndARotatedOneRunsUpwards) {
  CTextStyle flat = BigTextStyle(0);
  flat.rcArea = {10, 10, 230, 50};
  CTextPainter plain(flat);
  plain.DrawText({screen_, 0, 0}, u"WIDE TEXT", false);
  // The two surveys use separate bands, rows 0 to 59 and 65 to 319, so the white pixels of one
  // text cannot count for the other.
  const Spread across = Survey({0, 0, 240, 60}, kWhitePixel);
  CTextStyle upright = BigTextStyle(900);
  upright.rcArea = {10, 70, 60, 310};
  CTextPainter rotated(upright);
  rotated.DrawText({screen_, 0, 0}, u"WIDE TEXT", false);
  const Spread up = Survey({0, 65, 100, 320}, kWhitePixel);
  ASSERT_GT(across.count, 0);
  ASSERT_GT(up.count, 0);
  EXPECT_GT(across.right - across.left, across.bottom - across.top);
  EXPECT_GT(up.bottom - up.top, up.right - up.left);  // the rotated text stands upright
  EXPECT_GE(up.top, 70);                              // it starts inside its area
  CheckScreenshot("rotation", {});

  // Clears both white texts, so that their pixels cannot be taken for the highlight of the
  // disabled one.
  gdi::FillRect(screen_, {0, 0, 240, 320}, gdi::StockObject(gdi::BLACK_BRUSH));
  CTextStyle greyed = BigTextStyle(0);
  greyed.rcArea = {10, 10, 200, 50};
  CTextPainter disabled(greyed);
  disabled.DrawText({screen_, 0, 0}, u"OFF", true);
  const Spread light = Survey({0, 0, 240, 60}, PixelOf(kColourHighlight3D));
  const Spread shadow = Survey({0, 0, 240, 60}, PixelOf(kColourButtonShadow));
  ASSERT_GT(shadow.count, 0);
  ASSERT_GT(light.count, 0);
  EXPECT_EQ(light.bottom, shadow.bottom + 1);  // the light copy lies one pixel down and right
  EXPECT_EQ(light.right, shadow.right + 1);
  CheckScreenshot("disabled", {});
}

}  // namespace
