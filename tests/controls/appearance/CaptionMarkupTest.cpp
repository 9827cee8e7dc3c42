/*
 * Draws, measures and strips captions whose markup elements begin with the escape character
 * U+001B, and reads the results back as pixels, end positions and plain text. The fixture starts
 * the headless display, blackens the 240 by 120 screen area and prepares one base style that the
 * renderers are built on. A renderer test draws with DrawOnDC and then looks at the pixels or at
 * nX and nY, where the drawing ended. The stripping and image tests call free functions on text
 * and use no screen. Tests that need another background repaint the area themselves before
 * drawing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/appearance/markup/MarkupParsing.h"
#include "controls/appearance/text/TextPainter.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// Colours hold red in the low byte and blue in the third, so 0x0000FF is red. The triple (1,2,3)
// therefore reads as 0x030201.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

// The metrics are raw bytes with the height in the first four, so the value is copied out rather
// than read through a cast pointer.
int32_t HeightOf(const LogFontRecord& font) {
  int32_t height;
  std::memcpy(&height, font.metrics, 4);
  return height;
}

class CaptionMarkup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
    // Black is the value 0, so a pixel that is still 0 after drawing was either not painted or
    // painted black.
    gdi::FillRect(screen_, {0, 0, 240, 120}, gdi::StockObject(gdi::BLACK_BRUSH));
    // A negative height is the character height in pixels without the leading; 16 pixels are 12
    // points at 96 dpi.
    int32_t height = -16;
    std::memcpy(style_.font.metrics, &height, 4);
    const char16_t face[] = u"Tahoma";
    // The size of the array includes the terminating zero, so the face name is stored terminated.
    std::memcpy(style_.font.faceName, face, sizeof face);
    style_.nFontColour = kWhite;
    // The area starts at (10, 10), which is why the end positions expected below are written as 10
    // plus an advance.
    style_.rcArea = {10, 10, 230, 60};
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  // Leftmost and rightmost column holding the colour in the area.
  std::pair<int32_t, int32_t> Columns(uint32_t colour) {
    // A colour that is not found leaves 1000 and -1, so a check that the right column is at least
    // 10 also proves that the colour was drawn. The match is exact: a pixel blended at a letter's
    // edge does not count.
    int32_t left = 1000, right = -1;
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 240; ++x)
        if (gdi::GetPixel(screen_, x, y) == colour) left = std::min(left, x), right = std::max(right, x);
    return {left, right};
  }
  ui::Hdc screen_ = 0;
  CTextStyle style_;
};

TEST_F(CaptionMarkup, ATextColourElementColoursTheRestOfTheText) {
  CTextPainter painter(style_);
  // The element is the escape, T for the text colour and R for red. The letters "cd" after it are
  // drawn text.
  painter.DrawMarkupText({screen_, 0, 0}, u"ab\u001BTRcd", 96, style_.rcArea, false);
  const auto white = Columns(kWhite), red = Columns(kRed);
  ASSERT_GE(white.second, 10);
  ASSERT_GE(red.second, 10);
  EXPECT_GT(red.first, white.second);  // "cd" follows "ab"
  EXPECT_GE(white.first, 10);
  // The process number keeps test processes that run at the same time from writing the same
  // picture.
  const std::string path = "/tmp/kp-markup-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Read(red.first, 0), gdi::GetPixel(screen_, red.first, 0));
  unlink(path.c_str());
  EXPECT_EQ(style_.nFontColour, kWhite);  // the style itself keeps its colour
}

// The letters R, G and B of a triple must not be taken for the single letter R: "TRGB(0,0,255)"
// gives blue, not red followed by text. RVB is accepted in place of RGB, and so are small letters.
TEST_F(CaptionMarkup, ColoursAreReadFromLettersAndRgbTriples) {
  struct Row {
    const char16_t* text;
    uint32_t background, colour;
  } rows[] = {
      {u"\u001BTRGB(0,0,255)x", 7, kBlue},
      {u"\u001BTrgb(0,0,255)x", 7, kBlue},
      {u"\u001BTRVB(1,2,3)x\u001BFg", 0x808080, 0x030201},
      {u"\u001BT1\u001BF2", 0xFF000000, kWhite},  // the base style's colours
      {u"\u001BTZ", 7, 0},                      // an unknown letter is black
      {u"plain", 7, 9},                       // unchanged
  };
  for (const Row& row : rows) {
    const std::u16string text = row.text;
    CCaptionRenderer renderer(&style_, text);
    // The start values 7 and 9 occur in no colour of the table, so finding them afterwards means
    // that the text set no such colour.
    uint32_t background = 7, colour = 9;
    renderer.GetLastColours(&background, &colour);
    EXPECT_EQ(background, row.background) << &row - rows;
    EXPECT_EQ(colour, row.colour) << &row - rows;
  }
  // T sets the text colour and F the background. The backgrounds run from W to N, white to black,
  // and the text colours from R to B, so the first and last of both differ.
  const std::u16string two = u"\u001BTRa\u001BFWb\u001BTBc\u001BFNd";
  CCaptionRenderer renderer(&style_, two);
  uint32_t firstBack = 0, lastBack = 0, firstText = 0, lastText = 0;
  renderer.GetColours(&firstBack, &lastBack, &firstText, &lastText);
  EXPECT_EQ(firstBack, kWhite);
  EXPECT_EQ(lastBack, 0u);
  EXPECT_EQ(firstText, kRed);
  EXPECT_EQ(lastText, kBlue);
}

// A signed X moves from the current position and an unsigned X or Y counts from the area's corner.
// At 192 dpi the 10 of "X+10" becomes 20, giving 30; at 96 dpi "X5" and "Y3" give 15 and 13.
TEST_F(CaptionMarkup, PositionsAndShapesAreScaledToTheResolution) {
  const std::u16string moved = u"\u001BX+10";
  CCaptionRenderer twice(&style_, moved);
  twice.DrawOnDC(screen_, 192, 0);
  EXPECT_EQ(twice.nX, 10 + 20);
  const std::u16string placed = u"\u001BX5\u001BY3";
  CCaptionRenderer absolute(&style_, placed);
  absolute.DrawOnDC(screen_, 96, 0);
  EXPECT_EQ(absolute.nX, 15);
  EXPECT_EQ(absolute.nY, 13);
  const std::u16string box = u"\u001BR(0,0,10,5,R,R)";
  CCaptionRenderer rectangle(&style_, box);
  rectangle.DrawOnDC(screen_, 96, 0);
  // The shape is 10 wide but moves the position on by 12, so what follows starts two pixels clear
  // of it.
  EXPECT_EQ(rectangle.nX, 10 + 12);
  // The shape covers columns 10 to 20 and rows 10 to 15 on the screen. The point (15, 12) is
  // inside it and (30, 12) lies to its right.
  EXPECT_EQ(gdi::GetPixel(screen_, 15, 12), kRed);  // filled
  EXPECT_EQ(gdi::GetPixel(screen_, 30, 12), 0u);
}

TEST_F(CaptionMarkup, AnEscapeClosingTheTextLeavesTheMeasureAlone) {
  const std::u16string plain = u"abcdef\r\nd", closed = u"abcdef\r\nd\u001B";
  CCaptionRenderer first(&style_, plain), second(&style_, closed);
  int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  MeasureCaption(first, 0, &w1, &h1);
  MeasureCaption(second, 0, &w2, &h2);
  // Without this check two failed measurements of 0 would pass as equal.
  EXPECT_GT(w1, 0);
  EXPECT_EQ(w2, w1);
  EXPECT_EQ(h2, h1);
}

// In a layout box a wrapping run's rectangle reaches the box's corner;
// only an italic run fills all of it, the others only behind their letters.
TEST_F(CaptionMarkup, AnItalicRunFillsItsBackgroundFirst) {
  struct Row {
    const char16_t* text;
    uint32_t corner;
  };
  // The first row has both an italic font and a red background, and it alone fills the corner. The
  // others drop the italic, use the background letter T, or set no background.
  for (const Row& row : {Row{u"\u001BPI+\u001BFRab", kRed}, Row{u"\u001BFRab", 0u}, Row{u"\u001BPI+\u001BFTab", 0u}, Row{u"\u001BPI+ab", 0u}}) {
    // The red left by an earlier row would otherwise still be in the corner.
    gdi::FillRect(screen_, {0, 0, 240, 120}, gdi::StockObject(gdi::BLACK_BRUSH));
    const std::u16string text = row.text;
    CCaptionRenderer renderer(&style_, text);
    renderer.bLayoutBox = true, renderer.rcLayout = style_.rcArea;
    renderer.DrawOnDC(screen_, 96, 0);
    // The area ends at (230, 60), so (228, 58) is just inside its lower right corner, far from the
    // two letters at the upper left.
    EXPECT_EQ(gdi::GetPixel(screen_, 228, 58), row.corner) << int(text.size());
  }
}

TEST_F(CaptionMarkup, InALayoutBoxAWrappingRunWrapsInWhatIsLeftOfTheLine) {
  style_.bMultiLine = 1, style_.bWordBreak = 1;
  // The position becomes 10 + 150 = 160, which leaves 70 pixels up to the right edge at 230. The
  // words do not fit there and must break.
  const std::u16string text = u"\u001BX150wrapping words here";
  CCaptionRenderer renderer(&style_, text);
  renderer.bLayoutBox = true, renderer.rcLayout = style_.rcArea;
  renderer.DrawOnDC(screen_, 96, 0);
  // The run taller than a line ends the line.
  EXPECT_EQ(renderer.nX, style_.rcArea.left);
  EXPECT_GT(renderer.nY, style_.rcArea.top);
}

TEST_F(CaptionMarkup, AnAbsentShapeColourIsNotSet) {
  // On white, an unfilled inside can be told from one filled with black.
  gdi::FillRect(screen_, {0, 0, 240, 120}, gdi::StockObject(gdi::WHITE_BRUSH));
  // The fifth argument is the fill and is left empty; the sixth is the outline, here red.
  const std::u16string text = u"\u001BR(0,0,10,5,,R)";
  CCaptionRenderer renderer(&style_, text);
  renderer.DrawOnDC(screen_, 96, 0);
  EXPECT_EQ(gdi::GetPixel(screen_, 15, 12), kWhite);  // the current brush: none
  EXPECT_EQ(gdi::GetPixel(screen_, 10, 12), kRed);    // outlined
  EXPECT_EQ(renderer.nX, 10 + 12);
}

TEST_F(CaptionMarkup, FontChangesLastForTheDrawingOnly) {
  const std::u16string text = u"\u001BPG+bold\u001BPG-normal\u001BPI+";
  // The italic element is never switched off again, so the equal fonts below cannot come from the
  // markup undoing itself.
  CCaptionRenderer renderer(&style_, text);
  renderer.DrawOnDC(screen_, 96, 0);
  EXPECT_EQ(std::memcmp(&renderer.Style.font, &style_.font, sizeof style_.font), 0);
  // 10 points are 13 pixels: the text measures as a style of that height.
  CTextStyle small = style_;
  // 10 * 96 / 72 is 13.33, which gives 13 pixels.
  int32_t height = -13;
  std::memcpy(small.font.metrics, &height, 4);
  int32_t w = 0, h = 0;
  CTextPainter(small).CalcTextRect(screen_, u"A", &w, &h, false);
  // The second T closes the size, so the text that is measured is the single letter A.
  const std::u16string sized = u"\u001BPT10TA";
  CCaptionRenderer measuring(&style_, sized);
  int32_t mw = 0, mh = 0;
  MeasureCaption(measuring, 0, &mw, &mh);
  EXPECT_EQ(mw, w);
  EXPECT_EQ(mh, h);
  EXPECT_EQ(HeightOf(measuring.Style.font), -16);  // restored after measuring
}

// Neighbouring elements leave one escape between them, not one each, and kStripPlain leaves none.
// V vanishes without an escape, and K hides the text up to the next K. An image element leaves its
// name, or its index and cell as "3,2".
TEST_F(CaptionMarkup, StrippingKeepsTheTextAndOneEscapeWhereElementsStood) {
  struct Row {
    const char16_t* text;
    uint32_t flags;
    const char16_t* plain;
  } rows[] = {
      {u"x\u001BTR\u001BPG+y", 0, u"x\u001By"},
      {u"x\u001BTR\u001BPG+y", kStripPlain, u"xy"},
      {u"\u001BTRx", 0, u"x"},  // nothing before: no escape
      {u"a\u001BVb\u001BKhidden\u001BKc", 0, u"abc"},
      {u"a\u001BQb", 0, u"aQb"},  // an unknown letter is text
      {u"a\u001BBNpic[]]b", 0, u"a\u001Bpicb"},
      {u"a\u001BB3[2]]b", 0, u"a\u001B" u"3,2b"},
      {u"a\u001BB3[2]]b", kStripPlain, u"ab"},
      {u"a\u001BB3b", 0, u"a\u001B" u"3b"},  // no closing bracket: the rest is text
      {u"a\u001BCG(\"b\u001BTRc\",1,2)d", 0, u"a\u001B" u"b\u001B" u"cd"},
      {u"a\u001BR(1,2,3,4,R,N)b\u001BX+5c", kStripPlain, u"abc"},
      {u"a\u001BPT12Tb\u001BP(Arial)c", kStripPlain, u"abc"},
  };
  for (const Row& row : rows) EXPECT_EQ(pszStripMarkup(row.text, row.flags), std::u16string(row.plain)) << &row - rows;
}

TEST_F(CaptionMarkup, EightBitTextsAreStrippedPlain) {
  // The result has no escape between the two letters although an element stood there, as with
  // kStripPlain. The hexadecimal escape \x1B ends before T and P because those are not hexadecimal
  // digits; a letter from A to F there would be read as part of the number.
  EXPECT_EQ(StripMarkupAnsi("caf\xE9\x1BTRo\x1BPG+k"), "caf\xE9ok");
  EXPECT_EQ(StripMarkupAnsi(""), "");
}

// These texts end inside an element, after its letter, within its arguments or before its closing
// sign. The drawn and measured results are not compared; the calls have to come back.
TEST_F(CaptionMarkup, ElementsCutShortReadNothingPastTheText) {
  const char16_t* cut[] = {u"\u001B",        u"a\u001BP",       u"\u001BPT",        u"\u001BPT10",     u"\u001BR(",
                           u"\u001BR(1,2",   u"\u001BTRGB(1,2", u"\u001BC",         u"\u001BCG(\"abc", u"\u001BB",
                           u"\u001BBN",      u"\u001BX+",       u"\u001BP(Arial",   u"\u001BPC(Arial,", u"\u001BF",
                           u"\u001BA(abc",   u"\u001BK",        u"\u001BPG",        u"\u001BD(1,2,3,4,RGB("};
  for (const char16_t* piece : cut) {
    const std::u16string text = piece;
    CCaptionRenderer renderer(&style_, text);
    renderer.DrawOnDC(screen_, 96, CCaptionRenderer::kClipToArea | CCaptionRenderer::kAlignBlock);
    int32_t w = 0, h = 0;
    MeasureCaption(renderer, 0, &w, &h);
    pszStripMarkup(text, 0);
    // Even an escape that begins no complete element is removed when the text is stripped plain.
    EXPECT_EQ(pszStripMarkup(text, kStripPlain).find(kMarkupEscape), std::u16string::npos);
  }
  const std::u16string face = u"\u001BP(" + std::u16string(100, u'F') + u")x";
  CCaptionRenderer longFace(&style_, face);
  longFace.DrawOnDC(screen_, 96, 0);  // a face name keeps at most 31 characters
  // 99999999999 is beyond the 32-bit range, and 192 dpi would double it again. The end position
  // must still stay below 3000000.
  const std::u16string huge = u"\u001BR(99999999999,0,99999999999,5)";
  CCaptionRenderer far(&style_, huge);
  far.DrawOnDC(screen_, 192, 0);
  EXPECT_LT(far.nX, 3000000);
}

TEST_F(CaptionMarkup, ImageElementsGiveTheirEntryCellModesOrName) {
  struct Row {
    const char16_t* text;  // after the element's letter
    // False when the closing bracket is missing; the values after it in the row are then not
    // compared.
    bool complete;
    // An index or a mode that is not given is -1, while a missing cell is 0. In "M6,T1,4]" the
    // modes are 6 and 1 and the index is 4.
    int32_t index, cell, mode, secondMode;
    const char16_t* name;
  } rows[] = {
      {u"3]", true, 3, 0, -1, -1, u""},
      {u"12[2]]x", true, 12, 2, -1, -1, u""},
      {u"M6,T1,4]", true, 4, 0, 6, 1, u""},
      {u"Npic.bmp[]]", true, -1, 0, -1, -1, u"pic.bmp"},
      {u"]", true, -1, 0, -1, -1, u""},
      {u"3[2", false, 3, 2, -1, -1, u""},
      {u"Npic", false, -1, 0, -1, -1, u""},
  };
  for (const Row& row : rows) {
    const markup::ImageElement image = markup::ReadImage(row.text, 0);
    EXPECT_EQ(image.complete, row.complete) << &row - rows;
    if (!row.complete) continue;
    EXPECT_EQ(image.index, row.index) << &row - rows;
    EXPECT_EQ(image.cell, row.cell) << &row - rows;
    EXPECT_EQ(image.mode, row.mode) << &row - rows;
    EXPECT_EQ(image.secondMode, row.secondMode) << &row - rows;
    EXPECT_EQ(image.name, std::u16string(row.name)) << &row - rows;
  }
}

}  // namespace
