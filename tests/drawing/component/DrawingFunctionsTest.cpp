// The language's drawing functions through their handlers, on a stand-in
// destination over a 32-bit memory bitmap: begin and end drawing, the
// raster mode rules, the pen and brush of a call, and shapes drawn
// pixel-exact with the refresh rectangles they report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/component/DrawingInterfaces.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/elements/ElementTables.h"
#include "drawing/functions/GradientFunction.h"
#include "drawing/functions/ShapeFunctions.h"
#include "drawing/pictures/Picture.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/RasterOps.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/drawing/DrawingDestination.h"

namespace {

using namespace platform::gdi;

using drawing_fixtures::Destination;
using drawing_fixtures::kBlue;
using drawing_fixtures::kRed;
using drawing_fixtures::kSide;
constexpr uint32_t kOmittedArgument = 0xFBADC0DE;

// Calls syntax `syntax` of function element `element` (1-based) with integer arguments.
void Call(CDrawingLibrary* library, uint32_t element, uint32_t syntax, std::vector<int32_t> values) {
  // Elements count from 1 but the table from 0, so element 14 reads entry 13. Syntaxes count from
  // 0 and are used as given; neither number is checked.
  const DrawingElementRecord& record = FunctionTable()[element - 1];
  const auto* syntaxes = reinterpret_cast<const DrawingSyntax*>(record.word28);
  std::vector<void*> arguments;
  // The handler takes addresses, so the loop must run by reference: a copy would leave pointers to
  // a variable that is gone. The vector is a by-value parameter and is not resized, which keeps
  // the addresses good for the whole call.
  for (int32_t& value : values) arguments.push_back(&value);
  // Pads the list with nulls up to 16 entries, so a handler that looks for a later argument finds
  // null instead of reading past the end.
  arguments.resize(16, nullptr);
  reinterpret_cast<DrawingHandler>(syntaxes[syntax].handler)(nullptr, library, arguments.data());
}

// Starts drawing through element 8, syntax 0. It does not use Call because the argument is an
// interface pointer, not an integer; like the integers, it is passed by its address.
void Begin(CDrawingLibrary* library, Destination& destination) {
  IDrawingDestination* given = &destination;
  void* arguments[1] = {&given};
  const auto* syntaxes = reinterpret_cast<const DrawingSyntax*>(FunctionTable()[7].word28);
  reinterpret_cast<DrawingHandler>(syntaxes[0].handler)(nullptr, library, arguments);
}

// The framework builds a new fixture for each test, so every test has a library of its own in its
// start state. TearDown runs after the test body's locals are gone, so a test that began drawing
// on a local destination ends drawing itself with element 9.
class DrawingFunctionsTest : public ::testing::Test {
 protected:
  void TearDown() override { library->Release(); }
  CDrawingLibrary* library = CDrawingLibrary::pCreate();
};

TEST_F(DrawingFunctionsTest, BeginAndEndDrawingHoldAndLetGoTheDestination) {
  Destination first, second;
  EXPECT_EQ(library->BeginDrawing(nullptr, 0), 0u);
  EXPECT_EQ(library->BeginDrawing(&first, 0), 1u);
  // With options 0 the drawing switch gets 1, and the library takes one reference on the
  // destination.
  EXPECT_EQ(first.switches, (std::vector<int32_t>{1}));
  EXPECT_EQ(first.refreshes, (std::vector<std::vector<int32_t>>{{0}}));
  EXPECT_EQ(first.references, 1);
  ASSERT_NE(first.Settings(), nullptr);
  // Another destination: the first is let go without being ended.
  second.width = 0;
  // 1 | 16 is 17, kept whole as the settings' flags. Option 1 turns the switch to 0, and option 16
  // makes the answer the device context in place of 1.
  EXPECT_EQ(library->BeginDrawing(&second, 1 | 16), second.Dc()) << "options 16 answer the device context";
  EXPECT_EQ(second.Settings()->nFlags(), 17u);
  EXPECT_EQ(second.switches, (std::vector<int32_t>{0}));
  EXPECT_EQ(first.references, 0);
  EXPECT_EQ(first.switches.size(), 1u);
  // Element 9 ends drawing: the switch goes back to 1, the reference is given back and the library
  // has no current destination.
  Call(library, 9, 0, {});
  EXPECT_EQ(second.switches, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(second.references, 0);
  EXPECT_EQ(library->pDestination(), nullptr);
  Call(library, 9, 0, {});  // no current destination: nothing
  EXPECT_EQ(second.switches.size(), 2u);
}

TEST_F(DrawingFunctionsTest, ARectangleCoversBothEndsAndReportsItsRefresh) {
  Destination destination;
  Begin(library, destination);
  // Beginning to draw reports a refresh of its own; clearing the list leaves just what the shape
  // reports.
  destination.refreshes.clear();
  // The fifth value is the fill and the sixth the outline. Both corners are included: x from 1 to
  // 5 gives five pixels, y from 1 to 4 four rows.
  Call(library, 14, 2, {1, 1, 5, 4, int32_t(kBlue), int32_t(kRed)});
  EXPECT_EQ(destination.Row(0), "..........");
  EXPECT_EQ(destination.Row(1), ".rrrrr....");
  EXPECT_EQ(destination.Row(2), ".rbbbr....");
  EXPECT_EQ(destination.Row(4), ".rrrrr....");
  EXPECT_EQ(destination.Row(5), "..........");
  // The reported area is three pixels wider on each side: 1 - 3 = -2 at the left and top, 5 + 3 =
  // 8 and 4 + 3 = 7 at the right and bottom.
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{-2, -2, 8, 7, 1}}));
  // Omitted colours take the current pen and brush: none at first (no line, no fill).
  Call(library, 14, 0, {6, 6, 9, 9});
  EXPECT_EQ(destination.Row(7), "..........");
  // A set pen is the outline of later shapes whose line colour is left out.
  Call(library, 12, 2, {int32_t(kBlue), 0, 1});
  // The one colour given is the fill, here transparent, so the inside stays white; the outline
  // comes from the pen set just before.
  Call(library, 14, 1, {6, 6, 8, 8, int32_t(0xFF000000)});
  EXPECT_EQ(destination.Row(6), "......bbb.");
  EXPECT_EQ(destination.Row(7), "......b.b.");
  EXPECT_EQ(destination.Row(8), "......bbb.");
  // Ends drawing while the destination still exists, since the library is released only after this
  // local is gone.
  Call(library, 9, 0, {});
}

