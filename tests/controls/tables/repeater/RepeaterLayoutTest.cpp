/*
 * Checks the arithmetic that places a repeater's items, without any window: rectangles, hit tests,
 * steps, scrolling and settings. Item i stands in line i / itemsPerLine at slot i % itemsPerLine;
 * the length runs along the flow and the breadth across it, and a horizontal flow swaps the two
 * axes. The expected numbers follow from the 300 by 200 client and the item length of 64 that the
 * fixture's repeater starts with. Some tests write the layout fields directly and others go
 * through the setters, which refuse bad values. After a change of height the visible rows are
 * recomputed before they are asked for.
 */
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/repeater/Repeater.h"
#include "platform/ui/Input.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;

// A repeater of 300 by 200 pixels without a window, with rows of its own.
class RepeaterLayout : public KindsTest {
 protected:
  // With no window to work out a client area, the client size is written by hand, equal to the
  // outer size.
  void SetUp() override {
    KindsTest::SetUp();
    repeater_ = Make<CRepeater>(CRepeater::kControlType);
    ASSERT_NE(repeater_, nullptr);
    repeater_->nWidth = repeater_->nClientWidth = 300;
    repeater_->nHeight = repeater_->nClientHeight = 200;
  }
  void TearDown() override {
    repeater_->nReleaseReference();
    KindsTest::TearDown();
  }
  // The rows all hold the same text, since only their number matters to the layout.
  void AddRows(int32_t count) {
    for (int32_t i = 0; i < count; ++i) repeater_->nAddRowText(u"row");
  }
  CRepeater* repeater_ = nullptr;
};

