// Page dots, gray levels and the layer order of page items.
#include <gtest/gtest.h>

#include <cstring>

#include "pcl/kit/PrintContext.h"
#include "pcl/page/PageGeometry.h"
#include "pcl/page/PageItemList.h"
#include "pcl/page/PclPageItem.h"

namespace {

// Checks the arithmetic and ordering that turn page elements into printer dots, without a driver
// or an output port. Colours become ink levels from 0 for white to 100 for black, positions become
// dots counted from the printable area, and items are kept by layer and then write their own part
// of a row. The tests are independent of each other.
TEST(PageGeometry, ColoursBecomeGrayLevels) {
  const struct {
    uint32_t colour, gray;
  } cases[] = {
      {0x000000, 100}, {0xFFFFFF, 0}, {0x0000FF, 45},  // pure red
      {0x808080, 50},  {0x00FF00, 45}, {0xFF0000, 45},
  };
  for (const auto& c : cases) EXPECT_EQ(nGrayLevel(c.colour), c.gray) << std::hex << c.colour;
}

TEST(PageGeometry, PositionsLieInsideThePrintableArea) {
  CPrintContext letter(nullptr, 0, 0, 0, 0, 0, 2, 1);  // a quarter inch margin: 75 dots
  ASSERT_EQ(letter.nOutputRowWidth(), 2400u);
  EXPECT_EQ(nXToDots(letter, 25400), 225);
  EXPECT_EQ(nXToDots(letter, 0), 0) << "left of the printable area";
  // 8.25 inches are 2475 dots, less the 75 of the margin 2400, which is one past the row and so is
  // held at 2399.
  EXPECT_EQ(nXToDots(letter, 8 * 25400 + 6350), 2399) << "the last dot of the row";
  EXPECT_EQ(nXToDots(letter, 1000000), 2399);
  EXPECT_EQ(nYToDots(letter, 1000000), 11811 - 75) << "no limit at the bottom";
  // A length has no margin taken off and is truncated: 1000 micrometres are 11.8 dots.
  EXPECT_EQ(nLengthToDots(1000), 11);
}

TEST(PageItemList, KeepsLayersInOrderAndTheFirstRow) {
  CPageItemList items;
  const struct {
    uint32_t layer;
    int32_t top;
  } added[] = {{kLayerEdge, 50}, {kLayerFill, 40}, {kLayerEdge, 30}, {kLayerFill, 60}, {kLayerText, 70}};
  for (const auto& a : added) ASSERT_TRUE(items.bAdd(new CPclRectItem(nullptr, a.layer, {0, a.top, 1, 99}, 10, 0)));
  // Fills come first, then edges, then text, and items of one layer stay in the order they were
  // added: edge 50 stands before edge 30. The first pending row is still 30, the smallest top in
  // the whole list.
  const int32_t tops[] = {40, 60, 50, 30, 70};
  ASSERT_EQ(items.nCount(), 5u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(items.pAt(i)->Box().top, tops[i]) << i;
  EXPECT_EQ(items.nFirstPendingRow(), 30u);
  EXPECT_FALSE(items.bAdd(nullptr));
  items.Clear();
  EXPECT_EQ(items.nFirstPendingRow(), UINT32_MAX);
}

TEST(PclRectItem, WritesItsColourOnItsRowsOnly) {
  CPclRectItem item(nullptr, kLayerFill, {2, 5, 20, 6}, 4, 0x332211);
  uint8_t colour[12] = {}, black[4] = {};
  // Both flags start opposite to the expected answer, which proves that the call sets each of
  // them.
  bool blackUsed = true, colourUsed = false;
  EXPECT_TRUE(item.bRenderRow(5, black, colour, &blackUsed, &colourUsed));
  EXPECT_FALSE(blackUsed);
  EXPECT_TRUE(colourUsed);
  // Three bytes a dot, lowest colour byte first: dots 2 and 3 fill bytes 6 to 11.
  const uint8_t expected[12] = {0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33};
  EXPECT_EQ(std::memcmp(colour, expected, 12), 0) << "dots 2 and 3, cut at the row width";
  EXPECT_TRUE(item.bRenderRow(7, black, colour, &blackUsed, &colourUsed));
  EXPECT_FALSE(colourUsed) << "below the item";
  // Row 1 lies inside this box, so only its left edge, equal to the row width of 4, keeps it from
  // drawing.
  CPclRectItem beyond(nullptr, kLayerFill, {4, 0, 9, 9}, 4, 0);
  EXPECT_TRUE(beyond.bRenderRow(1, black, colour, &blackUsed, &colourUsed));
  EXPECT_FALSE(colourUsed) << "left at the row width";
}

}  // namespace
