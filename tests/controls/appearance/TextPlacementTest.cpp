/*
 * Builds a CTextPainter over a CTextStyle on a headless display and checks the draw flags,
 * measured sizes, text rectangles and pixels that come out. The painter works on the caller's
 * style and not on a copy: tests change the area, alignment or margin after building the painter
 * and expect its next call to follow, and the painter writes the measured line height back into
 * the style. The fixture opens the screen's device context before each test and releases it
 * afterwards. Expected positions are computed from sizes measured in the same test, so they don't
 * depend on the exact font.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/appearance/text/TextPainter.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// Writes the font metrics as raw bytes, with the height at offset 0 and the escapement at offset
// 8, as in the Windows LOGFONT. The escapement counts tenths of a degree, so 900 is a quarter
// turn.
CTextStyle StyleAt(int32_t escapement) {
  CTextStyle style;
  // A negative height asks for the character height without the internal leading, here 16 pixels.
  int32_t height = -16;
  std::memcpy(style.font.metrics, &height, 4);
  std::memcpy(style.font.metrics + 8, &escapement, 4);
  const char16_t face[] = u"Tahoma";
  // The size of the array includes the closing zero, so the copied name is terminated.
  std::memcpy(style.font.faceName, face, sizeof face);
  return style;
}

class TextPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion leaves SetUp before the context is opened; the test body is then skipped,
    // but TearDown still runs with screen_ at 0.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  ui::Hdc screen_ = 0;
};

// The word break setting counts for multi-line texts alone: the first row sets it and still
// expects a single line. A zero prefix or clip setting adds the flag that switches the feature
// off, and keepLeft cancels the right alignment.
TEST_F(TextPlacement, FormatFlagsFollowTheStyle) {
  struct Row {
    uint32_t multiLine, wordBreak, prefix, clip, horizontal, keepLeft, format;
  } rows[] = {
      {0, 1, 1, 1, 0, 0, gdi::DT_SINGLELINE | gdi::DT_EXPANDTABS},
      {0, 1, 0, 0, 0, 0, gdi::DT_SINGLELINE | gdi::DT_EXPANDTABS | gdi::DT_NOPREFIX | gdi::DT_NOCLIP},
      {1, 1, 1, 1, 0, 0, gdi::DT_WORDBREAK | gdi::DT_EXPANDTABS},
      {1, 0, 1, 1, 1, 0, gdi::DT_EXPANDTABS | gdi::DT_CENTER},
      {1, 1, 1, 1, 2, 0, gdi::DT_WORDBREAK | gdi::DT_EXPANDTABS | gdi::DT_RIGHT},
      {1, 1, 1, 1, 2, 1, gdi::DT_WORDBREAK | gdi::DT_EXPANDTABS},
      {0, 1, 1, 1, 2, 0, gdi::DT_SINGLELINE | gdi::DT_EXPANDTABS},  // single lines are placed, not flushed
  };
  for (const Row& row : rows) {
    CTextStyle style;
    style.bMultiLine = row.multiLine, style.bWordBreak = row.wordBreak, style.bPrefix = row.prefix;
    style.bClip = row.clip, style.nHorizontalAlignment = row.horizontal, style.bKeepLeft = row.keepLeft;
    // The pointer difference prints the index of the failing row.
    EXPECT_EQ(CTextPainter(style).nDrawTextFormat(), row.format) << &row - rows;
  }
}

// Both texts differ in their last character alone. With an area one pixel too narrow, the one
// ending with a dot stays on its line and reports its full width, one more than the area has; the
// other wraps to a second line.
TEST_F(TextPlacement, AWideTextEndingWithADotKeepsItsLine) {
  CTextStyle probe = StyleAt(0);
  // A separate style measures the unwrapped sizes, so the multi-line setting below can't affect
  // them.
  CTextPainter measuring(probe);
  gdi::Size dotted{}, plain{};
  measuring.MeasureText(screen_, u"Some words here.", 0, 0, &dotted);
  measuring.MeasureText(screen_, u"Some words herex", 0, 0, &plain);
  ASSERT_GT(dotted.cx, 0);
  CTextStyle style = StyleAt(0);
  style.bMultiLine = 1;
  CTextPainter painter(style);
  int32_t width = 0, height = 0;
  style.rcArea = {0, 0, dotted.cx - 1, 100};  // one pixel short
  painter.CalcTextRect(screen_, u"Some words here.", &width, &height, false);
  EXPECT_EQ(width, dotted.cx);
  EXPECT_EQ(height, dotted.cy);
  style.rcArea = {0, 0, plain.cx - 1, 100};
  painter.CalcTextRect(screen_, u"Some words herex", &width, &height, false);
  EXPECT_LE(width, plain.cx - 1);
  EXPECT_GT(height, plain.cy);  // wrapped
  EXPECT_EQ(painter.nLineCount(screen_, u"Some words herex", plain.cx - 1), 2);
  // An empty text has no lines at all, while a width of 0 counts any wrapping out and gives one
  // line.
  EXPECT_EQ(painter.nLineCount(screen_, u"", 50), 0);
  EXPECT_EQ(painter.nLineCount(screen_, u"Some words herex", 0), 1);
}

TEST_F(TextPlacement, ARotatedFontGivesItsBoundingBox) {
  CTextStyle flat = StyleAt(0), upright = StyleAt(900);
  CTextPainter across(flat), up(upright);
  int32_t w = 0, h = 0, rw = 0, rh = 0;
  across.CalcTextRect(screen_, u"Upright", &w, &h, false);
  up.CalcTextRect(screen_, u"Upright", &rw, &rh, false);
  // Width and height must differ, or the exchange expected below would prove nothing.
  ASSERT_GT(w, h);
  EXPECT_EQ(rw, h);
  EXPECT_EQ(rh, w);
  gdi::Size size{};
  up.MeasureText(0, u"Upright", 0, 0, &size);  // on the screen's device context
  EXPECT_EQ(size.cx, h);
  EXPECT_EQ(size.cy, w);
  // The size still holds the previous result, so the zeros show that an empty text writes its
  // output too.
  up.MeasureText(0, u"", 0, 0, &size);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
}

// The area is 200 by 100. In the last row the margin of 4 plus one pixel moves the right edge from
// 210 to 205, and the rectangle is one pixel wider than the text: with w = 20 it runs from 184 to
// 205. The margin leaves the vertical position alone.
TEST_F(TextPlacement, TextsArePlacedByTheAlignmentsInsideTheArea) {
  CTextStyle style = StyleAt(0);
  CTextPainter painter(style);
  int32_t w = 0, h = 0;
  style.rcArea = {10, 20, 210, 120};
  painter.CalcTextRect(screen_, u"Ok", &w, &h, false);
  struct Row {
    int32_t vertical, horizontal, margin;
    ui::Rect rect;
  } rows[] = {
      {0, 0, 0, {10, 20, 10 + 200, 20 + 100}},  // left and top take the whole area
      {0, 0, 5, {15, 20, 15 + 195, 20 + 100}},
      {1, 1, 0, {10 + (200 - w) / 2, 20 + (100 - h) / 2, 10 + (200 - w) / 2 + w, 20 + (100 - h) / 2 + h}},
      {2, 2, 4, {210 - 5 - (w + 1), 120 - h, 210 - 5, 120}},
  };
  for (const Row& row : rows) {
    style.SetAlignment(row.vertical, row.horizontal);
    style.nMargin = row.margin;
    ui::Rect rect{};
    painter.PlaceText(screen_, u"Ok", &rect, true);
    EXPECT_EQ(rect.left, row.rect.left) << &row - rows;
    EXPECT_EQ(rect.top, row.rect.top) << &row - rows;
    EXPECT_EQ(rect.right, row.rect.right) << &row - rows;
    EXPECT_EQ(rect.bottom, row.rect.bottom) << &row - rows;
  }
  // The style still has the last row's right alignment and margin of 4, with which a plain text
  // would end at 205.
  style.bRichText = 1;
  ui::Rect rect{};
  painter.PlaceText(screen_, u"Ok", &rect, true);
  EXPECT_EQ(rect.right, 210);  // rich texts take the area
}

TEST_F(TextPlacement, AnEmptyTextMeasuresAndDrawsNothingEvenInAnInvertedArea) {
  CTextStyle style = StyleAt(0);
  style.bMultiLine = 1;
  style.rcArea = {20, 0, 10, 10};  // no width left
  CTextPainter painter(style);
  // The starting value 7 shows that both results are written and not merely left alone.
  int32_t width = 7, height = 7;
  painter.CalcTextRect(screen_, u"", &width, &height, true);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  painter.DrawText({screen_, 0, 0}, u"", false);
  // Nothing is expected of the pixels here; drawing a non-empty text into a width of -10 just has
  // to return.
  painter.DrawText({screen_, 0, 0}, u"x.", true);
  EXPECT_EQ(painter.nLineCount(0, u"", 10), 0);
}

TEST_F(TextPlacement, TheLineHeightIsMeasuredOnceAndKept) {
  CTextStyle style = StyleAt(0);
  CTextPainter painter(style);
  const int32_t line = painter.nGetLineHeight(0);
  EXPECT_GT(line, 0);
  EXPECT_EQ(style.nCachedMeasure, uint32_t(line));
  // A planted value that no measurement gave comes back unchanged, so the second call reads the
  // style's stored height.
  style.nCachedMeasure = 40;
  EXPECT_EQ(painter.nGetLineHeight(screen_), 40);
}

TEST_F(TextPlacement, TheBackgroundIsPaintedAroundTheTextAndTheTextKeepsItsColour) {
  gdi::FillRect(screen_, {0, 0, 240, 100}, gdi::StockObject(gdi::BLACK_BRUSH));
  CTextStyle style = StyleAt(0);
  // Colours are 0x00BBGGRR, so the low byte is red.
  style.nBackColour = 0x0000FF;  // red
  style.nFontColour = 0xFFFFFF;
  style.nVerticalAlignment = 1, style.nHorizontalAlignment = 1;
  style.rcArea = {20, 20, 220, 80};
  CTextPainter painter(style);
  // The area from 20 to 220 grows by 10 on the left and 5 on the right, to 10 up to 225. The right
  // edge is exclusive: 224 is painted and 225 stays black.
  painter.DrawTextWithBackground({screen_, 0, 0}, u"Mid", false, 10, 5);
  ui::Rect text{};
  painter.PlaceText(screen_, u"Mid", &text, true);
  EXPECT_EQ(gdi::GetPixel(screen_, 10, 20), 0x0000FFu);   // widened by the extra left
  EXPECT_EQ(gdi::GetPixel(screen_, 224, 79), 0x0000FFu);  // and the extra right
  EXPECT_EQ(gdi::GetPixel(screen_, 9, 50), 0u);
  EXPECT_EQ(gdi::GetPixel(screen_, 225, 50), 0u);
  int white = 0;
  // Smoothed glyph edges mix the two colours, so the count asks for at least one pixel in the pure
  // text colour.
  for (int32_t y = text.top; y < text.bottom; ++y)
    for (int32_t x = text.left; x < text.right; ++x) white += gdi::GetPixel(screen_, x, y) == 0xFFFFFF;
  EXPECT_GT(white, 0);
  painter.DrawTextWithBackground({screen_, 0, 0}, u"", false, 0, 0);  // an empty text fills the area
  EXPECT_EQ(gdi::GetPixel(screen_, (text.left + text.right) / 2, (text.top + text.bottom) / 2), 0x0000FFu);
}

}  // namespace

namespace {

// A long multi-line text is cut: to 20000 characters when a tab, line feed,
// carriage return or space lies in its first 1000 characters, else to 1000.
// The line feed decides here whether a second line is drawn at all.
TEST_F(TextPlacement, ALongMultiLineTextIsCutBeforeDrawing) {
  // In the third row a cut to 1000 would leave the line feed as the last character with nothing
  // after it, so its second line also proves the longer cut.
  struct Row {
    size_t length, lineFeedAt;
    bool secondLine;
  } rows[] = {
      {20000, 1500, true},   // 40000 bytes: drawn whole
      {20001, 1500, false},  // 40002 bytes: no break in the first 1000, cut to 1000
      {25000, 999, true},    // a break inside the first 1000: cut to 20000
      {25000, 1000, false},  // just outside them
  };
  CTextStyle style = StyleAt(0);
  style.bMultiLine = 1;
  style.nFontColour = 0xFFFFFF;
  style.rcArea = {0, 0, 240, 100};
  CTextPainter painter(style);
  const int32_t line = painter.nGetLineHeight(screen_);
  ASSERT_GT(line, 0);
  for (const Row& row : rows) {
    // Clearing for each row keeps the glyphs of the row before from being counted.
    gdi::FillRect(screen_, {0, 0, 240, 100}, gdi::StockObject(gdi::BLACK_BRUSH));
    // The run of one letter has no other place to break, so a second line can come from the line
    // feed alone.
    std::u16string text(row.length, u'W');
    text[row.lineFeedAt] = u'\n';
    painter.DrawText({screen_, 0, 0}, text, false);
    int white = 0;
    // This band is one line height below the top, where the text after the line feed starts at x =
    // 0.
    for (int32_t y = line; y < 2 * line; ++y)
      for (int32_t x = 0; x < 240; ++x) white += gdi::GetPixel(screen_, x, y) == 0xFFFFFF;
    EXPECT_EQ(white > 0, row.secondLine) << &row - rows;
  }
}

}  // namespace
