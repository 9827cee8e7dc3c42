/*
 * Feeds frame style records through CFrameStyle::Read and checks the resulting fields, the stream
 * position and the pending error code. Records come from the fixture writer, or from Words where
 * the layout itself is under test, and StreamOf turns them into a rewound stream. Errors are not
 * returned by Read: they wait in a code outside the frame until TakePendingCode fetches and clears
 * it, so each case must collect its own. The position matters as much as the values, since
 * whatever follows a record is read from where Read stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using fixture::Bytes;
using fixture::FrameStyleSpec;

// Writing leaves the position behind the last byte, so the stream is rewound before a reader gets
// it.
std::unique_ptr<CBinaryStream> StreamOf(const Bytes& bytes) {
  auto stream = std::make_unique<CBinaryStream>();
  stream->WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream->bSetPosition(0);
  return stream;
}

// Copies the whole buffer from its start, whatever the current position is.
Bytes BytesOf(CBinaryStream& stream) { return Bytes(stream.pData(), stream.pData() + stream.nSize()); }

// Builds a record from 32-bit words, four bytes each, so five words put the end at position 20.
Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t word : words) fixture::AppendU32(out, word);
  return out;
}

class FrameStyleRecord : public ::testing::Test {
 protected:
  // The pending code outlives a single test. Taking it before and after keeps an old error from
  // being blamed on this test or the next one.
  void SetUp() override { testkinds::TakePendingCode(); }
  void TearDown() override { testkinds::TakePendingCode(); }
};

TEST_F(FrameStyleRecord, EveryRecordItWritesReadsBackAndWritesTheSameBytes) {
  FrameStyleSpec ring;
  ring.shape = 3, ring.background = 0x00112233, ring.frameColour = 0x00808080, ring.secondColour = 0, ring.width = 3;
  FrameStyleSpec rounded;
  rounded.shape = 27, rounded.width = 2, rounded.cornerWidth = 9, rounded.cornerHeight = 7;
  FrameStyleSpec image;
  image.shape = 24, image.imageName = "skin.png", image.stateCount = 3;
  // Values that differ from the defaults make sure that the slices, parts and tiling are really
  // stored and restored, not just recreated.
  image.imageFrame.left = 5, image.imageFrame.parts[4] = 0, image.imageFrame.tiling[2] = 0;
  FrameStyleSpec emptyName;
  emptyName.shape = 24;
  FrameStyleSpec region;
  region.shape = 30;
  for (const FrameStyleSpec& spec : {ring, rounded, image, emptyName, region}) {
    const Bytes written = fixture::WriteFrameStyleRecord(spec);
    auto in = StreamOf(written);
    CFrameStyle frame;
    frame.Read(*in);
    // Reaching the exact end shows that no byte of the record was left over. The comparison after
    // writing then shows that none was lost or changed.
    EXPECT_EQ(in->nPosition(), written.size()) << spec.shape;
    CBinaryStream out;
    ASSERT_TRUE(frame.bWrite(out));
    EXPECT_EQ(BytesOf(out), written) << spec.shape;
  }
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// The first word is either a shape, in the old form without a version, or a version number. Up to
// 16 it is a shape, 17 and 599 give 10014, 600 to 701 are read, and from 702 on the error is
// 10084. A rejected record stops at position 4, right behind that word. The word must be compared
// as unsigned, or 0xFFFFFFFF would pass for a small shape.
TEST_F(FrameStyleRecord, VersionTable) {
  struct Row {
    const char* what;
    Bytes bytes;
    int32_t shapeRead;  // -1: the frame keeps its values
    uint32_t error;
    uint32_t cursorAfter;
  };
  FrameStyleSpec v601;
  v601.version = 601, v601.shape = 2;
  FrameStyleSpec v602;
  v602.version = 602, v602.shape = 4;
  FrameStyleSpec v701;
  v701.version = 701, v701.shape = 6;
  const Row rows[] = {
      {"unversioned: the word is the shape", Words({5, 0xFF000000, 1, 2, 1}), 5, 0, 20},
      {"unversioned: the last shape of that form", Words({16, 0, 1, 2, 1}), 16, 0, 20},
      {"17 is too old", Words({17, 2, 0, 0, 0, 1}), -1, 10014, 4},
      {"599 is too old", Words({599, 2, 0, 0, 0, 1}), -1, 10014, 4},
      {"600 without extension", Words({600, 2, 0, 1, 2, 1}), 2, 0, 24},
      {"601 without extension", fixture::WriteFrameStyleRecord(v601), 2, 0, 24},
      {"602 with an extension word only", fixture::WriteFrameStyleRecord(v602), 4, 0, 28},
      {"701 is the newest", fixture::WriteFrameStyleRecord(v701), 6, 0, 32},
      {"702 is too new", Words({702, 2, 0, 0, 0, 1, 8, 0}), -1, 10084, 4},
      {"a word with the top bit set is too new", Words({0xFFFFFFFF, 2}), -1, 10084, 4},
      {"0x80000000 is too new", Words({0x80000000, 2}), -1, 10084, 4},
  };
  for (const Row& row : rows) {
    auto in = StreamOf(row.bytes);
    // Shape 11 occurs in none of the records, so finding it afterwards proves that a rejected
    // record left the frame alone.
    CFrameStyle frame(11);
    frame.Read(*in);
    EXPECT_EQ(frame.nShape, row.shapeRead < 0 ? 11 : row.shapeRead) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    EXPECT_EQ(in->nPosition(), row.cursorAfter) << row.what;
  }
}

TEST_F(FrameStyleRecord, OlderRecordsAreAdjustedAsTheyAreRead) {
  struct Row {
    const char* what;
    uint32_t version;
    int32_t shape, width;
    // The record's version decides on the change: shape 23 with width 5 is read as width 1 at 607,
    // while shape 27 keeps its 5 at 608. Shape 19 becomes 2 and its width of 3 stays.
    int32_t shapeAfter, widthAfter;
  } rows[] = {{"a stored state variant is a plain ring", 609, 19, 3, 2, 3},
              {"shape 24 before images were stored", 602, 24, 2, 1, 2},
              {"rounded before 608 is one pixel wide", 607, 23, 5, 23, 1},
              {"rounded 27 before 608 too", 605, 27, 5, 27, 1},
              {"rounded from 608 keeps its width", 608, 27, 5, 27, 5}};
  for (const Row& row : rows) {
    FrameStyleSpec spec;
    spec.version = row.version, spec.shape = row.shape, spec.width = row.width;
    auto in = StreamOf(fixture::WriteFrameStyleRecord(spec));
    CFrameStyle frame;
    frame.Read(*in);
    EXPECT_EQ(frame.nShape, row.shapeAfter) << row.what;
    EXPECT_EQ(frame.nWidth, row.widthAfter) << row.what;
  }
  FrameStyleSpec image;
  // At version 604 the image is part of the record, unlike the 602 row above that falls back to
  // shape 1. The state count must also reach the image frame as its number of columns.
  image.shape = 24, image.version = 604, image.stateCount = 5, image.imageName = "a";
  auto in = StreamOf(fixture::WriteFrameStyleRecord(image));
  CFrameStyle frame;
  frame.Read(*in);
  ASSERT_NE(frame.pImageFrame, nullptr);
  EXPECT_EQ(frame.pImageFrame->nStateColumns, 5);
  EXPECT_EQ(frame.pszImageName, u"a");
}

TEST_F(FrameStyleRecord, UnknownTailsAndSubRecordsAreSkipped) {
  FrameStyleSpec spec;
  // The lengths 5, 6 and 9 are not multiples of four, so skipping by whole words would miss the
  // end of the record.
  spec.shape = 2, spec.version = 650, spec.subRecord = Bytes{1, 2, 3, 4, 5}, spec.unknownTail = Bytes(6, 0xEE);
  FrameStyleSpec region;
  region.shape = 30, region.payload = Bytes(9, 0x55);
  for (const FrameStyleSpec& s : {spec, region}) {
    Bytes bytes = fixture::WriteFrameStyleRecord(s);
    const size_t end = bytes.size();
    fixture::AppendU32(bytes, 0xABCD);  // what follows the record
    auto in = StreamOf(bytes);
    CFrameStyle frame;
    frame.Read(*in);
    EXPECT_EQ(in->nPosition(), end) << s.shape;
    // Reading the marker word shows that the next reader finds its data intact.
    EXPECT_EQ(in->ReadInt32(), 0xABCDu);
  }
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

TEST_F(FrameStyleRecord, DamagedRecordsRaiseTheOverrunWithoutGrowingTheBuffer) {
  FrameStyleSpec spec;
  spec.shape = 24, spec.imageName = "skin";
  const Bytes whole = fixture::WriteFrameStyleRecord(spec);
  struct Row {
    const char* what;
    Bytes bytes;
    uint32_t error;
  };
  FrameStyleSpec huge = spec;
  // The length claims far more than the stream holds. Read must report 10011 and must not move the
  // position there.
  huge.extensionLength = 0x7FFFFFF0;
  FrameStyleSpec small = spec;
  small.extensionLength = 8;  // shorter than what the version stores
  FrameStyleSpec payload;
  payload.shape = 30;
  Bytes bigPayload = fixture::WriteFrameStyleRecord(payload);
  const Row rows[] = {{"one byte short", Bytes(whole.begin(), whole.end() - 1), 10011},
                      {"one field short", Bytes(whole.begin(), whole.end() - 4), 10011},
                      {"an extension far beyond the bytes", fixture::WriteFrameStyleRecord(huge), 10011},
                      {"an extension shorter than its content", fixture::WriteFrameStyleRecord(small), 10011}};
  for (const Row& row : rows) {
    auto in = StreamOf(row.bytes);
    CFrameStyle frame;
    frame.Read(*in);
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // A read past the end must neither move the position beyond the data nor make the stream
    // larger.
    EXPECT_LE(in->nPosition(), in->nSize()) << row.what;
    EXPECT_EQ(in->nSize(), row.bytes.size()) << row.what;
  }
  // A payload length read from the file is never skipped beyond the bytes present.
  const size_t payloadWord = bigPayload.size() - 4;
  // With an empty payload the record ends in its length word. Filling these four bytes with 0xFF
  // claims 0xFFFFFFFF bytes of payload where none follow.
  for (int i = 0; i < 4; ++i) bigPayload[payloadWord + i] = 0xFF;
  auto in = StreamOf(bigPayload);
  CFrameStyle frame;
  frame.Read(*in);
  EXPECT_EQ(testkinds::TakePendingCode(), 10011u);
  EXPECT_EQ(in->nSize(), bigPayload.size());
}

TEST_F(FrameStyleRecord, ASecondErrorKeepsTheFirst) {
  auto in = StreamOf(Words({702, 17}));
  CFrameStyle frame;
  frame.Read(*in);  // 10084
  // Position 4 makes the second word, 17, the start of a record. Alone it would raise 10014, but
  // the pending 10084 has to survive. The second take returns 0 because the first one cleared the
  // code.
  in->bSetPosition(4);
  frame.Read(*in);  // 10014 would follow
  EXPECT_EQ(testkinds::TakePendingCode(), 10084u);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

}  // namespace