TEST_F(DrawingFunctionsTest, LinesPointsAndTheirPens) {
  Destination destination;
  Begin(library, destination);
  // Unlike a rectangle, a line leaves out its end point: from 0 to 4 it covers pixels 0 to 3.
  Call(library, 10, 1, {0, 0, 4, 0, int32_t(kRed)});
  Call(library, 10, 2, {0, 2, 4, 2, int32_t(kRed), 0});  // width 0: no line
  Call(library, 11, 2, {7, 7, int32_t(kBlue)});
  Call(library, 11, 2, {8, 7, int32_t(0xFF000000)});  // no colour: nothing
  EXPECT_EQ(destination.Row(0), "rrrr......");
  EXPECT_EQ(destination.Row(2), "..........");
  EXPECT_EQ(destination.At(7, 7), kBlue);
  EXPECT_EQ(destination.At(8, 7), 0xFFFFFFu);
  // This is the report of the last point, (8, 7), with the same margin of three: 8 - 3, 7 - 3, 8 +
  // 3, 7 + 3. A point without a colour paints nothing but still refreshes.
  EXPECT_EQ(destination.refreshes.back(), (std::vector<int32_t>{5, 4, 11, 10, 1}));
  Call(library, 9, 0, {});
}

// A line with a colour is drawn again straight on the destination's
// window; one without a colour, or of width 0, leaves the window alone.
TEST_F(DrawingFunctionsTest, ALineWithAColourIsAlsoDrawnOnTheDestinationsWindow) {
  namespace ui = platform::ui;
  const ui::Hwnd window =
      ui::CreateWindow(0, u"STATIC", u"", ui::WS_POPUP | ui::WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
  ASSERT_NE(window, 0u);
  Destination destination;
  destination.window = window;
  Begin(library, destination);
  const Hdc dc = ui::ClientDc(window);
  // A green mark on the path of the colourless line below. If that line touched the window, the
  // mark would be lost.
  SetPixel(dc, 2, 6, 0x00FF00);
  Call(library, 10, 1, {0, 3, 6, 3, int32_t(kRed)});
  Call(library, 10, 0, {0, 6, 6, 6});                  // no colour: the surface only
  Call(library, 10, 2, {0, 9, 6, 9, int32_t(kRed), 0});  // width 0: the null pen
  EXPECT_EQ(GetPixel(dc, 2, 3), kRed);
  EXPECT_EQ(GetPixel(dc, 2, 6), 0x00FF00u);
  // No mark was set in row 9, so the check is only that the pixel did not turn red.
  EXPECT_NE(GetPixel(dc, 2, 9), kRed);
  EXPECT_EQ(destination.Row(3), "rrrrrr....");
  // The device context goes back before its window is destroyed.
  ui::ReleaseDc(window, dc);
  Call(library, 9, 0, {});
  ui::DestroyWindow(window);
}

TEST_F(DrawingFunctionsTest, RasterModeRules) {
  Destination destination;
  Call(library, 23, 0, {7});
  // The start mode 13, the copy mode, is still there, so the 7 was not kept for later.
  EXPECT_EQ(library->nRasterMode(), 13) << "no destination: nothing";
  Begin(library, destination);
  Call(library, 23, 0, {R2_XORPEN});
  EXPECT_EQ(library->nRasterMode(), R2_XORPEN);
  // A line drawn twice with the exclusive-or mode leaves white.
  Call(library, 10, 1, {0, 3, 5, 3, int32_t(kRed)});
  // Exclusive-or with the same colour twice cancels out: white ^ red differs from white, and white
  // ^ red ^ red is white again.
  EXPECT_NE(destination.At(2, 3), 0xFFFFFFu);
  Call(library, 10, 1, {0, 3, 5, 3, int32_t(kRed)});
  EXPECT_EQ(destination.At(2, 3), 0xFFFFFFu);
  // 256: the pen flag, and the copy mode set on the device context at once.
  Call(library, 23, 0, {256});
  // 256 is not stored as a mode: the library's mode returns to 13 and the pen flag becomes 1. The
  // exclusive-or mode was in force before, so the 13 read from the device context shows it was
  // changed without waiting for a drawing call.
  EXPECT_EQ(library->nRasterMode(), 13);
  EXPECT_EQ(library->nPenFlag(), 1);
  EXPECT_EQ(Rop2(destination.Dc()), 13);
  // An ordinary mode clears the pen flag again.
  Call(library, 23, 0, {13});
  EXPECT_EQ(library->nPenFlag(), 0);
  Call(library, 9, 0, {});
}

// Set pen maps its style codes and gives a no-line pen for no colour or
// width 0; set brush takes styles 0 and 1 only, a transparent colour
// giving no fill; alpha stays 255 on a destination without an alpha channel.
TEST_F(DrawingFunctionsTest, SetPenAndSetBrushFollowTheirStyleCodes) {
  Destination destination;
  Begin(library, destination);
  // The two ways to a no-line pen differ. Style 5 keeps the given colour and width, red and 3,
  // while width 0 or a transparent colour resets them to colour 0 and width 1.
  struct PenRow {
    int32_t colour, style, width, penStyle, penWidth;
    uint32_t penColour;
  } const pens[] = {
      {int32_t(kRed), 1, 2, kPenDash, 2, kRed},       {int32_t(kRed), 5, 3, kPenNone, 3, kRed},
      {int32_t(kRed), 3, 1, kPenSolid, 1, kRed},      {int32_t(kRed), 0, 0, kPenNone, 1, 0},
      {int32_t(0xFF000000), 0, 4, kPenNone, 1, 0},
  };
  for (const PenRow& row : pens) {
    // The last value, 7, is the alpha asked for; it reads back as 255 below.
    Call(library, 12, 3, {row.colour, row.style, row.width, 7});
    const PenDesc& pen = destination.Settings()->Pen();
    EXPECT_EQ(pen.style, row.penStyle) << row.style << " " << row.width;
    EXPECT_EQ(pen.width, row.penWidth) << row.style << " " << row.width;
    EXPECT_EQ(pen.colour, row.penColour) << row.style << " " << row.width;
    EXPECT_EQ(pen.alpha, 255u);
  }
  // The order of the rows counts, because the brush carries over from one to the next: the refused
  // style 2 still shows the red of the first row. Style 1 keeps its colour, blue, though it fills
  // nothing, while a transparent colour leaves 0.
  struct BrushRow {
    int32_t colour, style, brushStyle;
    uint32_t brushColour;
  } const brushes[] = {
      {int32_t(kRed), 0, kBrushSolid, kRed},          {int32_t(kBlue), 2, kBrushSolid, kRed},  // 2: unchanged
      {int32_t(kBlue), 1, kBrushHollow, kBlue},       {int32_t(0xFF000000), 0, kBrushHollow, 0},
  };
  for (const BrushRow& row : brushes) {
    Call(library, 13, 3, {row.colour, row.style, 0, 9});
    const BrushDesc& brush = destination.Settings()->Brush();
    EXPECT_EQ(brush.style, row.brushStyle) << row.style;
    EXPECT_EQ(brush.colour, row.brushColour) << row.style;
    EXPECT_EQ(brush.alpha, 255u);
  }
  Call(library, 9, 0, {});
}

TEST_F(DrawingFunctionsTest, APolygonOfCheckedPointsIsFilledAndRefreshesAll) {
  Destination destination;
  Begin(library, destination);
  destination.refreshes.clear();
  // Called directly with ready points instead of through the function table. The fill colour comes
  // before the outline colour, so (3, 3) is blue and the corner (1, 1) red.
  DrawPolygonFunction(*library, {{1, 1}, {6, 1}, {6, 6}, {1, 6}}, kBlue, kRed);
  EXPECT_EQ(destination.At(3, 3), kBlue);
  EXPECT_EQ(destination.At(1, 1), kRed);
  EXPECT_EQ(destination.At(8, 8), 0xFFFFFFu);
  // A single 1 stands for the whole refresh, unlike the rectangle and point calls, which report
  // four edges first.
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{1}}));
  Call(library, 9, 0, {});
}

