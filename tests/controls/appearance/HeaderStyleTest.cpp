// The column header's images: their places by placement, the widths the
// table lays columns out with, and the images drawn around the caption.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/appearance/captions/HeaderStyle.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// Both values read the same from either end, so the order of red and blue plays no part in the
// checks that use them.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST(HeaderStyle, TheLibraryBitmapsGiveTheImageSizes) {
  CHeaderStyle style;
  ui::Rect sort{};
  style.SortImageRect({0, 0, 100, 20}, &sort);
  EXPECT_EQ(sort.Width(), 11) << "half of the sort bitmap";
  EXPECT_EQ(sort.Height(), 9);
  EXPECT_EQ(style.SearchImageWidth(), 11) << "a third of the search bitmap";
  // The loaded bitmap holds both directions side by side, so its 22 pixels are two frames of the
  // 11 checked above.
  EXPECT_EQ(style.Images[CHeaderStyle::kSortArrow].width, 22);
  EXPECT_FALSE(style.Images[CHeaderStyle::kMoveMarker].bLoaded()) << "loaded on first use only";
  // An id without a library bitmap gives an image that is not loaded, so callers have to ask
  // bLoaded() before using it.
  EXPECT_FALSE(MakeHeaderBitmap(6822).bLoaded());
}

TEST(HeaderStyle, ImagesArePlacedByTheirPlacements) {
  struct Row {
    // Placements count from the near edge: 0 is left or top, 1 the centre, 2 right or bottom. Both
    // axes at 1 give 10 + (100 - 11) / 2 = 54 and 20 + (20 - 9) / 2 = 25, halves rounded down. In
    // the rows -1 acts as 0 on both axes and a horizontal 3 as left, while the pair 4, 5 leaves
    // the image's bare size at the origin, without the header's offset.
    int32_t horizontal, vertical;
    ui::Rect expected;
  };
  // Header 10..110 x 20..40; the search icon stays at the bottom right.
  const Row rows[] = {
      {0, 0, {10, 20, 21, 29}},    {1, 1, {54, 25, 65, 34}}, {2, 0, {99, 20, 110, 29}},
      {-1, -1, {10, 20, 21, 29}},  {3, 2, {10, 31, 21, 40}}, {4, 5, {0, 0, 11, 9}},
      {2, 2, {88, 31, 99, 40}},  // beside the search icon, to its left
  };
  for (const Row& row : rows) {
    // A fresh style for each row keeps the search icon at its default place. It covers 99..110 x
    // 29..40, so the arrow at 2, 2 moves to 99 - 11 = 88, while the one at 2, 0 ends at 29, where
    // the icon begins, and stays at 99.
    CHeaderStyle style;
    style.nHorizontal[CHeaderStyle::kSortArrow] = row.horizontal;
    style.nVertical[CHeaderStyle::kSortArrow] = row.vertical;
    ui::Rect place{};
    style.SortImageRect({10, 20, 110, 40}, &place);
    EXPECT_EQ(place, row.expected) << row.horizontal << "," << row.vertical;
  }
  CHeaderStyle style;
  ui::Rect search{};
  style.SearchImageRect({10, 20, 110, 40}, &search);
  EXPECT_EQ(search, (ui::Rect{99, 29, 110, 40}));
  // With both images sent to the top left the search icon keeps the corner and the arrow starts
  // after it, at 10 + 11 = 21.
  style.nHorizontal[CHeaderStyle::kSortArrow] = 0, style.nVertical[CHeaderStyle::kSortArrow] = 0;
  style.nHorizontal[CHeaderStyle::kSearchIcon] = 0, style.nVertical[CHeaderStyle::kSearchIcon] = 0;
  ui::Rect sort{};
  style.SortImageRect({10, 20, 110, 40}, &sort);
  EXPECT_EQ(sort.left, 21) << "moved right of a left-placed search icon";
}

class HeaderDrawing : public ::testing::Test {
 protected:
  // The display has to run before a screen context can be asked for. The screen is then wiped
  // white, because the tests judge a drawing by the black pixels it leaves.
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    screen_ = ui::ClientDc(0);
    gdi::FillRect(screen_, {0, 0, 240, 100}, gdi::StockObject(gdi::WHITE_BRUSH));
    // The metrics are raw bytes that begin with the height. As in a Windows LOGFONT, a negative
    // height asks for the size of the characters, not of the whole cell.
    int32_t height = -12;
    std::memcpy(style_.CaptionStyle.font.metrics, &height, 4);
    const char16_t face[] = u"Tahoma";
    // The size of the array includes the terminating zero, so the copied name is closed.
    std::memcpy(style_.CaptionStyle.font.faceName, face, sizeof face);
    style_.CaptionStyle.nFontColour = kBlack;
    style_.SetOuterRect({10, 10, 130, 30});
  }
  void TearDown() override { ui::ReleaseDc(0, screen_); }
  // Right and bottom are exclusive, so neighbouring parts such as 10..50 and 50..90 count no pixel
  // twice.
  int CountIn(ui::Rect part, uint32_t colour) {
    int n = 0;
    for (int32_t y = part.top; y < part.bottom; ++y)
      for (int32_t x = part.left; x < part.right; ++x) n += gdi::GetPixel(screen_, x, y) == colour;
    return n;
  }
  ui::Hdc screen_ = 0;
  CHeaderStyle style_;
  SHeaderColumns table_;
};

