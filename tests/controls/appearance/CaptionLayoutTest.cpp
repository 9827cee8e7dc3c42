#include <gtest/gtest.h>

#include <cstring>

#include "controls/appearance/captions/CaptionedFrame.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlue = 0xFF0000;

class CaptionLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
    gdi::FillRect(screen_, {0, 0, 240, 200}, gdi::StockObject(gdi::BLACK_BRUSH));
    int32_t height = -16;
    std::memcpy(frame_.CaptionStyle.font.metrics, &height, 4);
    const char16_t face[] = u"Tahoma";
    std::memcpy(frame_.CaptionStyle.font.faceName, face, sizeof face);
    frame_.CaptionStyle.nFontColour = kWhite;
    frame_.SetShape(CFrameStyle::kRing);
    frame_.nFrameColour = kRed;
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  int CountIn(ui::Rect part, uint32_t colour) {
    int n = 0;
    for (int32_t y = part.top; y < part.bottom; ++y)
      for (int32_t x = part.left; x < part.right; ++x) n += gdi::GetPixel(screen_, x, y) == colour;
    return n;
  }
  ui::Hdc screen_ = 0;
  CCaptionedFrame frame_;
};

TEST_F(CaptionLayout, ACaptionAboveTakesItsLineFromTheContentAndIsDrawnInItsBand) {
  frame_.nBackground = kBlue;
  frame_.SetOuterRect({10, 10, 200, 100});
  frame_.DrawWithCaption({screen_, 0, 0}, u"Title", false);
  const int32_t line = frame_.nCaptionLineHeight;
  ASSERT_GT(line, 0);  // measured at the first drawing
  ui::Rect content{};
  frame_.GetRect(&content);
  EXPECT_EQ(content.top, 10 + line);
  EXPECT_EQ(content.bottom, 100);
  EXPECT_EQ(gdi::GetPixel(screen_, 10, 10 + line), kRed);  // the ring around the content
  EXPECT_GT(CountIn({10, 10, 200, 10 + line}, kWhite), 0);  // the caption in its band
  EXPECT_EQ(gdi::GetPixel(screen_, 199, 10), kBlue);        // the band's background
  ui::Rect inner{};
  frame_.GetOwnInnerRect(&inner);
  EXPECT_EQ(inner.top, 10 + line + frame_.nBorderWidth());
}

TEST_F(CaptionLayout, ACaptionOnTheBorderCutsTheLine) {
  frame_.nCaptionPosition = CCaptionedFrame::kOnBorder;
  frame_.SetOuterRect({10, 10, 200, 100});
  frame_.DrawWithCaption({screen_, 0, 0}, u"Group", false);
  ui::Rect content{};
  frame_.GetRect(&content);
  const int32_t line = frame_.nCaptionLineHeight;
  EXPECT_EQ(content.top, 10 + line / 2);
  const int32_t textLeft = 10 + frame_.nBorderWidth() + 5;
  EXPECT_EQ(gdi::GetPixel(screen_, textLeft - CCaptionedFrame::kGroupBoxGap - 1, content.top), kRed);
  EXPECT_NE(gdi::GetPixel(screen_, textLeft + 1, content.top), kRed);  // the line stops under the caption
  EXPECT_EQ(gdi::GetPixel(screen_, 198, content.top), kRed);
  EXPECT_GT(CountIn({textLeft, 10, textLeft + frame_.nCaptionTextWidth, 10 + line}, kWhite), 0);
}

TEST_F(CaptionLayout, TheInnerRectangleLosesTheMarginsAndTheCaptionsRoom) {
  frame_.nCaptionLineHeight = 10;
  frame_.nCaptionWidth = 30;
  frame_.nMarginLeft = 1, frame_.nMarginTop = 2, frame_.nMarginRight = 3, frame_.nMarginBottom = 4;
  struct Row {
    uint32_t caption;
    int32_t position, vertical, horizontal;
    ui::Rect inner;
  } rows[] = {
      {0, 0, 0, 0, {2, 3, 96, 95}},      // no caption: the ring and the margins
      {1, 0, 0, 0, {2, 13, 96, 95}},     // above
      {1, 0, 2, 0, {2, 3, 96, 85}},      // below
      {1, 1, 0, 0, {32, 3, 96, 95}},     // beside, left
      {1, 1, 0, 2, {2, 3, 66, 95}},      // beside, right
      {1, 2, 0, 0, {2, 13, 96, 95}},     // on the border
      {1, 3, 0, 0, {2, 13, 96, 95}},     // inside, left
      {1, 4, 0, 0, {32, 3, 96, 95}},     // inside the margins, left
      {1, 3, 0, 2, {2, 3, 66, 95}},      // inside, right
      {1, -1, 0, 0, {2, 3, 96, 95}},     // a negative position takes no room
  };
  for (const Row& row : rows) {
    frame_.bCaption = row.caption;
    frame_.nCaptionPosition = row.position;
    frame_.CaptionStyle.SetAlignment(row.vertical, row.horizontal);
    ui::Rect inner{};
    frame_.GetInnerRect({0, 0, 100, 100}, &inner);
    EXPECT_EQ(inner.left, row.inner.left) << &row - rows;
    EXPECT_EQ(inner.top, row.inner.top) << &row - rows;
    EXPECT_EQ(inner.right, row.inner.right) << &row - rows;
    EXPECT_EQ(inner.bottom, row.inner.bottom) << &row - rows;
  }
}

TEST_F(CaptionLayout, CaptionTextsAreMeasuredAndWrappedToTheirArea) {
  int32_t width = 0, height = 0;
  frame_.MeasureCaptionText(0, u"", &width, &height);
  EXPECT_EQ(width, 0);
  frame_.CaptionStyle.rcArea = {0, 0, 1000, 100};
  frame_.MeasureCaptionText(0, u"two words", &width, &height);
  const int32_t oneLine = height;
  ASSERT_GT(width, 0);
  frame_.CaptionStyle.bMultiLine = 1;
  frame_.CaptionStyle.rcArea = {0, 0, width / 2 + 4, 100};
  int32_t wrappedWidth = 0, wrappedHeight = 0;
  frame_.MeasureCaptionText(screen_, u"two words", &wrappedWidth, &wrappedHeight);
  EXPECT_GT(wrappedHeight, oneLine);
  frame_.MeasureCaptionText(screen_, u"twowords", &wrappedWidth, &wrappedHeight);
  EXPECT_EQ(wrappedHeight, oneLine);  // nowhere to break
}

// A line-limited caption keeps the lines up to its limit (its own count
// without limit) and lays the frame out for them.
TEST_F(CaptionLayout, ALineLimitedCaptionShowsAtMostItsLimitOfLines) {
  struct Row {
    int32_t limit, lines;
  } rows[] = {{2, 2}, {1, 1}, {5, 5}, {0, 3}, {-1, 3}};
  for (const Row& row : rows) {
    CLineLimitedCaptionFrame frame;
    frame.CaptionStyle.CopyFrom(frame_.CaptionStyle);
    frame.CaptionStyle.bMultiLine = 1;
    frame.SetShape(CFrameStyle::kRing);
    frame.nLineLimit = row.limit;
    frame.SetOuterRect({10, 10, 200, 150});
    frame.DrawWithCaption({screen_, 0, 0}, u"One\r\nTwo\r\nThree", false);
    EXPECT_EQ(frame.nCaptionLines, row.lines) << row.limit;
    ui::Rect content{};
    frame.GetRect(&content);
    EXPECT_EQ(content.top, 10 + row.lines * frame.nCaptionLineHeight) << row.limit;
  }
}

}  // namespace