TEST(GradientOfCallTest, MiddleStopsTheirPositionsAndCount) {
  // A transparent middle colour counts as none, as the last row shows: the count stays 2 and its
  // positions are dropped.
  constexpr uint32_t kNone = 0xFFFFFFFF, kTransparent = 0xFF000000, kGreen = 0x00FF00;
  // Position -1 means not given, while other values are held to 0..100, so -5 becomes 0. Without
  // positions one stop sits at 50 and two at 33 and 66. A second stop without a position goes half
  // way from the first to the end: 20 + (100 - 20) / 2 = 60. A second stop alone still gives a
  // count of 4, with the third colour and its position left at 0.
  struct Row {
    const char* what;
    uint32_t middle1;
    int32_t position1;
    uint32_t middle2;
    int32_t position2;
    uint32_t count, colour3, position3, colour4, position4;
  } const rows[] = {
      {"two colours", kNone, -1, kNone, -1, 2, 0, 0, 0, 0},
      {"first stop alone", kGreen, -1, kNone, -1, 3, kGreen, 50, 0, 0},
      {"first stop at 20", kGreen, 20, kNone, -1, 3, kGreen, 20, 0, 0},
      {"both without positions", kGreen, -1, kRed, -1, 4, kGreen, 33, kRed, 66},
      {"second half way from the first", kGreen, 20, kRed, -1, 4, kGreen, 20, kRed, 60},
      {"second given: the first at 50", kGreen, -1, kRed, 90, 4, kGreen, 50, kRed, 90},
      {"second alone", kNone, -1, kRed, -1, 4, 0, 0, kRed, 66},
      {"positions kept to 0..100", kGreen, -5, kRed, 150, 4, kGreen, 0, kRed, 100},
      {"exact ends", kGreen, 0, kRed, 100, 4, kGreen, 0, kRed, 100},
      {"transparent middle colours", kTransparent, 10, kTransparent, 90, 2, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    // Made anew for each row, so no stop is carried over from the row before.
    GradientArguments arguments;
    arguments.colour1 = kBlue;
    arguments.colour2 = kRed;
    arguments.angle = 90;
    arguments.middle1 = row.middle1;
    arguments.position1 = row.position1;
    arguments.middle2 = row.middle2;
    arguments.position2 = row.position2;
    const GradientDesc gradient = GradientOfCall(arguments);
    EXPECT_EQ(gradient.colour1, kBlue) << row.what;
    EXPECT_EQ(gradient.angle, 90.0) << row.what;
    EXPECT_EQ(gradient.colourCount, row.count) << row.what;
    EXPECT_EQ(gradient.colour3, row.colour3) << row.what;
    EXPECT_EQ(gradient.position3, row.position3) << row.what;
    EXPECT_EQ(gradient.colour4, row.colour4) << row.what;
    EXPECT_EQ(gradient.position4, row.position4) << row.what;
  }
}

TEST_F(DrawingFunctionsTest, AGradientRectangleThroughItsElementFillsAndRefreshesAll) {
  Destination destination;
  Call(library, 24, 0, {0, 0, 4, 4, int32_t(kRed), int32_t(kBlue)});  // no destination: nothing
  Begin(library, destination);
  destination.refreshes.clear();
  // Top to bottom from red to blue over the left 4 x 8 pixels.
  Call(library, 24, 0, {0, 0, 4, 8, int32_t(kRed), int32_t(kBlue)});
  EXPECT_EQ(destination.At(0, 0) & 0xFF, 0xFFu) << "red at the top";
  // Blue is the third byte of a colour, hence the shift by 16. The last row falls just short of
  // the end colour, so a lower limit is checked and not full blue.
  EXPECT_GT(destination.At(3, 7) >> 16 & 0xFF, 0xC0u) << "blue towards the bottom";
  EXPECT_EQ(destination.At(4, 0), 0xFFFFFFu) << "the right edge is outside";
  EXPECT_EQ(destination.At(0, 8), 0xFFFFFFu) << "the bottom edge is outside";
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{1}}));
  // A red middle stop at 50 between blue ends: red in the middle row.
  Call(library, 24, 3, {5, 0, 9, 9, int32_t(kBlue), int32_t(kBlue), 0, int32_t(kRed), 50});
  // The area covers rows 0 to 8, so row 4 is its middle, where the stop at 50 falls. Column 6 lies
  // inside 5 to 8 and clear of the first gradient.
  EXPECT_GT(destination.At(6, 4) & 0xFF, 0xC0u);
  EXPECT_GT(destination.At(6, 0) >> 16 & 0xFF, 0xC0u);
  Call(library, 9, 0, {});
}

