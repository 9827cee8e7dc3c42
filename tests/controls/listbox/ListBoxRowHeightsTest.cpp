// Rows of their own heights, given through LIST[n]..Height: the rows'
// rectangles, the row under the pointer, the page, the scroll range, pixel
// scrolling, the keys and the painting follow each row's height.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/listbox/ListRowObject.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

namespace ui = platform::ui;

struct Released {
  void operator()(ILanguageObject* object) const { object->nReleaseReference(); }
};
using RowPointer = std::unique_ptr<ILanguageObject, Released>;

constexpr uint32_t kHeight = 10;
constexpr int32_t kRow = CListBox::kDefaultRowHeight;

class RowHeights : public listboxtest::ListBoxTest {
 protected:
  // Rows "r0".."r<count-1>", the window open.
  void Rows(int32_t count) {
    for (int32_t row = 0; row < count; ++row) list_->nAddRowText(u"r" + std::u16string(1, char16_t(u'0' + row)));
    Open();
  }
  void Write(int32_t number, uint32_t id, int32_t v) {
    RowPointer row(list_->pGetElement(number, nullptr));
    ASSERT_NE(row, nullptr) << number;
    CTypedValue value;
    value.SetInt32(v);
    EXPECT_TRUE(bSetProperty(row.get(), id, &value, nullptr)) << id;
  }
  int32_t ReadHeight(int32_t number) {
    RowPointer row(list_->pGetElement(number, nullptr));
    CTypedValue out;
    EXPECT_TRUE(row && bGetProperty(row.get(), kHeight, &out, nullptr));
    int32_t n = 0;
    EXPECT_EQ(out.nGetInt32(&n), 0);
    return n;
  }
  int32_t Area() { return list_->nRowsAreaHeight(); }
};

using listboxtest::Count;
using listboxtest::LinePixels;

TEST_F(RowHeights, ARowsOwnHeightMovesTheRowsBelowItAndTheirPointer) {
  Rows(8);
  Write(2, kHeight, 40);
  EXPECT_EQ(ReadHeight(2), 40);
  EXPECT_EQ(ReadHeight(1), kRow) << "the other rows keep the list's height";
  struct Case {
    int32_t row, top, bottom;
  } rects[] = {{0, 0, kRow}, {1, kRow, kRow + 40}, {2, kRow + 40, 2 * kRow + 40}, {7, 6 * kRow + 40, 7 * kRow + 40}};
  for (const Case& c : rects) {
    const ui::Rect rect = list_->GetRowRect(c.row);
    EXPECT_EQ(rect.top, c.top) << c.row;
    EXPECT_EQ(rect.bottom, c.bottom) << c.row;
  }
  struct Point {
    int32_t y, row;
  } points[] = {{0, 0}, {kRow - 1, 0}, {kRow, 1}, {kRow + 39, 1}, {kRow + 40, 2}, {2 * kRow + 40, 3}};
  for (const Point& p : points) EXPECT_EQ(list_->nRowFromPoint(5, p.y), p.row) << p.y;
  EXPECT_EQ(list_->nGetRowsHeight(-1), 7 * kRow + 40);

  // Refused heights keep the row's; the smallest one is taken.
  for (const int32_t refused : {0, -5, INT32_MIN}) {
    Write(2, kHeight, refused);
    EXPECT_EQ(ReadHeight(2), 40) << refused;
  }
  Write(2, kHeight, 1);
  EXPECT_EQ(list_->GetRowRect(2).top, kRow + 1);
  EXPECT_EQ(list_->nRowFromPoint(5, kRow), 1);
  EXPECT_EQ(list_->nRowFromPoint(5, kRow + 1), 2);

  // A hidden row takes no place among rows of their own heights.
  list_->SetRowHidden(1, true);
  EXPECT_EQ(list_->GetRowRect(2).top, kRow);
  EXPECT_EQ(list_->nRowFromPoint(5, kRow), 2);
  EXPECT_EQ(list_->nGetRowsHeight(-1), 7 * kRow);
}

// The page ends on the last row the list holds whole: a tall row leaves
// fewer rows on the page, and the bar's page follows.
TEST_F(RowHeights, ThePageAndTheScrollRangeCountTheRowsThatFit) {
  list_->pixelScrolling = 0;
  Rows(10);
  ASSERT_GE(Area(), 2 * kRow + 60);
  ASSERT_LT(Area(), 3 * kRow + 60);
  Write(5, kHeight, 60);
  EXPECT_EQ(list_->nGetPageRowCount(), 4) << "rows 0 to 3 whole, the tall row cut";
  EXPECT_EQ(list_->nGetLastVisibleRow(), 3);
  EXPECT_TRUE(list_->bPartialLastRow());
  EXPECT_TRUE(list_->bIsRowFullyVisible(3));
  EXPECT_FALSE(list_->bIsRowFullyVisible(4));
  int32_t maximum = 0, page = 0;
  list_->nGetVerticalScrollRange(&maximum, &page);
  EXPECT_EQ(maximum, 9);
  EXPECT_EQ(page, 4);

  // The last page: rows 5 to 9 fit, the tall row 4 with them would not.
  list_->ScrollToBottom();
  EXPECT_EQ(list_->nFirstVisibleRow(), 5);
  EXPECT_EQ(list_->GetRowRect(9).bottom, 5 * kRow);
  list_->ScrollToTop();
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
}

