/*
 * Checks text measuring and drawing to the exact pixel, using a face whose glyphs are plain boxes
 * so that results can be worked out by hand. The GridText fixture selects that font into a Canvas
 * with white transparent text, and each test draws or measures through the same DC. GridLayout
 * adds a table of DrawText cases that are measured without drawing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font/FontInstance.h"
#include "platform/gdi/Text.h"
#include "tests/platform/gdi/Canvas.h"

namespace platform::gdi {
namespace {

// The grid face at a 10-pixel cell: advance 5, ascent 8, boxes 4 x 7.
LogFont GridFont(int32_t height = -10) {
  LogFont font{};
  font.height = height;
  std::memcpy(font.faceName, font::kGridFace, sizeof(font::kGridFace));
  return font;
}

// canvas_ is declared first, so it is built before the constructor body uses its DC and destroyed
// after the destructor body has put the old font back.
class GridText : public ::testing::Test {
 protected:
  GridText() : canvas_(100, 60) {
    font_ = CreateFont(GridFont());
    previous_ = SelectObject(canvas_.Dc(), font_);
    SetTextColour(canvas_.Dc(), 0xFFFFFF);
    SetBackMode(canvas_.Dc(), TRANSPARENT);
  }
  ~GridText() override {
    SelectObject(canvas_.Dc(), previous_);
    DeleteObject(font_);
  }
  // DT_CALCRECT makes DrawText write the needed size into r instead of drawing; the -1 length
  // means the text is zero-terminated. Width is the limit that word breaking and the ellipsis work
  // against.
  Rect Measure(const char16_t* text, uint32_t format, int32_t width = 100) {
    Rect r{0, 0, width, 0};
    DrawText(canvas_.Dc(), text, -1, &r, format | DT_CALCRECT);
    return r;
  }
  Canvas canvas_;
  Hgdi font_;
  Hgdi previous_;
};

TEST_F(GridText, MetricsOfTheGridFace) {
  TextMetric m{};
  ASSERT_TRUE(TextMetrics(canvas_.Dc(), &m));
  EXPECT_EQ(m.height, 10);
  EXPECT_EQ(m.ascent, 8);
  EXPECT_EQ(m.aveCharWidth, 5);
  Size size{};
  TextExtent(canvas_.Dc(), u"abc", 3, &size);
  EXPECT_EQ(size, (Size{15, 10}));
}

struct LayoutCase {
  const char* name;
  const char16_t* text;
  uint32_t format;
  int32_t width;
  Rect expected;
};

class GridLayout : public GridText, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayout, CalcRectGivesTheExactSize) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(Measure(c.text, c.format, c.width), c.expected) << c.name;
}

// Widths are cells times 5 and heights are lines times 10. At width 40 eight cells fit, so "aaa
// bbb" (35) stays on one line, the space at the break is not counted, and "ccc" wraps. The tab
// moves from cell 1 to cell 8, so "b" ends at 9 x 5 = 45. Width 30 holds six cells: three letters
// and three dots.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(LayoutCase{"one line", u"abcd", DT_SINGLELINE, 100, {0, 0, 20, 10}},
                      LayoutCase{"CRLF breaks lines", u"ab\r\ncde", 0, 100, {0, 0, 15, 20}},
                      LayoutCase{"lone LF and CR", u"a\nb\rc", 0, 100, {0, 0, 5, 30}},
                      LayoutCase{"single line ignores breaks", u"ab\r\ncd", DT_SINGLELINE, 100, {0, 0, 20, 10}},
                      LayoutCase{"word break at the width", u"aaa bbb ccc", DT_WORDBREAK, 40, {0, 0, 35, 20}},
                      LayoutCase{"long word stays whole", u"aaaaaaaaaa b", DT_WORDBREAK, 20, {0, 0, 50, 20}},
                      LayoutCase{"double ampersand is one", u"a&&b", DT_SINGLELINE, 100, {0, 0, 15, 10}},
                      LayoutCase{"prefix is dropped", u"&File", DT_SINGLELINE, 100, {0, 0, 20, 10}},
                      LayoutCase{"no prefix keeps it", u"&File", DT_SINGLELINE | DT_NOPREFIX, 100, {0, 0, 25, 10}},
                      LayoutCase{"tabs expand to 8 cells", u"a\tb", DT_SINGLELINE | DT_EXPANDTABS, 100,
                                 {0, 0, 45, 10}},
                      LayoutCase{"ellipsis fits the width", u"abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, 30,
                                 {0, 0, 30, 10}}));

TEST_F(GridText, DrawTextPlacesBoxesExactly) {
  Rect r{10, 10, 60, 40};
  // Vertically, the 10-pixel cell in a height of 30 starts at y = 20. The ascent of 8 puts the
  // baseline at 28, and the 7-row box ends just above it. The answer is the text height.
  EXPECT_EQ(DrawText(canvas_.Dc(), u"ab", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER), 10);
  // Two boxes of 4 x 7 from x = 30 (centred 10 wide in 50), rows 21..27.
  EXPECT_EQ(canvas_.At(30, 21), 0xFFFFFFu);
  EXPECT_EQ(canvas_.At(33, 27), 0xFFFFFFu);
  // Column 34 is the gap between the 4-pixel box and the 5-pixel advance.
  EXPECT_EQ(canvas_.At(34, 21), 0u);
  EXPECT_EQ(canvas_.At(35, 21), 0xFFFFFFu);
  EXPECT_EQ(canvas_.At(30, 20), 0u);
  EXPECT_EQ(canvas_.At(30, 28), 0u);
  EXPECT_EQ(canvas_.Count(0xFFFFFF), 2 * 4 * 7);
}

TEST_F(GridText, OpaqueModeFillsTheCells) {
  SetBackMode(canvas_.Dc(), OPAQUE);
  SetBackColour(canvas_.Dc(), Rgb(0, 0, 255));
  TextOut(canvas_.Dc(), 0, 0, u"a", 1);
  // The background fills the whole 5 x 10 cell and the box then covers 28 of its 50 pixels, which
  // leaves 22 blue.
  EXPECT_EQ(canvas_.Count(0x0000FF), 5 * 10 - 4 * 7);
}

TEST_F(GridText, ExtentFitCountsWhatFits) {
  int32_t fit = 0, extents[4] = {};
  Size size{};
  // Two advances take 10 of the 12 pixels and a third would need 15. The extents and the size
  // still cover the whole string, not just the part that fits.
  ASSERT_TRUE(TextExtentFit(canvas_.Dc(), u"abcd", 4, 12, &fit, extents, &size));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(extents[3], 20);
  EXPECT_EQ(size.cx, 20);
  // A limit met exactly counts as fitting, and both outputs may be null.
  ASSERT_TRUE(TextExtentFit(canvas_.Dc(), u"abcd", 4, 15, &fit, nullptr, nullptr));
  EXPECT_EQ(fit, 3);
}

TEST_F(GridText, AlignmentMovesTheReferencePoint) {
  // The point (50, 20) becomes the right end of the cell on the baseline, so the cell spans x
  // 45..49 and starts at y = 20 - 8 = 12.
  SetTextAlign(canvas_.Dc(), TA_RIGHT | TA_BASELINE);
  TextOut(canvas_.Dc(), 50, 20, u"a", 1);
  EXPECT_EQ(canvas_.At(45, 19), 0xFFFFFFu);  // box rows 13..19, columns 45..48
  EXPECT_EQ(canvas_.At(45, 12), 0u);
  EXPECT_EQ(canvas_.At(48, 13), 0xFFFFFFu);
}

TEST_F(GridText, ClippedTextStaysInItsRectangle) {
  Rect r{0, 0, 7, 10};
  ExtTextOut(canvas_.Dc(), 0, 0, ETO_CLIPPED, &r, u"ab", 2, nullptr);
  // The right edge 7 is exclusive: the first box keeps its 4 columns, the second starts at x = 5
  // and keeps columns 5 and 6.
  EXPECT_EQ(canvas_.Count(0xFFFFFF), 4 * 7 + 2 * 7);
}

}  // namespace
}  // namespace platform::gdi
