/*
 * Writes text style records from a field description, reads them back with CTextStyle::Read and
 * checks the fields and where the stream stops. The stop position matters because a record read
 * too short or too far would shift whatever follows it in a stream. For two record versions the
 * style is also written out again and compared byte for byte.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/text/TextStyle.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"

namespace {

using fixture::Bytes;
using fixture::TextStyleSpec;

std::unique_ptr<CBinaryStream> StreamOf(const Bytes& bytes) {
  auto stream = std::make_unique<CBinaryStream>();
  stream->WriteBytes(bytes.data(), uint32_t(bytes.size()));
  // Back to the start, so that reading begins at the record's first byte.
  stream->bSetPosition(0);
  return stream;
}

TEST(TextStyleRecord, RecordsOfBothVersionsRoundTripByteExact) {
  TextStyleSpec plain;
  plain.background = 0x00FFEEDD, plain.horizontal = 2, plain.vertical = 1, plain.multiLine = 1;
  plain.font.colour = 0x0000FF, plain.font.face = u"Arial";
  TextStyleSpec effect = plain;
  effect.version = 602, effect.effect = 6, effect.effectColour = 0x111111, effect.effectColour2 = 0x222222;
  TextStyleSpec emptyFace;
  emptyFace.font.face = u"";
  for (const TextStyleSpec& spec : {plain, effect, emptyFace}) {
    const Bytes written = fixture::WriteTextStyleRecord(spec);
    auto in = StreamOf(written);
    CTextStyle style;
    CTextStyle::Read(*in, style);
    EXPECT_EQ(in->nPosition(), written.size());
    EXPECT_EQ(style.nBackColour, spec.background);
    EXPECT_EQ(style.nHorizontalAlignment, spec.horizontal);
    EXPECT_EQ(style.nVerticalAlignment, spec.vertical);
    EXPECT_EQ(style.nFontColour, spec.font.colour);
    EXPECT_EQ(std::u16string(style.font.faceName), spec.font.face);
    CBinaryStream out;
    ASSERT_TRUE(style.bWrite(out));
    // The byte comparison also covers the fields without an expectation of their own, such as the
    // effect and its two colours.
    EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written) << spec.version;
  }
}

TEST(TextStyleRecord, OlderRecordsReadIntoTheSameStyle) {
  TextStyleSpec oldest;
  oldest.version = 0, oldest.horizontal = 1, oldest.font.oldFace = true, oldest.font.face = u"Courier";
  auto in = StreamOf(fixture::WriteTextStyleRecord(oldest));
  CTextStyle style;
  // Both fields get a value before the read to tell apart what it keeps from what it resets:
  // multi-line survives, the effect goes back to 0.
  style.bMultiLine = 1;
  style.nEffect = 3;
  CTextStyle::Read(*in, style);
  EXPECT_EQ(in->nPosition(), in->nSize());
  EXPECT_EQ(style.nHorizontalAlignment, 1u);
  EXPECT_EQ(std::u16string(style.font.faceName), u"Courier");
  EXPECT_EQ(style.bMultiLine, 1u);  // not in the oldest record
  EXPECT_EQ(style.nEffect, 0u);
}

// The last of the 32 places holds the closing zero, so 60 characters become 31. The other 29 are
// still consumed from the stream.
TEST(TextStyleRecord, AFaceNameIsBoundedByItsThirtyTwoCharacters) {
  TextStyleSpec spec;
  spec.font.face = std::u16string(60, u'F');
  auto in = StreamOf(fixture::WriteTextStyleRecord(spec));
  CTextStyle style;
  CTextStyle::Read(*in, style);
  EXPECT_EQ(std::u16string(style.font.faceName), std::u16string(31, u'F'));
  EXPECT_EQ(in->nPosition(), in->nSize());  // the whole record is passed
}

}  // namespace

namespace {

// The vertical value comes first. The second call changes the horizontal alignment to 2 and leaves
// the vertical one at 1.
TEST(TextStyleAlignment, MinusOneKeepsAValue) {
  CTextStyle style;
  style.SetAlignment(1, 1);
  style.SetAlignment(-1, 2);
  EXPECT_EQ(style.nVerticalAlignment, 1u);
  EXPECT_EQ(style.nHorizontalAlignment, 2u);
}

}  // namespace
