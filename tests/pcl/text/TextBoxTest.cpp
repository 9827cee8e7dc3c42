// The text box: measuring a text's extent, and drawing only its first line
// at the box's top left, cut at the right edge, shown only when the box is
// tall enough, with tab stops counted from the device context's origin.
#include <gtest/gtest.h>

#include <string>

#include "common/charsets/NumberText.h"
#include "pcl/text/TextBox.h"
#include "pcl/text/TextRoutine.h"
#include "tests/pcl/text/TextCanvas.h"

namespace gdi = platform::gdi;

namespace {

constexpr int32_t kCanvasWidth = 800, kCanvasHeight = 120;

int32_t Draw(CTextCanvas& canvas, const char16_t* text, gdi::Rect box) {
  canvas.Clear();
  return nDrawTextBox(text, canvas.dc, canvas.font, &box, kTextBoxDraw);
}

TEST(TextBox, MeasuringGivesTheExtentOfTheWholeTextAsOneLine) {
  CTextCanvas canvas(kCanvasWidth, kCanvasHeight);
  const int32_t line = canvas.Metrics().height;
  struct Row {
    const char16_t* text;
    int32_t width, height;
  } rows[] = {
      {u"", 0, 0},
      {u"Hello", canvas.nTextWidth(u"Hello"), line},
      {u"A\nB", canvas.nTextWidth(u"A\nB"), line},  // LF is an ordinary character
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::u16string(row.text).size());
    gdi::Rect box = {7, 9, 1000, 1000};
    EXPECT_EQ(nDrawTextBox(row.text, canvas.dc, canvas.font, &box, kTextBoxMeasure), 0);
    EXPECT_EQ(box.left, 7);
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.right, 7 + row.width);
    EXPECT_EQ(box.bottom, 9 + row.height);
  }
}

TEST(TextBox, OnlyTheFirstLineIsDrawn) {
  CTextCanvas canvas(kCanvasWidth, kCanvasHeight), alone(kCanvasWidth, kCanvasHeight);
  const gdi::Rect box = {0, 0, kCanvasWidth, kCanvasHeight};
  EXPECT_EQ(Draw(alone, u"A", box), 1);
  EXPECT_NE(alone.nFirstInk(), -1);
  EXPECT_EQ(Draw(canvas, u"A\nB", box), 3) << "the count is every character";
  EXPECT_TRUE(canvas.bSameAs(alone));
  EXPECT_EQ(Draw(canvas, u"A\r\nB", box), 4);
  EXPECT_TRUE(canvas.bSameAs(alone));
  EXPECT_EQ(Draw(canvas, u"\nB", box), 2);
  EXPECT_EQ(canvas.nFirstInk(), -1) << "a text that begins with LF draws nothing";
  EXPECT_EQ(Draw(canvas, u"", box), 0);
  EXPECT_EQ(canvas.nFirstInk(), -1);
  EXPECT_EQ(Draw(canvas, u"A", {10, 0, 5, kCanvasHeight}), 1);
  EXPECT_EQ(canvas.nFirstInk(), -1) << "a box narrower than nothing builds no line";
}

// A text wider than its box is cut inside the word that passes the right
// edge: what is drawn is the longest prefix that fits, and a word that
// no longer fits after others is cut too.
TEST(TextBox, AWideTextIsCutAtTheRightEdge) {
  CTextCanvas canvas(kCanvasWidth, kCanvasHeight), prefix(kCanvasWidth, kCanvasHeight);
  const int32_t w = canvas.nTextWidth(u"W");
  for (int32_t right : {3 * w - 1, 3 * w, 3 * w + 1, 4 * w - 1}) {
    SCOPED_TRACE(right);
    Draw(canvas, u"WWWWWWWW", {0, 0, right, kCanvasHeight});
    int32_t fit = 0;
    while (fit < 8 && canvas.nTextWidth(std::u16string(size_t(fit + 1), u'W').c_str()) <= right) ++fit;
    Draw(prefix, std::u16string(size_t(fit), u'W').c_str(), {0, 0, kCanvasWidth, kCanvasHeight});
    EXPECT_TRUE(canvas.bSameAs(prefix)) << fit << " characters";
  }
  const int32_t room = canvas.nTextWidth(u"ab WW");
  Draw(canvas, u"ab WWWW", {0, 0, room, kCanvasHeight});
  Draw(prefix, u"ab WW", {0, 0, kCanvasWidth, kCanvasHeight});
  EXPECT_TRUE(canvas.bSameAs(prefix)) << "the second word is cut, not moved to a next line";
}

// The line is drawn whole when the box is at most two thirds of a line
// short, and not at all beyond.
TEST(TextBox, AShortBoxShowsTheLineOrNothing) {
  CTextCanvas canvas(kCanvasWidth, kCanvasHeight), whole(kCanvasWidth, kCanvasHeight);
  const int32_t line = canvas.Metrics().height, slack = nMulDiv(line, 2, 3);
  Draw(whole, u"Hello", {0, 0, kCanvasWidth, kCanvasHeight});
  Draw(canvas, u"Hello", {0, 0, kCanvasWidth, line - slack});
  EXPECT_TRUE(canvas.bSameAs(whole)) << "exactly two thirds short";
  Draw(canvas, u"Hello", {0, 0, kCanvasWidth, line - slack - 1});
  EXPECT_EQ(canvas.nFirstInk(), -1) << "one dot more";
}

// Tab stops are multiples of 8 average character widths from the device
// context's origin: the text after a tab starts on the same stop from boxes
// at different left positions.
TEST(TextBox, TabStopsCountFromTheDeviceOrigin) {
  CTextCanvas canvas(kCanvasWidth, kCanvasHeight), other(kCanvasWidth, kCanvasHeight);
  const int32_t tab = 8 * canvas.Metrics().aveCharWidth;
  ASSERT_LT(canvas.nTextWidth(u"i") + 10, tab);
  Draw(canvas, u"\tW", {0, 0, kCanvasWidth, kCanvasHeight});
  Draw(other, u"\tW", {10, 0, kCanvasWidth, kCanvasHeight});
  EXPECT_TRUE(canvas.bSameAs(other)) << "both move to the first stop";
  EXPECT_GE(canvas.nFirstInk(), tab - 2);
  EXPECT_LE(canvas.nFirstInk(), tab + canvas.nTextWidth(u"W"));
  Draw(other, u"\tW", {tab, 0, kCanvasWidth, kCanvasHeight});
  EXPECT_GE(other.nFirstInk(), 2 * tab - 2) << "a box starting on a stop moves to the next";
}

}  // namespace
