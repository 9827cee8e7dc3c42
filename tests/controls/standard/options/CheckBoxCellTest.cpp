/*
 * Checks the check box that a table column draws in its cells: its one-option layout, the place of
 * its 13-pixel square and the pixels it paints. The fixture makes a real check-box column and
 * borrows the cell from it. Painting puts the given value into the cell's single option as well as
 * drawing it, so that option holds the state of the value painted last.
 */
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "tests/controls/standard/options/OptionsFixture.h"

namespace optionstest {
namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

class CheckBoxCell : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    column_ = CTableColumn::pMake(nullptr, u"COCHE", CTableColumn::kCheckCell);
    ASSERT_NE(column_, nullptr);
    cell_ = dynamic_cast<CCheckBoxCell*>(column_->pCell());
    ASSERT_NE(cell_, nullptr) << "a check-box column holds a check-box cell";
  }
  void TearDown() override {
    // Only the column is released; cell_ was obtained from it and must not be used afterwards.
    column_->nReleaseReference();
    OptionsTest::TearDown();
  }
  CTableColumn* column_ = nullptr;
  CCheckBoxCell* cell_ = nullptr;
};

TEST_F(CheckBoxCell, ItHoldsOneOptionInOneColumnOnTwentyPixels) {
  EXPECT_EQ(cell_->nOptionCount(), 1);
  EXPECT_EQ(cell_->columnCount, 1);
  EXPECT_EQ(cell_->nClientWidth, 20);
  EXPECT_EQ(cell_->nClientHeight, 20);
  EXPECT_EQ(cell_->hWnd(), ui::Hwnd(0));
  cell_->Relayout();
  EXPECT_EQ(cell_->pOption(0)->squareRect.left, 3) << "centred: (20 - 13) / 2";
  EXPECT_EQ(cell_->pOption(0)->squareRect.bottom, 16);
}

TEST_F(CheckBoxCell, TheSquareIsPlacedByTheAlignmentsAndWidensTheBox) {
  struct Row {
    int32_t horizontal, vertical;
    ui::Rect square;
  } rows[] = {
      {1, 1, {13, 8, 26, 21}}, {0, 0, {0, 0, 13, 13}}, {-1, -1, {0, 0, 13, 13}}, {2, 2, {27, 17, 40, 30}},
  };
  for (const Row& row : rows) {
    cell_->horizontalAlign = row.horizontal, cell_->verticalAlign = row.vertical;
    // The box starts as one pixel and must grow to include the square: with {0, 0, 13, 13} its
    // left goes from 14 to 0 while its bottom stays 15.
    ui::Rect box{14, 14, 15, 15};
    const ui::Rect square = cell_->PlaceCellBox({0, 0, 40, 30}, &box);
    EXPECT_EQ(square.left, row.square.left) << row.horizontal;
    EXPECT_EQ(square.top, row.square.top) << row.vertical;
    EXPECT_EQ(square.right, row.square.right) << row.horizontal;
    EXPECT_EQ(square.bottom, row.square.bottom) << row.vertical;
    EXPECT_EQ(box.left, std::min(14, row.square.left));
    EXPECT_EQ(box.bottom, std::max(15, row.square.bottom));
  }
}

TEST_F(CheckBoxCell, ItDrawsACheckedOrAnEmptySquareInACell) {
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hdc dc = gdi::CreateMemoryDc(screen);
  const gdi::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, 40, 30);
  const gdi::Hgdi previous = gdi::SelectObject(dc, bitmap);
  auto inkInside = [&](const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    const gdi::Hgdi white = gdi::CreateSolidBrush(0xFFFFFF);
    // The white fill removes the mark left by the previous call, which would otherwise be counted
    // again.
    gdi::FillRect(dc, {0, 0, 40, 30}, white);
    gdi::DeleteObject(white);
    cell_->PaintCellBox(dc, {0, 0, 40, 30}, &value);
    int32_t ink = 0;
    // The scan covers x 15 to 23 and y 10 to 18, two pixels inside the square that runs from (13,
    // 8) to (26, 21), so the black frame is not counted as a mark.
    for (int32_t y = 10; y < 19; ++y)
      for (int32_t x = 15; x < 24; ++x) ink += gdi::GetPixel(dc, x, y) == 0x000000;
    return ink;
  };
  EXPECT_GT(inkInside(u"1"), 3);
  EXPECT_EQ(cell_->pOption(0)->checkValue, COption::kChecked);
  EXPECT_GT(inkInside(u"Oui"), 3);
  EXPECT_EQ(inkInside(u"0"), 0);
  EXPECT_EQ(inkInside(u"-1"), 0) << "no third state in a cell, and no error";
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(gdi::GetPixel(dc, 13, 14), 0x000000u) << "the square's frame";
  // A bitmap cannot be deleted while it is selected into a device context, so the previous one
  // goes back first.
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(dc);
  ui::ReleaseDc(0, screen);
}

}  // namespace
}  // namespace optionstest
