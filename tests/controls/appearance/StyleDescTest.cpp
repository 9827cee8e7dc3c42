#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/descriptions/PlainStyleDesc.h"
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

// The static text's record: 701, the base record, a reserved word; the
// older form is the base record alone.
TEST(StyleDescRecord, ThePlainRecordRoundTripsAndReadsItsOlderForm) {
  struct Row {
    const char* what;
    bool versioned;
    uint32_t reserved;
    size_t cut;
    uint32_t error;
  } rows[] = {{"701 record", true, 0, 0, 0},
              {"the reserved word is read and ignored", true, 0x1234, 0, 0},
              {"700: the base record alone", false, 0, 0, 0},
              {"one byte short", true, 0, 1, 0},
              {"without the reserved word", true, 0, 4, 0}};
  for (const Row& row : rows) {
    fixture::PlainStyleDescSpec spec;
    spec.versioned = row.versioned, spec.reserved = row.reserved;
    spec.base.name = u"STC_Title", spec.base.number = 3;
    Bytes bytes = fixture::WritePlainStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CPlainStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"STC_Title") << row.what;
    EXPECT_EQ(desc.nNumber, 3) << row.what;
    EXPECT_EQ(desc.nVersionRead, 7005) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (row.cut) continue;
    EXPECT_EQ(cursor, bytes.size()) << row.what;
    CBinaryStream out;
    ASSERT_TRUE(desc.bWrite(out));
    spec.versioned = true, spec.reserved = 0;
    EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), fixture::WritePlainStyleDescRecord(spec)) << row.what;
  }
}

TEST(StyleDescRecord, TheInsetRecordRoundTripsByteExact) {
  fixture::InsetStyleDescSpec spec;
  spec.base.name = u"BAR";
  spec.inner.shape = 1, spec.inner.background = 0xF6800000;
  spec.horizontalMargin = 3, spec.verticalMargin = 2;
  spec.states[1].shape = 14, spec.states[1].background = 0xF2000000;
  spec.colour = 0x00123456;
  spec.firstText = u"un", spec.secondText = u"deux";
  spec.flag = 0;
  const Bytes written = fixture::WriteInsetStyleDescRecord(spec);
  CInsetStyleDesc desc;
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.pszName, u"BAR");
  EXPECT_EQ(desc.InnerFrame.nBackground, 0xF6800000u);
  EXPECT_EQ(desc.nHorizontalMargin, 3);
  EXPECT_EQ(desc.nVerticalMargin, 2);
  EXPECT_EQ(desc.StateFrames[1].nShape, 14);
  EXPECT_EQ(desc.nColour, 0x00123456u);
  EXPECT_EQ(desc.pszSecondText, u"deux");
  EXPECT_EQ(desc.nFlag, 0);
  CBinaryStream out;
  ASSERT_TRUE(desc.bWrite(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// Each version reads what it holds and ends at its record's end; a version
// above 100 taken unsigned refuses the rest.
TEST(StyleDescRecord, InsetVersionTable) {
  struct Row {
    const char* what;
    uint32_t version;
    size_t cut;
    const char16_t* secondText;
    int32_t flag;  // -1: not looked at
    uint32_t error;
    bool wholeRecord;
  } rows[] = {{"0: no reserved word, no tail", 0, 0, u"", 1, 0, true},
              {"2: the reserved word, no tail length", 2, 0, u"", 1, 0, true},
              {"4: a tail length, no texts", 4, 0, u"", 1, 0, true},
              {"5: the texts, no flag", 5, 0, u"b", 1, 0, true},
              {"6: the flag", 6, 0, u"b", 0, 0, true},
              {"100: a later tail is skipped", 100, 0, u"b", 0, 0, true},
              {"101 is too new", 101, 0, u"", 1, 10084, false},
              {"a negative version is too old", 0xFFFFFFFF, 0, u"", 1, 10014, false},
              {"one byte short", 6, 1, u"b", -1, 10011, false},
              {"one field short", 6, 4, u"b", -1, 10011, false}};
  for (const Row& row : rows) {
    fixture::InsetStyleDescSpec spec;
    spec.version = row.version, spec.secondText = u"b", spec.flag = 0;
    if (row.version == 100) spec.tailExtra = Bytes(6, 0xAB);
    Bytes bytes = fixture::WriteInsetStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CInsetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszSecondText, row.secondText) << row.what;
    if (row.flag >= 0) EXPECT_EQ(desc.nFlag, row.flag) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (row.wholeRecord) EXPECT_EQ(cursor, bytes.size()) << row.what;
  }
}

// The internal window field's record: the base, the tag, the version and
// the inset record; without the tag the base record alone (900).
TEST(StyleDescRecord, TaggedInsetVersionTable) {
  struct Row {
    const char* what;
    bool tagged;
    uint32_t version;
    size_t cut;
    int32_t margin;  // the inset's horizontal margin read
    uint32_t error;
  } rows[] = {{"no tag: the base record alone", false, 0, 0, 0, 0},
              {"900: nothing after the version", true, 900, 0, 0, 0},
              {"901: the inset record and the tail", true, 901, 0, 7, 0},
              {"1000: a later tail is skipped", true, 1000, 0, 7, 0},
              {"1001 is too new", true, 1001, 0, 0, 10084},
              {"899 is too old", true, 899, 0, 0, 10014},
              {"one byte short: the tail's length is cut, nothing skipped", true, 901, 1, 7, 0}};
  for (const Row& row : rows) {
    fixture::TaggedInsetStyleDescSpec spec;
    spec.tagged = row.tagged, spec.version = row.version;
    spec.base.name = u"IW";
    spec.inset.horizontalMargin = 7;
    if (row.version == 1000) spec.tailExtra = Bytes(3, 0xCD);
    Bytes bytes = fixture::WriteTaggedInsetStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);  // what follows the record stays unread
    CTaggedInsetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"IW") << row.what;
    EXPECT_EQ(desc.Inset.nHorizontalMargin, row.margin) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut && !row.error) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
  fixture::TaggedInsetStyleDescSpec spec;
  spec.inset.firstText = u"x";
  const Bytes written = fixture::WriteTaggedInsetStyleDescRecord(spec);
  CTaggedInsetStyleDesc desc;
  ReadInto(desc, written);
  CBinaryStream out;
  ASSERT_TRUE(desc.bWrite(out));
  EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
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
