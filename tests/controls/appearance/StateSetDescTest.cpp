/*
 * Checks a state-set style description against its binary record in both directions. Specs from
 * Sample become bytes through the fixture writer, ReadInto loads them, and the tests compare
 * fields, cursor and, for the current record, the bytes bWrite produces. Load errors arrive
 * through a pending code, which the reading tests take and compare.
 */
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/StateSetStyleDesc.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using fixture::Bytes;
using fixture::StateSetDescSpec;

// Goes back to position 0 so that Read starts at the version word, and returns where Read stopped;
// callers compare that with the record's size to find bytes left unread.
uint32_t ReadInto(CStateSetStyleDesc& desc, const Bytes& bytes) {
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  desc.Read(in);
  return in.nPosition();
}

StateSetDescSpec Sample() {
  StateSetDescSpec spec;
  // Gives the shapes 6, 5, 4, 6, 5, 4, 6, so neighbouring states differ.
  for (int i = 0; i < 7; ++i) spec.frames[i].shape = 6 - (i % 3), spec.texts[i].horizontal = 1;
  spec.name = u"BTN";
  spec.firstWords[3] = 5, spec.secondWords[6] = 9;
  spec.margin = 2;
  return spec;
}

TEST(StateSetDescRecord, TheCurrentRecordRoundTripsByteExact) {
  StateSetDescSpec plain = Sample();
  StateSetDescSpec framed = Sample();
  framed.imageMode = 3, framed.imageFrame.left = 12;
  StateSetDescSpec gradients = Sample();
  gradients.gradients = 1, gradients.gradientWord = 3;
  for (const StateSetDescSpec& spec : {plain, framed, gradients}) {
    const Bytes written = fixture::WriteStateSetDescRecord(spec);
    CStateSetStyleDesc desc;
    EXPECT_EQ(ReadInto(desc, written), written.size());
    EXPECT_EQ(desc.pszName, u"BTN");
    EXPECT_EQ(desc.nFirstWords[3], 5);
    EXPECT_EQ(desc.States.Texts[6].nMargin, 2);
    CBinaryStream out;
    ASSERT_TRUE(desc.bWrite(out));
    EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written) << spec.imageMode << spec.gradients;
  }
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

TEST(StateSetDescRecord, VersionTable) {
  struct Row {
    const char* what;
    uint32_t version;
    uint32_t flags, imageModeWord, gradients;
    int32_t imageMode;
    int32_t firstWordOfState5;
    uint32_t bGradients;
    uint32_t error;
  } rows[] = {
      {"255: no tag, no colour, no flags, no tail", 255, 2, 0, 0, 0, 0, 0, 0},
      {"259: state 0's pair for every state", 259, 1, 0, 0, 0, 7, 0, 0},
      {"265: the image-mode word gives mode 2", 265, 1, 1, 0, 2, 4, 0, 0},
      {"265: flags bit 1 gives mode 1", 265, 3, 0, 0, 1, 4, 0, 0},
      {"270: one gradient pair consumed, the flag cleared", 270, 1, 0, 1, 0, 4, 0, 0},
      {"271: fourteen gradients", 271, 1, 0, 1, 0, 4, 1, 0},
      {"513 is still read", 513, 1, 0, 0, 0, 4, 0, 0},
      {"514 is too new", 514, 1, 0, 0, 0, 0, 0, 10084},
  };
  for (const Row& row : rows) {
    StateSetDescSpec spec = Sample();
    // Version 513 borrows the 271 layout, and its number is then patched into the first two bytes,
    // low byte first: 513 is 0x0201, so 01 02. The upper two bytes stay zero because both patched
    // versions fit in 16 bits.
    spec.version = row.version == 513 ? 271 : row.version;
    spec.flags = row.flags, spec.imageModeWord = row.imageModeWord, spec.gradients = row.gradients;
    // The two values tell the sources apart: version 259 must give state 5 the 7 of state 0, while
    // later readable versions must give it its own 4.
    spec.firstWords[0] = 7, spec.firstWords[5] = 4;
    Bytes bytes = fixture::WriteStateSetDescRecord(spec);
    if (row.version == 513 || row.version == 514) bytes[0] = uint8_t(row.version), bytes[1] = uint8_t(row.version >> 8);
    CStateSetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    EXPECT_EQ(desc.nImageMode, row.imageMode) << row.what;
    EXPECT_EQ(desc.nFirstWords[5], row.firstWordOfState5) << row.what;
    EXPECT_EQ(desc.bGradients, row.bGradients) << row.what;
    if (!row.error) EXPECT_EQ(cursor, bytes.size()) << row.what;
    else EXPECT_EQ(cursor, 4u) << row.what;
  }
}

TEST(StateSetDescRecord, WritingImageModeThreeMakesTheFrameFirst) {
  CStateSetStyleDesc desc;
  // Only the mode is set; bWrite itself has to supply the frame, with left 10 and top 8, before it
  // can write the record.
  desc.nImageMode = 3;
  CBinaryStream out;
  ASSERT_TRUE(desc.bWrite(out));
  ASSERT_NE(desc.pImageFrame, nullptr);
  EXPECT_EQ(desc.pImageFrame->nLeft, 10);
  EXPECT_EQ(desc.pImageFrame->nTop, 8);
  EXPECT_EQ(desc.pImageFrame->Settings.nSecondMode, 2u);
  EXPECT_TRUE(desc.pImageFrame->bIsTransparent()) << "second mode 2 lets the parent show through";
}

}  // namespace