TEST_F(HeaderDrawing, TheSortArrowShowsItsFrameByDirectionAndHidesTheMoveMarker) {
  // The frame lies at the header's top left, 10, 10, so screen pixel 11, 12 is column 1 of row 2.
  // The arrow's rows shrink from 9 pixels to 1 over rows 2 to 6, which leaves column 1 of row 6
  // white.
  style_.DrawHeader({screen_, 0, 0}, u"", true, true, 0, true, 0, &table_);
  // The down arrow: its widest row at the top of the frame (row 2).
  EXPECT_EQ(gdi::GetPixel(screen_, 11, 12), kBlack);
  EXPECT_EQ(gdi::GetPixel(screen_, 11, 16), kWhite);
  EXPECT_EQ(CountIn({10, 10, 21, 19}, kBlack), 9 + 7 + 5 + 3 + 1) << "the sort arrow alone, no move marker";
  // Without this wipe the down arrow would still be there, and the check for white at 11, 12 would
  // fail.
  gdi::FillRect(screen_, {0, 0, 240, 100}, gdi::StockObject(gdi::WHITE_BRUSH));
  style_.DrawHeader({screen_, 0, 0}, u"", true, false, 0, false, 0, &table_);
  EXPECT_EQ(gdi::GetPixel(screen_, 11, 16), kBlack) << "the up arrow's widest row at the bottom";
  EXPECT_EQ(gdi::GetPixel(screen_, 11, 12), kWhite);
}

TEST_F(HeaderDrawing, TheSearchIconShowsOnlyInTheNormalStateAndTheCaptionMakesRoomForIt) {
  // The pressed state, 1, has to be drawn first: an icon left by the normal state would spoil the
  // count of zero. The counted square is the icon's place at the bottom right, 130 - 11 = 119 and
  // 30 - 11 = 19.
  style_.DrawHeader({screen_, 0, 0}, u"Name", false, false, 1, false, 1, &table_);
  EXPECT_EQ(CountIn({119, 19, 130, 30}, kBlack), 0) << "not in a pressed header";
  style_.DrawHeader({screen_, 0, 0}, u"Name", false, false, 0, false, 1, &table_);
  EXPECT_GT(CountIn({119, 19, 130, 30}, kBlack), 0);
  EXPECT_EQ(style_.rcCaption.right, 119) << "the caption ends where the icon begins";
  EXPECT_GT(CountIn({10, 10, 119, 30}, kBlack), 0) << "the caption";
}

TEST_F(HeaderDrawing, ACentredCaptionThatOverflowsGivesUpItsLeftMarginFirst) {
  style_.nMarginLeft = 6, style_.nMarginRight = 4;
  style_.CaptionStyle.nHorizontalAlignment = 1;
  // A short caption keeps both margins: 10 + 6 = 16 on the left and 130 - 4 = 126 on the right.
  style_.LayoutCaption({screen_, 0, 0}, u"A", false, false, false);
  EXPECT_EQ(style_.rcCaption, (ui::Rect{16, 10, 126, 30}));
  // The long caption takes the left margin back, from 16 to 10, but still ends at 126.
  style_.LayoutCaption({screen_, 0, 0}, u"A caption far too wide for its header", false, false, false);
  EXPECT_EQ(style_.rcCaption.left, 10);
  EXPECT_EQ(style_.rcCaption.right, 126);
  style_.CaptionStyle.nHorizontalAlignment = 0;
  // Aligned left, the same long caption gives up nothing: it starts after the margin of 6 and the
  // arrow's 11 pixels, 10 + 6 + 11 = 27.
  style_.LayoutCaption({screen_, 0, 0}, u"A caption far too wide for its header", false, true, false);
  EXPECT_EQ(style_.rcCaption.left, 27) << "the margin and the sort arrow's room";
}

TEST_F(HeaderDrawing, WithoutTheColumnModelNothingIsDrawn) {
  table_.bHasColumnModel = false;
  style_.DrawHeader({screen_, 0, 0}, u"Name", true, true, 0, false, 1, &table_);
  // A missing table counts like one without a column model. Both calls ask for caption, arrow and
  // icon, so a single black pixel anywhere in the wiped area would show that one got through.
  style_.DrawHeader({screen_, 0, 0}, u"Name", true, true, 0, false, 1, nullptr);
  EXPECT_EQ(CountIn({0, 0, 240, 100}, kBlack), 0);
}

TEST_F(HeaderDrawing, ColumnTitlesAreSplitOverTheFollowingColumns) {
  table_.bSpansColumns = true;
  // Each extent is a mark followed by the column's left and right edge. The tabs cut the text into
  // one title per column, and the -1 stops the drawing although a third title is there.
  table_.extents = {{0, 10, 50}, {1, 50, 90}, {-1, 90, 130}};
  style_.DrawHeader({screen_, 0, 0}, u"First\tSecond\tThird", false, false, 0, false, 0, &table_);
  EXPECT_GT(CountIn({10, 10, 50, 30}, kBlack), 0);
  EXPECT_GT(CountIn({50, 10, 90, 30}, kBlack), 0);
  EXPECT_EQ(CountIn({90, 10, 130, 30}, kBlack), 0) << "a column marked -1 ends the titles";
}

}  // namespace
