// The text routine: measuring and counting lines with tabs expanded, the
// line limit, and the tabbed extent of a run of characters.
#include <gtest/gtest.h>

#include <string>

#include "pcl/text/TextRoutine.h"
#include "tests/pcl/text/TextCanvas.h"

namespace gdi = platform::gdi;

namespace {

struct Measured {
  int32_t width, height, result;
  uint32_t used;
};

Measured Measure(CTextCanvas& canvas, const std::u16string& text, uint32_t format) {
  gdi::Rect rect = {10, 20, 10, 20};
  DrawTextParams params;
  const int32_t result = nDrawTextEx(canvas.dc, text.c_str(), -1, &rect, format, &params);
  return {rect.right - rect.left, rect.bottom - rect.top, result, params.uiLengthDrawn};
}

TEST(TextRoutine, MeasuresLinesWithTabsExpandedFromTheLineStart) {
  CTextCanvas canvas(100, 100);
  const gdi::TextMetric metrics = canvas.Metrics();
  const int32_t line = metrics.height, tab = 8 * metrics.aveCharWidth;
  ASSERT_GT(tab, canvas.nTextWidth(u"a"));
  const int32_t b = canvas.nTextWidth(u"b");
  struct Row {
    const char16_t* text;
    uint32_t format;
    int32_t width, height;
    uint32_t used;
  } rows[] = {
      {u"abc", kMeasureTextFlags, canvas.nTextWidth(u"abc"), line, 3},
      {u"\t", kMeasureTextFlags, tab, line, 1},
      {u"a\tb", kMeasureTextFlags, tab + b, line, 3},
      {u"a\t\tb", kMeasureTextFlags, 2 * tab + b, line, 4},
      // A single line takes CR and LF as ordinary characters.
      {u"A\nB", kMeasureTextFlags, canvas.nTextWidth(u"A\nB"), line, 3},
      // Without it, lines break at LF, CR LF and CR.
      {u"A\nBB\r\nB\rB", gdi::DT_CALCRECT | gdi::DT_NOPREFIX, canvas.nTextWidth(u"BB"), 4 * line, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text, row.text + std::char_traits<char16_t>::length(row.text)));
    const Measured m = Measure(canvas, row.text, row.format);
    EXPECT_EQ(m.width, row.width);
    EXPECT_EQ(m.height, row.height);
    EXPECT_EQ(m.result, row.height);
    EXPECT_EQ(m.used, row.used);
  }
}

TEST(TextRoutine, CharactersBeyondTheLineLimitAreUsedUnseen) {
  CTextCanvas canvas(100, 100);
  for (size_t length : {size_t(kTextLineLimit), size_t(kTextLineLimit) + 1, size_t(1100)}) {
    SCOPED_TRACE(length);
    const Measured m = Measure(canvas, std::u16string(length, u'i'), kMeasureTextFlags);
    EXPECT_EQ(m.width, canvas.nTextWidth(std::u16string(size_t(kTextLineLimit), u'i').c_str()));
    EXPECT_EQ(m.used, length);
  }
}

// Without DT_NOCLIP the lines stop at the rectangle's bottom.
TEST(TextRoutine, ClippedLinesStopAtTheBottom) {
  CTextCanvas canvas(200, 200);
  const int32_t line = canvas.Metrics().height;
  const std::u16string text = u"A\nB\nC\nD";
  struct Row {
    int32_t bottom;
    uint32_t format;
    int32_t lines;
  } rows[] = {
      // The line whose bottom passes the rectangle's is drawn, and is the last.
      {2 * line, 0, 3}, {2 * line + 1, 0, 3}, {2 * line - 1, 0, 2}, {line - 1, 0, 1},
      // In an edit control the line is the last when the next would pass.
      {2 * line, gdi::DT_EDITCONTROL, 2}, {3 * line - 1, gdi::DT_EDITCONTROL, 3}, {3 * line - 2, gdi::DT_EDITCONTROL, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bottom);
    gdi::Rect rect = {0, 0, 100, row.bottom};
    DrawTextParams params;
    EXPECT_EQ(nDrawTextEx(canvas.dc, text.c_str(), -1, &rect, row.format | gdi::DT_NOPREFIX, &params),
              row.lines * line);
  }
}

TEST(TextRoutine, TheTabbedExtentHoldsTheWidthAndTheHeight) {
  CTextCanvas canvas(100, 100);
  const gdi::TextMetric metrics = canvas.Metrics();
  const uint32_t height = uint32_t(metrics.height) << 16;
  EXPECT_EQ(nTextExtentTabbed(canvas.dc, u"abcdef", 3), height | uint32_t(canvas.nTextWidth(u"abc")));
  EXPECT_EQ(nTextExtentTabbed(canvas.dc, u"a\tb", 3),
            height | uint32_t(8 * metrics.aveCharWidth + canvas.nTextWidth(u"b")));
  EXPECT_EQ(nTextExtentTabbed(canvas.dc, u"abc", 0), height);
  EXPECT_EQ(nTextExtentTabbed(canvas.dc, u"abc", -1), height);
  // The whole width of a text wider than 16 bits hold.
  const std::u16string wide(size_t(70000 / canvas.nTextWidth(u"W") + 1), u'W');
  const int32_t whole = nTabbedWidth(canvas.dc, wide.c_str(), int32_t(wide.size()));
  EXPECT_EQ(whole, canvas.nTextWidth(wide.c_str()));
  EXPECT_GT(whole, 0xffff);
  EXPECT_EQ(nTextExtentTabbed(canvas.dc, wide.c_str(), int32_t(wide.size())), height | (uint32_t(whole) & 0xffff));
}

// Drawing places a single line by the alignment flags.
TEST(TextRoutine, AlignmentFlagsPlaceTheLine) {
  CTextCanvas canvas(400, 120);
  const int32_t w = canvas.nTextWidth(u"W"), line = canvas.Metrics().height;
  struct Row {
    uint32_t format;
    int32_t left;  // where the line starts
  } rows[] = {
      {0, 0},
      {gdi::DT_CENTER, (400 - w) / 2},
      {gdi::DT_RIGHT, 400 - w},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    canvas.Clear();
    gdi::Rect rect = {0, 0, 400, 120};
    DrawTextParams params;
    EXPECT_EQ(nDrawTextEx(canvas.dc, u"W", -1, &rect, row.format | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, &params),
              line);
    EXPECT_GE(canvas.nFirstInk(), row.left);
    EXPECT_LE(canvas.nLastInk(), row.left + w);
  }
}

}  // namespace
