/*
 * Checks that a captioned frame reads its stored record at several versions, writes it back
 * unchanged and copies itself completely. The records are built by the fixture writer from a
 * specification, and ReadInto feeds them to a frame through a stream. The returned stream position
 * is compared with the record's size, which shows that the read took the whole record and stopped
 * there. The copy test compares the records written by the source and the copy, then their image
 * frames and styles.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/captions/CaptionedFrame.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using fixture::Bytes;
using fixture::CaptionedFrameSpec;

uint32_t ReadInto(CCaptionedFrame& frame, const Bytes& bytes) {
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  // The stream was just filled through the same position that reading uses, so it has to go back
  // to the start.
  in.bSetPosition(0);
  frame.Read(in);
  return in.nPosition();
}

TEST(CaptionedFrameRecord, TheCurrentRecordRoundTripsByteExact) {
  CaptionedFrameSpec spec;
  spec.frame.shape = 8, spec.caption = 1, spec.position = 2, spec.captionWidth = 40, spec.lineHeight = 13;
  // The last of the four margins is the bottom one, which is read back as 7 below.
  spec.margins[0] = 3, spec.margins[3] = 7;
  spec.captionStyle.horizontal = 1, spec.captionStyle.font.face = u"Tahoma";
  const Bytes written = fixture::WriteCaptionedFrameRecord(spec);
  CCaptionedFrame frame;
  EXPECT_EQ(ReadInto(frame, written), written.size());
  EXPECT_EQ(frame.nShape, 8);
  EXPECT_EQ(frame.nCaptionPosition, 2);
  EXPECT_EQ(frame.nMarginBottom, 7);
  CBinaryStream out;
  ASSERT_TRUE(frame.bWrite(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
}

// Later versions append fields, so an older record must leave the missing ones at their defaults:
// width 0 and line height -1.
TEST(CaptionedFrameRecord, VersionTable) {
  struct Row {
    const char* what;
    uint32_t version;
    int32_t widthAfter, lineHeightAfter;
    size_t extra;  // extension bytes of a later writer
  } rows[] = {{"no word: version 601", 0, 0, -1, 0},
              {"602: the caption width", 602, 40, -1, 0},
              {"603: the line height", 603, 40, 13, 0},
              {"604: an empty extension", 604, 40, 13, 0},
              {"604 with a longer extension is skipped", 604, 40, 13, 8}};
  for (const Row& row : rows) {
    CaptionedFrameSpec spec;
    // The specification holds 40 and 13 in all rows. A default in the result therefore means that
    // this version's record does not carry the field.
    spec.version = row.version, spec.captionWidth = 40, spec.lineHeight = 13, spec.position = -5;
    // A reader that ignored the extension's length would stop 8 bytes early in the last row, and
    // the position check would fail.
    spec.extension = Bytes(row.extra, 0xEE);
    const Bytes bytes = fixture::WriteCaptionedFrameRecord(spec);
    CCaptionedFrame frame;
    EXPECT_EQ(ReadInto(frame, bytes), bytes.size()) << row.what;
    EXPECT_EQ(frame.nCaptionWidth, row.widthAfter) << row.what;
    EXPECT_EQ(frame.nCaptionLineHeight, row.lineHeightAfter) << row.what;
    EXPECT_EQ(frame.nCaptionPosition, 0) << row.what;  // a negative position reads as 0
    EXPECT_EQ(testkinds::TakePendingCode(), 0u) << row.what;
  }
  CaptionedFrameSpec spec;
  Bytes cut = fixture::WriteCaptionedFrameRecord(spec);
  // A record cut by four bytes gives the same line height, -1, as one from before that field
  // existed.
  cut.resize(cut.size() - 4);
  CCaptionedFrame frame;
  ReadInto(frame, cut);
  EXPECT_EQ(frame.nCaptionLineHeight, -1);
}

}  // namespace

namespace {

TEST(CaptionedFrame, ACopyWritesTheSameRecordAndOwnsItsImageFrame) {
  CCaptionedFrame source;
  // The image shape gives the source an image frame, which the checks on pImageFrame below depend
  // on.
  source.SetShape(CFrameStyle::kImage);
  source.pszImageName = u"skin";
  source.nCaptionPosition = CCaptionedFrame::kOnBorder, source.nCaptionWidth = 12;
  source.nMarginLeft = 1, source.nMarginTop = 2, source.nMarginRight = 3, source.nMarginBottom = 4;
  source.nCaptionLineHeight = 15;
  source.CaptionStyle.nFontColour = 0x123456, source.CaptionStyle.nEffect = 3;
  source.CaptionStyle.SetAlignment(2, 1);
  source.SetOuterRect({0, 0, 100, 50});
  CCaptionedFrame copy;
  copy.CopyFrom(source);
  CBinaryStream a, b;
  ASSERT_TRUE(source.bWrite(a));
  ASSERT_TRUE(copy.bWrite(b));
  // The sizes must agree first, since the comparison reads the source's length from both buffers.
  ASSERT_EQ(a.nSize(), b.nSize());
  EXPECT_EQ(std::memcmp(a.pData(), b.pData(), a.nSize()), 0);
  ASSERT_NE(copy.pImageFrame, nullptr);
  EXPECT_NE(copy.pImageFrame, source.pImageFrame);
  platform::ui::Rect outer{};
  copy.GetOuterRect(&outer);
  EXPECT_EQ(outer.right, 100);
  copy.CaptionStyle.nFontColour = 0;
  EXPECT_EQ(source.CaptionStyle.nFontColour, 0x123456u);  // the styles are apart
  // Copying a frame onto itself must not clear or release anything that it is still to read.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.nCaptionWidth, 12);
}

}  // namespace
