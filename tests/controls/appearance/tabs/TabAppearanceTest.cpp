// The tab's appearance part: every version reads its items and the older
// ones take their defaults, a newer writer's items inside the part's size
// are stepped over, damaged parts are refused, and what is written reads
// back the same.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/tabs/TabAppearance.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/TabDescriptionWriter.h"

namespace {

using testkinds::KindsTest;
using testkinds::TakePendingCode;

class TabAppearanceTest : public KindsTest {
 protected:
  // Reads the bytes; answers the pending error's code and leaves the
  // position read up to in *position.
  uint32_t Read(CTabAppearance& look, const fixture::Bytes& bytes, uint32_t* position = nullptr) {
    // Writing leaves the cursor behind the bytes, so it must go back to 0 before the look reads
    // them.
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    in.bSetPosition(0);
    look.Read(in);
    if (position) *position = in.nPosition();
    // Taking the code clears the way for the next read, so a row of a table does not see the error
    // of the row before; 0 means that none was pending.
    return TakePendingCode();
  }
  // Items that only some versions carry get values unlike their defaults, such as focus flag 0
  // against 1 and spacing 3 against 0. A default found after reading therefore shows that the item
  // was not taken from the record.
  static fixture::TabAppearanceSpec Named(int32_t version) {
    fixture::TabAppearanceSpec spec;
    spec.version = version;
    spec.horizontalMargin = 5;
    spec.topImage = u"top.bmp";
    spec.images[0] = u"bottom.bmp";
    // The spec keeps the top image apart, while the look holds it as ImageNames[0]. So images[i]
    // here is ImageNames[i + 1] there: the bottom image goes from 0 to 1 and this one from 4 to 5.
    spec.images[4] = u"scroll.bmp";
    spec.focusFlag = 0;
    spec.tabSpacing = 3;
    return spec;
  }
};

TEST_F(TabAppearanceTest, EveryVersionReadsItsItemsAndTheOlderOnesTakeTheirDefaults) {
  // The rows stand on both sides of each change: image names from 601, one name for each image
  // from 608, the focus flag from 612 and the spacing from 614. A new version that adds an item
  // needs a row before and a row at the change.
  const struct {
    int32_t version;
    const char16_t *top, *bottom, *lastScrolling;
    int32_t focusFlag, spacing;
  } rows[] = {
      {600, u"", u"", u"", 1, 0},
      {601, u"top.bmp", u"top.bmp", u"top.bmp", 1, 0},
      {607, u"top.bmp", u"top.bmp", u"top.bmp", 1, 0},  // every image takes the top one before 608
      {608, u"top.bmp", u"bottom.bmp", u"scroll.bmp", 1, 0},
      {611, u"top.bmp", u"bottom.bmp", u"scroll.bmp", 1, 0},
      {612, u"top.bmp", u"bottom.bmp", u"scroll.bmp", 0, 0},
      {613, u"top.bmp", u"bottom.bmp", u"scroll.bmp", 0, 0},
      {614, u"top.bmp", u"bottom.bmp", u"scroll.bmp", 0, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    CTabAppearance look;
    EXPECT_EQ(Read(look, fixture::TabAppearanceRecord(Named(row.version))), 0u);
    EXPECT_EQ(look.nHorizontalMargin, 5);
    EXPECT_EQ(look.BodyFrame.nShape, CTabAppearance::kBodyShape);
    EXPECT_EQ(look.ImageNames[0], row.top);
    EXPECT_EQ(look.ImageNames[1], row.bottom);
    EXPECT_EQ(look.ImageNames[5], row.lastScrolling);
    EXPECT_EQ(look.bFocusFlag, row.focusFlag);
    EXPECT_EQ(look.nTabSpacing, row.spacing);
  }
}

TEST_F(TabAppearanceTest, ANewerWritersItemsInsideTheSizeAreSteppedOver) {
  fixture::TabAppearanceSpec spec = Named(614);
  // Six bytes follow the last item of 614. The position can equal the full length only if the
  // reader goes by the part's size, and spacing 3 shows that the item just before the tail was
  // still read in its place.
  spec.tail = {1, 2, 3, 4, 5, 6};
  const fixture::Bytes bytes = fixture::TabAppearanceRecord(spec);
  CTabAppearance look;
  uint32_t position = 0;
  EXPECT_EQ(Read(look, bytes, &position), 0u);
  EXPECT_EQ(position, bytes.size()) << "the stream stands at the end of the part";
  EXPECT_EQ(look.nTabSpacing, 3);
}

TEST_F(TabAppearanceTest, DamagedPartsAreRefusedWithoutFault) {
  const fixture::Bytes whole = fixture::TabAppearanceRecord(Named(614));
  // Both copies lose bytes at the end only, so the rest of the record still describes the whole
  // part. One byte less cuts into the last field, four bytes less remove a whole 32-bit value;
  // both must end in the same overrun error.
  const struct {
    const char* why;
    fixture::Bytes bytes;
  } rows[] = {
      {"one byte short", fixture::Bytes(whole.begin(), whole.end() - 1)},
      {"one field short", fixture::Bytes(whole.begin(), whole.end() - 4)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    CTabAppearance look;
    EXPECT_EQ(Read(look, row.bytes), kErrRecordOverrun);
  }
}

TEST_F(TabAppearanceTest, WhatIsWrittenReadsBackTheSame) {
  CTabAppearance look;
  ASSERT_EQ(Read(look, fixture::TabAppearanceRecord(Named(614))), 0u);
  CBinaryStream out;
  ASSERT_TRUE(look.bWrite(out));
  const fixture::Bytes once(out.pData(), out.pData() + out.nSize());
  CTabAppearance again;
  ASSERT_EQ(Read(again, once), 0u);
  CBinaryStream second;
  ASSERT_TRUE(again.bWrite(second));
  // The second output is compared with the first, not with the fixture's bytes, so the writer need
  // not lay the part out as the fixture does. An item written but not read back would differ here.
  // One lost in the very first read would not, which is why a name is checked as well.
  EXPECT_EQ(fixture::Bytes(second.pData(), second.pData() + second.nSize()), once);
  EXPECT_EQ(again.ImageNames[1], u"bottom.bmp");
}

TEST_F(TabAppearanceTest, TheCaptionStylesShareTheImagePositionAndKeepTheirOwnImageSettings) {
  CTabAppearance look;
  EXPECT_EQ(look.OtherTabStyle.nImagePosition, CTextImageStyle::kImageBelow) << "the caption style's default";
  // The position is changed in one style only, and the other keeps its default until the part is
  // written. Finding the new value in both afterwards shows that this style's position is the one
  // stored.
  look.OtherTabStyle.nImagePosition = CTextImageStyle::kImageRight;
  // The two cell counts differ, 3 and 5, so settings stored once for both styles would be noticed.
  look.OtherTabStyle.ImageSettings.nCells1 = 3;
  look.SelectedTabStyle.ImageSettings.nCells1 = 5;
  CBinaryStream out;
  ASSERT_TRUE(look.bWrite(out));
  CTabAppearance again;
  ASSERT_EQ(Read(again, fixture::Bytes(out.pData(), out.pData() + out.nSize())), 0u);
  EXPECT_EQ(again.OtherTabStyle.nImagePosition, CTextImageStyle::kImageRight);
  EXPECT_EQ(again.SelectedTabStyle.nImagePosition, CTextImageStyle::kImageRight) << "one value read into both";
  EXPECT_EQ(again.OtherTabStyle.ImageSettings.nCells1, 3);
  EXPECT_EQ(again.SelectedTabStyle.ImageSettings.nCells1, 5);
}

}  // namespace