// Page down starts on the row after the last whole one; page up ends the
// page on the row before the first visible one.
TEST_F(RowHeights, PagesAndKeysMoveByTheRowsThatFit) {
  list_->pixelScrolling = 0;
  Rows(10);
  Write(5, kHeight, 60);
  list_->ScrollToBottom();
  ASSERT_EQ(list_->nFirstVisibleRow(), 5);
  list_->PageUp();
  EXPECT_EQ(list_->nFirstVisibleRow(), 2) << "rows 2, 3 and the tall row fit above row 5";
  list_->PageDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 5);

  list_->MoveFirst();
  for (int32_t step = 0; step < 3; ++step) list_->MoveNext();
  EXPECT_EQ(list_->nGetCurrentRow(), 3);
  EXPECT_EQ(list_->nFirstVisibleRow(), 0);
  list_->MoveNext();
  EXPECT_EQ(list_->nGetCurrentRow(), 4);
  EXPECT_EQ(list_->nFirstVisibleRow(), 2) << "the tall row comes whole into view";
  EXPECT_LE(list_->GetRowRect(4).bottom, Area());
  list_->MoveLast();
  EXPECT_EQ(list_->nFirstVisibleRow(), 5);
  list_->MovePageUp();
  EXPECT_EQ(list_->nGetCurrentRow(), 5);
  list_->MovePageUp();
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  EXPECT_EQ(list_->nGetCurrentRow(), 2);
}

// A row taller than the list shows alone and its last pixel still answers
// it; the keys step onto and past it.
TEST_F(RowHeights, ARowTallerThanTheListShowsAloneAndTheKeysPassIt) {
  list_->pixelScrolling = 0;
  Rows(3);
  Write(2, kHeight, 300);
  Write(2, 21, 0x336633);
  list_->MoveFirst();
  list_->MoveNext();
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
  EXPECT_EQ(list_->nGetPageRowCount(), 0) << "no row is whole";
  EXPECT_EQ(list_->nRowFromPoint(5, 0), 1);
  EXPECT_EQ(list_->nRowFromPoint(5, Area() - 1), 1);
  EXPECT_EQ(list_->GetRowRect(1).bottom, 300);
  list_->nSelectRow(0);
  const std::vector<uint32_t> shown = LinePixels(list_, 0, Area());
  EXPECT_GT(Count(shown, 0x336633), int32_t(shown.size()) * 9 / 10) << "the tall row fills the list";
  list_->MoveNext();
  EXPECT_EQ(list_->nGetCurrentRow(), 2);
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  list_->MovePrevious();
  EXPECT_EQ(list_->nFirstVisibleRow(), 1);
}

// Pixel scrolling adds the rows' heights: a pixel position falls in the
// row that holds it, the offset stays inside that row, a line moves by
// the row's height and the bottom is aligned on the last row.
TEST_F(RowHeights, PixelScrollingWalksTheRowsHeights) {
  Rows(10);
  Write(3, kHeight, 60);
  ASSERT_TRUE(list_->bIsPixelScrolling());
  const int32_t total = 9 * kRow + 60;
  int32_t maximum = 0, page = 0;
  list_->nGetVerticalScrollRange(&maximum, &page);
  EXPECT_EQ(maximum, total);
  struct Case {
    int32_t pixels, first, offset;
  } cases[] = {{2 * kRow - 1, 1, kRow - 1}, {2 * kRow, 2, 0}, {2 * kRow + 59, 2, 59}, {2 * kRow + 60, 3, 0}};
  for (const Case& c : cases) {
    list_->ScrollToTop();
    list_->SetPixelScrollPosition(c.pixels);
    EXPECT_EQ(list_->nFirstVisibleRow(), c.first) << c.pixels;
    EXPECT_EQ(list_->nTopPixelOffset(), c.offset) << c.pixels;
    EXPECT_EQ(list_->nGetVerticalScrollPos(), c.pixels) << c.pixels;
  }
  list_->ScrollToTop();
  list_->SetPixelScrollPosition(2 * kRow);
  list_->SetTopPixelOffset(100, true);
  EXPECT_EQ(list_->nTopPixelOffset(), 59) << "inside the tall row";
  list_->ResetPixelOffsets();
  list_->LineDown();
  EXPECT_EQ(list_->nFirstVisibleRow(), 3);
  EXPECT_EQ(list_->GetRowRect(3).top, 0);
  list_->LineUp();
  EXPECT_EQ(list_->nFirstVisibleRow(), 2);
  EXPECT_EQ(list_->nRowFromPoint(5, 59), 2);
  EXPECT_EQ(list_->nRowFromPoint(5, 60), 3);

  list_->ScrollToBottom();
  EXPECT_EQ(list_->GetRowRect(9).bottom, Area()) << "the last row ends on the list's bottom";
  EXPECT_EQ(list_->nGetVerticalScrollPos(), total - Area());
}

// The painter lays the rows out at their heights: the tall row's colour
// covers its 40 lines, and the row below starts after them.
TEST_F(RowHeights, ThePainterDrawsEachRowAtItsHeight) {
  Rows(4);
  constexpr uint32_t kTall = 0x336633, kBelow = 0x663366;
  Write(2, kHeight, 40);
  Write(2, 21, kTall);
  Write(3, 21, kBelow);
  const std::vector<uint32_t> tall = LinePixels(list_, kRow + 1, kRow + 39);
  EXPECT_GT(Count(tall, kTall), int32_t(tall.size()) * 8 / 10);
  EXPECT_EQ(Count(tall, kBelow), 0);
  const std::vector<uint32_t> below = LinePixels(list_, kRow + 41, 2 * kRow + 39);
  EXPECT_GT(Count(below, kBelow), int32_t(below.size()) / 2);
  EXPECT_EQ(Count(below, kTall), 0);
}

}  // namespace
