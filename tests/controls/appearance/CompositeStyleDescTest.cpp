// The repeater's composite description: its record with both parts, the
// older record without them, and the kind of its list part.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/controls/appearance/DescriptionBytes.h"
#include "controls/appearance/descriptions/CompositeStyleDesc.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"

namespace {

using fixture::Bytes;
using descbytes::ReadInto;
using descbytes::Written;

// The values differ from part to part, so a field read into the wrong part shows up in the round
// trip.
fixture::CompositeStyleDescSpec Given() {
  fixture::CompositeStyleDescSpec spec;
  spec.own.base.name = u"REP";
  spec.first.base.name = u"ONE";
  spec.first.colour = 0x00111111;
  spec.second.base.name = u"TWO";
  spec.second.margin = 4;
  spec.word = 0x21;
  spec.frame = fixture::FrameOfShape(6, 0x00222222);
  spec.colour = 0x00333333;
  return spec;
}

// The position proves that the whole record was read, and the named fields prove where the values
// went. Writing the description again must give the same bytes.
TEST(CompositeStyleDesc, TheRepeatersRecordRoundTripsByteExact) {
  const Bytes written = fixture::WriteCompositeStyleDescRecord(Given());
  CCompositeStyleDesc desc;
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.pszName, u"REP");
  EXPECT_EQ(desc.First.pszName, u"ONE");
  EXPECT_EQ(desc.First.nColour, 0x00111111u);
  // The second part is held by pointer, so it is checked before the lines below reach through it.
  ASSERT_NE(desc.pSecond, nullptr);
  EXPECT_EQ(desc.pSecond->pszName, u"TWO");
  EXPECT_EQ(desc.pSecond->nGetMargin(), 4);
  EXPECT_EQ(desc.nPartsWord, 0x21u);
  EXPECT_EQ(desc.ExtraFrame.nBackground, 0x00222222u);
  EXPECT_EQ(desc.nExtraColour, 0x00333333u);
  EXPECT_EQ(Written(desc), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// The extra colour is the last field of the record. Cutting one of its bytes or all four gives 0,
// neither a partial value nor the default 0xF4000000, and no error is left pending.
TEST(CompositeStyleDesc, VersionTable) {
  struct Row {
    const char* what;
    bool parts;
    size_t cut;
    const char16_t* firstName;
    uint32_t colour, error;
  } rows[] = {{"with the parts", true, 0, u"ONE", 0x00333333, 0},
              {"without 6001: the parts stay as they were", false, 0, u"", 0xF4000000, 0},
              {"one byte short: the colour is cut", true, 1, u"ONE", 0, 0},
              {"one field short: the colour is missing", true, 4, u"ONE", 0, 0}};
  for (const Row& row : rows) {
    // The specification is built anew for each row, as the row decides whether its parts are
    // written.
    fixture::CompositeStyleDescSpec spec = Given();
    spec.parts = row.parts;
    Bytes bytes = fixture::WriteCompositeStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CCompositeStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.First.pszName, row.firstName) << row.what;
    EXPECT_EQ(desc.nExtraColour, row.colour) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // The position is compared for uncut records alone.
    if (!row.cut) {
      EXPECT_EQ(cursor, bytes.size()) << row.what;
    }
  }
}

// Kind 1 makes the list part a CTripleFrameStyleDesc and kind 0 makes it a plain one again. An
// object cannot change its type, so the part is replaced by another object; that is why pSecond is
// read afresh after each change.
TEST(CompositeStyleDesc, ItsPartsStartWithTheirShapesAndTheListPartChangesKind) {
  CCompositeStyleDesc desc;
  EXPECT_EQ(desc.Frame.nShape, 1);
  EXPECT_EQ(desc.ContentFrame.nFrameColour, 0xF2000000u);
  EXPECT_EQ(desc.First.Frame.bCaption, 0u);
  EXPECT_EQ(desc.First.ContentFrame.nShape, 1);
  EXPECT_EQ(desc.ExtraFrame.nShape, 14);
  ASSERT_NE(desc.pSecond, nullptr);
  EXPECT_EQ(desc.pSecond->Frame.nShape, 2);
  EXPECT_EQ(dynamic_cast<CTripleFrameStyleDesc*>(desc.pSecond.get()), nullptr);
  ASSERT_TRUE(desc.SetSubDescriptionKind(1));
  EXPECT_NE(dynamic_cast<CTripleFrameStyleDesc*>(desc.pSecond.get()), nullptr);
  // Shape 2 was there before the change, so the new object must have taken over the settings of
  // the old one.
  EXPECT_EQ(desc.pSecond->Frame.nShape, 2) << "the same settings";
  EXPECT_EQ(desc.pSecond->PairFrame.nShape, 1);
  ASSERT_TRUE(desc.SetSubDescriptionKind(0));
  EXPECT_EQ(dynamic_cast<CTripleFrameStyleDesc*>(desc.pSecond.get()), nullptr);
}

// The number is passed down the tree: from the description to both parts, and from the list part
// on to its inset.
TEST(CompositeStyleDesc, ItsNumberReachesBothPartsAndTheListPartsInset) {
  CCompositeStyleDesc desc;
  desc.SetNumber(6);
  EXPECT_EQ(desc.nNumber, 6);
  EXPECT_EQ(desc.First.nNumber, 6);
  EXPECT_EQ(desc.pSecond->nNumber, 6);
  EXPECT_EQ(desc.pSecond->Inset.nNumber, 6);
}

// The edit field's description keeps its caption clear of the content
// frame's border and gives that frame the captioned frame's content.
TEST(FontFrameStyleDesc, ARectangleLaysTheContentFrameOutInsideTheCaptionedFrame) {
  CFontFrameStyleDesc desc;
  // The width is set before the rectangle because the caption gap is worked out from the content
  // frame's border when SetRect runs.
  desc.ContentFrame.nWidth = 3;
  desc.SetRect({0, 0, 120, 30});
  // The gap is one pixel more than the border, so the caption does not touch it.
  EXPECT_EQ(desc.Frame.nCaptionGap, desc.ContentFrame.nBorderWidth() + 1);
  platform::ui::Rect content{}, frame{};
  desc.Frame.GetOwnInnerRect(&content);
  desc.ContentFrame.GetRect(&frame);
  EXPECT_EQ(frame.left, content.left);
  EXPECT_EQ(frame.top, content.top);
  EXPECT_EQ(frame.right, content.right);
  EXPECT_EQ(frame.bottom, content.bottom);
  // Two empty rectangles would also be equal, so the width is checked as well.
  EXPECT_GT(frame.right, frame.left);
}

}  // namespace
