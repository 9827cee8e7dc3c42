#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using fixture::Bytes;

uint32_t ReadInto(CStyleDesc& desc, const Bytes& bytes) {
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  desc.Read(in);
  return in.nPosition();
}

TEST(StyleDescRecord, TheWindowsDescriptionRoundTripsByteExact) {
  fixture::ImagePairDescSpec spec;
  spec.base.name = u"FEN_Main";
  spec.base.number = 4;
  spec.base.frame.frame.shape = 2, spec.base.frame.frame.background = 0x00FFFFFF;
  spec.first.words[0] = 3;
  spec.frame.shape = 24, spec.frame.imageName = "back.png";
  spec.second.zoomY = 2.0;
  spec.word = 0x55;
  const Bytes written = fixture::WriteImagePairDescRecord(spec);
  CImagePairStyleDesc desc;
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.pszName, u"FEN_Main");
  EXPECT_EQ(desc.nNumber, 4);
  EXPECT_EQ(desc.Frame.nBackground, 0x00FFFFFFu);
  EXPECT_EQ(desc.ImageFrame.pszImageName, u"back.png");
  EXPECT_EQ(desc.nWord, 0x55u);
  CBinaryStream out;
  ASSERT_TRUE(desc.bWrite(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

TEST(StyleDescRecord, VersionTable) {
  struct Row {
    const char* what;
    uint32_t version;
    int32_t versionUsed;
    int32_t number;
    uint32_t error;
    bool wholeRecord;
  } rows[] = {{"no version word: the name first", 0, 7000, 1, 0, true},
              {"7001: the number, no tail", 7001, 7001, 9, 0, true},
              {"7002: the tail length", 7002, 7002, 9, 0, true},
              {"7004: one reserved word", 7004, 7004, 9, 0, true},
              {"7005: two reserved words", 7005, 7005, 9, 0, true},
              {"7101 is the newest read", 7101, 7101, 9, 0, true},
              {"7102 is too new", 7102, 0, 1, 10084, false},
              {"8000 is too new", 8000, 0, 1, 10084, false}};
  for (const Row& row : rows) {
    fixture::StyleDescSpec spec;
    spec.version = row.version, spec.name = u"D", spec.number = 9;
    if (row.version == 7101) spec.tailExtra = Bytes(5, 0xAA);
    const Bytes bytes = fixture::WriteStyleDescRecord(spec);
    CStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.nVersionRead, row.versionUsed) << row.what;
    EXPECT_EQ(desc.nNumber, row.number) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (row.wholeRecord) EXPECT_EQ(cursor, bytes.size()) << row.what;
    else EXPECT_EQ(cursor, 4u) << row.what;
  }
}

TEST(StyleDescRecord, ATailLongerThanTheBytesRaisesTheOverrun) {
  fixture::StyleDescSpec spec;
  Bytes bytes = fixture::WriteStyleDescRecord(spec);
  bytes.resize(bytes.size() - 1);
  CStyleDesc desc;
  ReadInto(desc, bytes);
  EXPECT_EQ(testkinds::TakePendingCode(), 10011u);
}

}  // namespace