TEST_F(RepeaterLayout, ItemsShareLinesOfTheirBreadths) {
  AddRows(7);
  repeater_->itemsPerLine = 3;
  EXPECT_EQ(repeater_->nItemBreadth(0), 100) << "the width shared by the items of a line";
  // One row's own breadth switches variableItemSizes on; the other rows keep the shared 100.
  repeater_->SetRowBreadth(3, 70);
  EXPECT_EQ(repeater_->variableItemSizes, 1);
  struct Case {
    int32_t row;
    ui::Rect rect;
  };
  // Row 3 opens the second line (3 / 3 = 1), so its top is 64. Being 70 broad, it makes row 4
  // start at 70 and end at 170. Row 6 opens the third line at 128.
  const Case cases[] = {
      {0, {0, 0, 100, 64}},     {2, {200, 0, 300, 64}},     {3, {0, 64, 70, 128}},
      {4, {70, 64, 170, 128}},  {6, {0, 128, 100, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const ui::Rect r = repeater_->GetItemRect(c.row);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
    // Right and bottom are exclusive: the last point inside an item is one less than each.
    EXPECT_EQ(repeater_->nRowAtPoint(c.rect.left, c.rect.top), c.row);
    EXPECT_EQ(repeater_->nRowAtPoint(c.rect.right - 1, c.rect.bottom - 1), c.row);
  }
  EXPECT_EQ(repeater_->nRowAtPoint(-1, 0), -1);
  EXPECT_EQ(repeater_->nRowAtPoint(300, 0), -1) << "the client width is outside";
  // At y 150 the line is 150 / 64 = 2, which holds only row 6, from 0 to 100.
  EXPECT_EQ(repeater_->nRowAtPoint(150, 150), -1) << "after the last item";
  // The second line ends at 70 + 100 + 100 = 270, so 299 is past it.
  EXPECT_EQ(repeater_->nRowAtPoint(299, 100), -1) << "past the line's items";
}

TEST_F(RepeaterLayout, OneItemPerLineIsTheTableRowWithTheItemBreadth) {
  AddRows(3);
  const ui::Rect r = repeater_->GetItemRect(2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 128);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 192);
  // Turning the flow exchanges the axes: item 1 now runs from x 64 to 128 and takes the full
  // client height of 200.
  repeater_->horizontal = 1;
  const ui::Rect turned = repeater_->GetItemRect(1);
  EXPECT_EQ(turned.left, 64);
  EXPECT_EQ(turned.top, 0);
  EXPECT_EQ(turned.right, 128);
  EXPECT_EQ(turned.bottom, 200) << "across a horizontal flow the breadth is the height";
  EXPECT_EQ(repeater_->nRowAtPoint(70, 10), 1);
}

// Every item takes the items' length, so a row keeps no height of its own.
TEST_F(RepeaterLayout, ARowTakesNoHeightOfItsOwn) {
  AddRows(3);
  // Were the 10 honoured, row 2 would start at 64 + 10 = 74 instead of 128.
  repeater_->SetRowOwnHeight(1, 10);
  EXPECT_FALSE(repeater_->bOwnRowHeights());
  EXPECT_EQ(repeater_->nGetRowHeight(1), repeater_->nGetRowHeight());
  EXPECT_EQ(repeater_->GetItemRect(2).top, 128);
}

TEST_F(RepeaterLayout, LineStepsAndLengths) {
  repeater_->itemsPerLine = 3;
  // A line step moves by itemsPerLine, 4 + 3 and 4 - 3, and without the flag by one item. No rows
  // were added, so the steps are not held to the row count.
  EXPECT_EQ(repeater_->nNextRow(4, CRepeater::kLineStep), 7);
  EXPECT_EQ(repeater_->nPreviousRow(4, CRepeater::kLineStep), 1);
  EXPECT_EQ(repeater_->nNextRow(4, 0), 5);
  bool partial = false;
  // Whole lines are counted: 128 / 64 gives 2 lines, 6 items. One pixel more begins a third line,
  // which counts in full (9) and sets partial.
  EXPECT_EQ(repeater_->nItemsInLength(0, 128, &partial), 6);
  EXPECT_FALSE(partial);
  EXPECT_EQ(repeater_->nItemsInLength(0, 129, &partial), 9);
  EXPECT_TRUE(partial);
  EXPECT_EQ(repeater_->nItemsInLength(0, 0, &partial), 0);
}

TEST_F(RepeaterLayout, SettingsRefuseWhatCannotBeLaidOut) {
  repeater_->SetItemsPerLine(0);
  EXPECT_EQ(repeater_->nItemsPerLine(), 1);
  repeater_->SetItemsPerLine(2);
  EXPECT_TRUE(repeater_->bSeveralPerLine());
  repeater_->SetItemLength(0);
  EXPECT_EQ(repeater_->itemLength, 64);
  CTypedValue zero;
  zero.SetInt32(0);
  // In vertical flow property 141 is the breadth, so a zero leaves the breadth error pending.
  repeater_->SetProperty141(&zero);
  EXPECT_EQ(TakePendingCode(), uint32_t(kErrBadItemBreadth));
  CTypedValue text;
  text.SetString(u"abc");
  repeater_->SetProperty81(&text);
  EXPECT_EQ(repeater_->itemLength, 20) << "a value that is not a number gives 20";
  repeater_->horizontal = 1;
  repeater_->SetProperty81(&text);
  EXPECT_EQ(repeater_->itemBreadth, 20) << "in horizontal flow property 81 is the breadth";
  CTypedValue out;
  // The 20 read here is the length stored by property 81 before the flow was turned.
  repeater_->GetProperty141(&out);
  int32_t got = 0;
  out.nGetInt32(&got);
  EXPECT_EQ(got, 20) << "in horizontal flow property 141 is the length";
}

TEST_F(RepeaterLayout, BoundedBreadthNeedsNoSideScrollWithinTheItemBreadth) {
  AddRows(4);
  repeater_->itemsPerLine = 4;
  repeater_->itemBreadth = 100;
  EXPECT_FALSE(repeater_->bNeedSideScroll(300)) << "no fixed, bounded or variable breadth";
  // The line of 4 * 100 = 400 is broader than the client, yet a bounded breadth asks for scrolling
  // only once the client is narrower than a single item of 100.
  repeater_->boundedBreadth = 1;
  EXPECT_EQ(repeater_->nLineBreadth(), 400);
  EXPECT_FALSE(repeater_->bNeedSideScroll(300)) << "the client holds one item";
  EXPECT_TRUE(repeater_->bNeedSideScroll(99));
  repeater_->boundedBreadth = 0, repeater_->fixedBreadth = 1;
  EXPECT_TRUE(repeater_->bNeedSideScroll(300));
  EXPECT_FALSE(repeater_->bNeedSideScroll(400)) << "the boundary: the line fits exactly";
}

TEST_F(RepeaterLayout, PointsBeyondTheItemsReachTheNextSlot) {
  AddRows(4);
  repeater_->itemsPerLine = 2;
  repeater_->itemBreadth = 100, repeater_->fixedBreadth = 1;
  EXPECT_EQ(repeater_->nRowAtPointBeyond(50, 150, false), -1);
  // The slot is 150 / 100 = 1 and the line counted is 4 / 2 + 1 = 3, so the answer is 1 + 2 * 3 =
  // 7, past the four rows.
  EXPECT_EQ(repeater_->nRowAtPointBeyond(150, 150, true), 1 + 2 * (4 / 2 + 1));
  EXPECT_EQ(repeater_->nRowAtPointBeyond(250, 10, true), 1) << "past the line: its last item";
}

TEST_F(RepeaterLayout, ArrowsMoveBetweenItemsAndLines) {
  AddRows(5);
  repeater_->itemsPerLine = 2;
  repeater_->SetCurrentAndSelect(0);
  const struct {
    uint32_t key;
    int32_t row;
  } steps[] = {
      {platform::ui::VK_RIGHT, 1}, {platform::ui::VK_DOWN, 3}, {platform::ui::VK_LEFT, 2},
      {platform::ui::VK_DOWN, 4},  {platform::ui::VK_DOWN, 4},  {platform::ui::VK_RIGHT, 4},
      {platform::ui::VK_UP, 2},    {platform::ui::VK_UP, 0},    {platform::ui::VK_LEFT, 0},
  };
  for (const auto& step : steps) {
    repeater_->OnTableKeyDown(step.key, 0);
    EXPECT_EQ(repeater_->nCaretRow(), step.row) << step.key;
  }
}

// With three items per line the list counts its visible rows by lines of
// items, brings a row into view by whole lines and steps a line at a time;
// the lines keep their first items whatever scrolls.
TEST_F(RepeaterLayout, TheListShowsAndScrollsWholeLinesOfItems) {
  AddRows(11);
  repeater_->headerHeight = 0;
  repeater_->SetItemsPerLine(3);
  const struct {
    int32_t height, visible, page;
    bool partial, bar;
  } sizes[] = {
      {128, 6, 6, false, true}, {127, 6, 3, true, true}, {129, 9, 6, true, true},
      {192, 9, 9, false, true}, {256, 11, 12, false, false}, {300, 11, 12, false, false},
  };
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.height);
    repeater_->nHeight = repeater_->nClientHeight = size.height;
    repeater_->nRecomputeVisibleRows();
    EXPECT_EQ(repeater_->nVisibleRows(), size.visible);
    EXPECT_EQ(repeater_->nGetPageRowCount(), size.page);
    EXPECT_EQ(repeater_->bPartialLastRow(), size.partial);
    EXPECT_EQ(repeater_->bNeedsVerticalScrollBar(size.height), size.bar);
  }
  repeater_->nHeight = repeater_->nClientHeight = 128;
  repeater_->nRecomputeVisibleRows();
  const struct {
    int32_t row, first;
  } shown[] = {{2, 0}, {5, 0}, {7, 3}, {10, 6}, {4, 3}, {1, 0}};
  for (const auto& step : shown) {
    repeater_->EnsureRowVisible(step.row);
    EXPECT_EQ(repeater_->nFirstVisibleRow(), step.first) << step.row;
  }
  repeater_->LineDown();
  EXPECT_EQ(repeater_->nFirstVisibleRow(), 3);
  repeater_->LineDown();
  EXPECT_EQ(repeater_->nFirstVisibleRow(), 6) << "the last line shows at the bottom";
  repeater_->LineDown();
  EXPECT_EQ(repeater_->nFirstVisibleRow(), 6);
  repeater_->LineUp();
  EXPECT_EQ(repeater_->nFirstVisibleRow(), 3);
  repeater_->nSetFirstVisibleRow(5);
  EXPECT_EQ(repeater_->nFirstVisibleRow(), 3) << "a line starts at a multiple of three";
}

}  // namespace
