/*
 * Checks the rules of colours and frame styles as plain values, without a display. Tables run
 * through the shade steps, the widths and insets of each shape, and the change of shape by state.
 * The rest covers transparency, shape regions and copying. SetShape does more than store a number:
 * it adjusts the width and provides the image frame for shape 24, so tests that touch pImageFrame
 * call it first.
 */
#include <gtest/gtest.h>

#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"

namespace {

TEST(Shades, DarkerAndLighterLadders) {
  // Symbolic colours move along a ladder that ends in white above and black below, while
  // 0xFF000000 stays as it is. RGB colours move by 0x40 per channel within 0 to 0xFF: 0x41C0BF
  // darkens to 0x01807F and lightens to 0x81FFFF, where 0xC0 + 0x40 is capped.
  struct Row {
    uint32_t colour, darker, lighter;
  } rows[] = {{0xF1800000, 0xF1000000, 0xFFFFFF}, {0xF1000000, 0xF2000000, 0xF1800000},
              {0xF2000000, 0xF3000000, 0xF1000000}, {0xF3000000, 0xF3800000, 0xF2000000},
              {0xF3800000, 0x000000, 0xF3000000},   {0xFF000000, 0xFF000000, 0xFF000000},
              {0x404040, 0x000000, 0x808080},       {0x41C0BF, 0x01807F, 0x81FFFF}};
  for (const Row& row : rows) {
    EXPECT_EQ(nDarkerShade(row.colour), row.darker) << std::hex << row.colour;
    EXPECT_EQ(nLighterShade(row.colour), row.lighter) << std::hex << row.colour;
  }
  EXPECT_EQ(nColourToRgb(0xFF000000), kNothingToPaint);
  EXPECT_EQ(nColourToRgb(0xFBADC0DE), kNothingToPaint);
  EXPECT_EQ(nColourToRgb(0x123456), 0x123456u);
}

TEST(FrameStyle, SetColourDerivesTheSecondColour) {
  // An RGB colour loses 0x80 per channel, so 0xFF becomes 0x7F and 0xC0 becomes 0x40. A ladder
  // colour goes one step down, and 0xFBADC0DE is kept.
  struct Row {
    uint32_t colour, second;
  } rows[] = {{0x808080, 0x000000}, {0xF1000000, 0xF2000000}, {0xFBADC0DE, 0xFBADC0DE}, {0xC0FFC0, 0x407F40}};
  for (const Row& row : rows) {
    CFrameStyle frame;
    frame.SetColour(row.colour);
    EXPECT_EQ(frame.nFrameColour, row.colour);
    EXPECT_EQ(frame.nSecondColour, row.second) << std::hex << row.colour;
  }
}

TEST(FrameStyle, ShapesSetTheirWidthAndInsets) {
  // Shape 2 keeps its width but raises 0 to 1, and its inset equals that width. Shapes 5 and 9
  // force the width to 1 yet inset by 2 and 4. Shape 15 gives up just the bottom row, 13 and 19
  // the right column and bottom row, and the unknown 77 changes nothing.
  struct Row {
    int32_t shape, widthBefore, widthAfter;
    platform::ui::Rect inner;  // of 0, 0, 20, 10
  } rows[] = {{2, 3, 3, {3, 3, 17, 7}},  {2, 0, 1, {1, 1, 19, 9}},   {5, 3, 1, {2, 2, 18, 8}},
              {9, 3, 1, {4, 4, 16, 6}},  {15, 3, 1, {0, 0, 20, 9}},  {13, 3, 1, {0, 0, 19, 9}},
              {19, 3, 3, {0, 0, 19, 9}}, {1, 3, 3, {0, 0, 20, 10}},  {24, 3, 1, {1, 1, 19, 9}},
              {28, 3, 1, {1, 1, 19, 9}}, {0, 3, 3, {0, 0, 20, 10}},  {77, 3, 3, {0, 0, 20, 10}}};
  for (const Row& row : rows) {
    CFrameStyle frame;
    // The width must be set before SetShape, because SetShape is what corrects it.
    frame.nWidth = row.widthBefore;
    frame.SetShape(row.shape);
    EXPECT_EQ(frame.nWidth, row.widthAfter) << row.shape;
    platform::ui::Rect inner;
    frame.GetInnerRect({0, 0, 20, 10}, &inner);
    EXPECT_EQ(inner.left, row.inner.left) << row.shape;
    EXPECT_EQ(inner.top, row.inner.top) << row.shape;
    EXPECT_EQ(inner.right, row.inner.right) << row.shape;
    EXPECT_EQ(inner.bottom, row.inner.bottom) << row.shape;
  }
  CFrameStyle image;
  image.SetShape(24);
  ASSERT_NE(image.pImageFrame, nullptr);
  EXPECT_EQ(image.pImageFrame->nLeft, 4);
  EXPECT_EQ(image.pImageFrame->nBottom, 4);
}

TEST(FrameStyle, StatesMapTheShapeAndSelectTheStateImage) {
  struct Row {
    int32_t shape, state, shapeAfter;
  } rows[] = {{6, 1, 5}, {14, 1, 5}, {3, 1, 4}, {17, 1, 21}, {17, 4, 22}, {6, 4, 6}, {3, 0, 3}};
  for (const Row& row : rows) {
    CFrameStyle frame(row.shape);
    frame.SetShapeForState(row.state);
    EXPECT_EQ(frame.nShape, row.shapeAfter) << row.shape << " " << row.state;
  }
  CFrameStyle image(24);
  // Without an image frame there is no column to select, so the call reports false.
  EXPECT_FALSE(image.bSetImageState(1));
  image.SetShape(24);
  image.nStateCount = 3;
  // A state is used as a column as long as it is below nStateCount: with 3 states, 2 is taken and
  // 3 falls back to column 0.
  image.SetShapeForState(2);
  EXPECT_EQ(image.pImageFrame->nCurrentColumn, 2);
  image.SetShapeForState(3);  // not below the count
  EXPECT_EQ(image.pImageFrame->nCurrentColumn, 0);
  // A stored count of 0 never becomes a divisor of the image.
  image.nStateCount = 0;
  image.SetShapeForState(1);
  EXPECT_EQ(image.pImageFrame->nStateColumns, 1);
}

TEST(FrameStyle, TransparencyThreeDAndRegions) {
  CFrameStyle frame(2);
  EXPECT_TRUE(frame.bIsTransparent());
  frame.nBackground = 0x00FFFFFF;
  EXPECT_FALSE(frame.bIsTransparent());
  // The background is still white here, so the shape alone makes the frame count as transparent.
  frame.SetShape(23);
  EXPECT_TRUE(frame.bIsTransparent());
  for (int32_t shape : {5, 6, 9, 10}) EXPECT_TRUE(CFrameStyle(shape).bIs3DShape());
  for (int32_t shape : {2, 7, 14}) EXPECT_FALSE(CFrameStyle(shape).bIs3DShape());
  CFrameStyle rounded(23);
  // Shape 23 needs both the flag and large enough corners: 5 by 5 without the flag is not enough,
  // nor is 4 by 4 with it. Shape 30 needs neither.
  rounded.nCornerWidth = rounded.nCornerHeight = 5;
  EXPECT_FALSE(rounded.bNeedsShapeRegion());
  rounded.bRegionFlag = 1;
  EXPECT_TRUE(rounded.bNeedsShapeRegion());
  rounded.nCornerHeight = 4, rounded.nCornerWidth = 4;
  EXPECT_FALSE(rounded.bNeedsShapeRegion());
  EXPECT_TRUE(CFrameStyle(30).bNeedsShapeRegion());
  CFrameStyle image;
  image.SetShape(24);
  ASSERT_NE(image.pImageFrame, nullptr);
  EXPECT_FALSE(image.bIsTransparent()) << "an image frame in its own second mode 1 is opaque";
  image.pImageFrame->Settings.nSecondMode = 2;
  EXPECT_TRUE(image.bIsTransparent()) << "any other second mode lets the parent show through";
}

TEST(FrameStyle, CopyTakesTheImageFrameAsAFreshCopy) {
  CFrameStyle source(24);
  source.SetShape(24);
  source.pszImageName = u"skin";
  // The negative last size is expected to arrive as 0 in the copy's nBottom.
  source.pImageFrame->SetSliceSizes(7, 8, 9, -1);
  source.bImageMissing = 1;
  CFrameStyle copy;
  copy.CopyFrom(source);
  ASSERT_NE(copy.pImageFrame, nullptr);
  // Each frame must have its own image frame, or a change to one would show in the other. The
  // missing-image mark is not carried over.
  EXPECT_NE(copy.pImageFrame, source.pImageFrame);
  EXPECT_EQ(copy.pImageFrame->nLeft, 7);
  EXPECT_EQ(copy.pImageFrame->nBottom, 0);
  EXPECT_EQ(copy.pszImageName, u"skin");
  EXPECT_EQ(copy.bImageMissing, 0u);
  // Copying onto itself must keep the image frame. Dropping the old one before reading the source
  // would lose it.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.pImageFrame->nLeft, 7);
}

}  // namespace