TEST_F(DrawingFunctionsTest, SegmentsRefreshOnlyAndAFillGivesTheWorkingPictureBack) {
  Destination destination;
  Call(library, 16, 0, {1, 1, 8, 8, 1, 1, 8, 8});  // no destination: nothing
  Begin(library, destination);
  destination.refreshes.clear();
  // The three elements take the same eight integers, and each reports one whole refresh even
  // though nothing is painted.
  for (const uint32_t element : {16u, 17u, 18u}) Call(library, element, 0, {1, 1, 8, 8, 1, 1, 8, 8});
  EXPECT_EQ(destination.refreshes, (std::vector<std::vector<int32_t>>{{1}, {1}, {1}}));
  EXPECT_EQ(destination.Row(4), "..........") << "this surface draws no segment";
  Call(library, 19, 0, {2, 2});
  EXPECT_TRUE(destination.givenBack.empty()) << "no working picture";
  // Created with one count, which belongs to the test.
  CPicture* working = CPicture::pCreate(nullptr);
  destination.working = working;
  Call(library, 19, 1, {2, 2, int32_t(kRed)});
  // The list holds plain addresses, so the picture has to be cast to IPicture first: the address
  // of that base need not equal the object's own.
  EXPECT_EQ(destination.givenBack, (std::vector<void*>{static_cast<IPicture*>(working)}));
  // An answer of 0 means that only the test's count was left, so whatever the fill took on the
  // picture was given back.
  EXPECT_EQ(working->Release(), 0) << "the fill let its reference go";
  Call(library, 9, 0, {});
}

}  // namespace
