/*
 * Runs the style-description records through their readers and writers. The fixture writer turns a
 * spec into bytes, ReadInto loads them into a description and returns the cursor, and Written or
 * bWrite gives the bytes to compare. The version tables vary the version, cut bytes off the end or
 * add unknown tail bytes, then check which fields were filled, which kept their defaults, where
 * the cursor stopped and which error is pending. The pending code outlives a single load, so a
 * test has to take it after each case or it would be counted against a later one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/controls/appearance/DescriptionBytes.h"
#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/appearance/descriptions/FontSetStyleDesc.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/descriptions/PlainStyleDesc.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using fixture::Bytes;
using descbytes::ReadInto;
using descbytes::Written;

TEST(StyleDescRecord, TheWindowsDescriptionRoundTripsByteExact) {
  // The spec sets values in the base, both images, the frame and the closing word, so a nested
  // part read in the wrong order or length shifts what follows and shows up in the fields, the
  // cursor or the rewritten bytes.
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
  EXPECT_EQ(Written(desc), written);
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
  // Every spec asks for number 9. A result of 1 therefore means the number was not read, either
  // because the form without a version word does not carry it or because the version was refused.
  // A refused version also leaves nVersionRead at 0 and the cursor at 4, just behind the version
  // word.
  for (const Row& row : rows) {
    fixture::StyleDescSpec spec;
    spec.version = row.version, spec.name = u"D", spec.number = 9;
    // Five bytes the reader has no fields for; the cursor can reach the record's end only if the
    // tail length is used to skip them.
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

// A checked word is answered whatever it is; only the first error of a
// load stays pending.
TEST(StyleDescRecord, ACheckedWordIsAnsweredInEveryCase) {
  struct Row {
    const char* what;
    uint32_t bytes;
    int32_t word;
    uint32_t error;
  } rows[] = {{"the minimum", 4, 5, 0},           {"the maximum", 4, 9, 0},
              {"one below the minimum", 4, 4, 10014}, {"one above the maximum", 4, 10, 10084},
              {"a negative word", 4, -1, 10014},  {"one byte short", 3, 0, 10014}};
  for (const Row& row : rows) {
    CBinaryStream in;
    // The short row has word 0 and so stores 7, a value inside the range 5 to 9. Its error can
    // then come only from the missing fourth byte, not from the value.
    const int32_t stored = row.word ? row.word : 7;
    in.WriteBytes(&stored, row.bytes);
    in.bSetPosition(0);
    const int32_t read = nReadCheckedInt(in, 5, 9);
    // An out-of-range word is reported but still returned unchanged: 10 raises 10084 and comes
    // back as 10. For the short read the result is left open and only the error counts.
    if (row.bytes == 4) EXPECT_EQ(read, row.word) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
  }
  CBinaryStream in;
  // Both words are out of range, 100 above the maximum and 1 below the minimum. Alone, the second
  // would raise 10014; the 10084 expected at the end shows that it does not replace the first
  // error.
  const int32_t words[] = {100, 1};
  in.WriteBytes(words, sizeof words);
  in.bSetPosition(0);
  EXPECT_EQ(nReadCheckedInt(in, 5, 9), 100);
  EXPECT_EQ(nReadCheckedInt(in, 5, 9), 1);
  EXPECT_EQ(testkinds::TakePendingCode(), 10084u);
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
    // Cutting one or four bytes damages only the reserved word at the end. The base record before
    // it is complete, so name, number and base version must still be right, and no error is
    // expected.
    bytes.resize(bytes.size() - row.cut);
    CPlainStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"STC_Title") << row.what;
    EXPECT_EQ(desc.nNumber, 3) << row.what;
    EXPECT_EQ(desc.nVersionRead, 7005) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // A shortened record has no full length to compare the cursor with, so the cursor and rewrite
    // checks are for complete records only.
    if (row.cut) continue;
    EXPECT_EQ(cursor, bytes.size()) << row.what;
    CBinaryStream out;
    ASSERT_TRUE(desc.bWrite(out));
    // Writing gives the 701 form whatever was read: a record of the older form gains the version
    // and the reserved word, and a reserved value such as 0x1234 comes back as 0. The expected
    // bytes are built from the spec adjusted in the same way.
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
  // The flag of a new description is 1, as the version table's rows without a flag show, so 0
  // proves that it was taken from the record.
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
  EXPECT_EQ(Written(desc), written);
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
    // Text and flag differ from the defaults (empty and 1), so each row shows how far the reader
    // went: version 4 leaves both at their defaults, version 5 brings the text "b" but leaves the
    // flag at 1, version 6 brings both.
    spec.version = row.version, spec.secondText = u"b", spec.flag = 0;
    if (row.version == 100) spec.tailExtra = Bytes(6, 0xAB);
    Bytes bytes = fixture::WriteInsetStyleDescRecord(spec);
    // The flag is the last field, so cutting one or four bytes hits it alone. The second text
    // before it must survive, while the overrun is reported as 10011.
    bytes.resize(bytes.size() - row.cut);
    CInsetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszSecondText, row.secondText) << row.what;
    // The cut rows use -1 to skip this check, since the flag's own bytes are incomplete there.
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
    // A margin of 7 in the result means the inset record was read. It stays 0 without the tag, at
    // version 900, which ends after the version, and at the refused versions 899 and 1001.
    spec.inset.horizontalMargin = 7;
    if (row.version == 1000) spec.tailExtra = Bytes(3, 0xCD);
    Bytes bytes = fixture::WriteTaggedInsetStyleDescRecord(spec);
    // The cut byte belongs to the tail's length, which comes after the inset record. The margin is
    // already read by then, and the row expects no error.
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);  // what follows the record stays unread
    CTaggedInsetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"IW") << row.what;
    EXPECT_EQ(desc.Inset.nHorizontalMargin, row.margin) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // The extra byte pushed above makes the buffer one longer than the record, hence the minus
    // one. Refused versions stop early and are left out.
    if (!row.cut && !row.error) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
  fixture::TaggedInsetStyleDescSpec spec;
  spec.inset.firstText = u"x";
  const Bytes written = fixture::WriteTaggedInsetStyleDescRecord(spec);
  CTaggedInsetStyleDesc desc;
  ReadInto(desc, written);
  EXPECT_EQ(Written(desc), written);
}

// The menu's record: the base, the marker 12025 and a tail holding the
// inset record; base records before 7004 stop after themselves.
TEST(StyleDescRecord, NestedInsetVersionTable) {
  struct Row {
    const char* what;
    uint32_t baseVersion, marker;
    size_t cut;
    int32_t margin;  // the inset's horizontal margin read
    uint32_t error;
  } rows[] = {{"7002: the base record alone", 7002, 12025, 0, 0, 0},
              {"7004: the marker and the inset", 7004, 12025, 0, 7, 0},
              {"7005: the marker and the inset", 7005, 12025, 0, 7, 0},
              {"12024: the tail is skipped", 7005, 12024, 0, 0, 0},
              {"a later marker: its tail is skipped after the inset", 7005, 12026, 0, 7, 0},
              {"one byte short", 7005, 12025, 1, 7, 10011},
              {"one field short", 7005, 12025, 4, 7, 10011}};
  for (const Row& row : rows) {
    fixture::NestedInsetStyleDescSpec spec;
    spec.base.version = row.baseVersion, spec.base.name = u"MN", spec.marker = row.marker;
    spec.inset.horizontalMargin = 7;
    // Both markers other than 12025 get five extra bytes. For 12024 the whole tail is passed over
    // and the margin stays 0; for 12026 the inset is read first and only the rest is passed over.
    // The cursor must end at the same place either way.
    if (row.marker != 12025) spec.tailExtra = Bytes(5, 0xCD);
    Bytes bytes = fixture::WriteNestedInsetStyleDescRecord(spec);
    // The cut falls at the end of the inset record, behind its horizontal margin, so the margin is
    // still 7 although the read ends in an overrun.
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);  // what follows the record stays unread
    CNestedInsetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"MN") << row.what;
    EXPECT_EQ(desc.Inset.nHorizontalMargin, row.margin) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // Errors occur in this table only on shortened rows, so every uncut row, including the one
    // that ignores the inset, must end exactly before the extra byte.
    if (!row.cut) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
  fixture::NestedInsetStyleDescSpec spec;
  spec.base.number = 3, spec.inset.secondText = u"x";
  const Bytes written = fixture::WriteNestedInsetStyleDescRecord(spec);
  CNestedInsetStyleDesc desc;
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.Inset.pszSecondText, u"x");
  EXPECT_EQ(Written(desc), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// The edit field's record: the base, the version, the font, the content
// frame, the colour, the inset record, then the tail with the extra text
// style, the word and the skin frame with its image name.
fixture::FontFrameStyleDescSpec FontFrameSpec(int32_t version) {
  // The inset margin, extra-text flag, word and skin name are all set to something other than the
  // 0 or empty value expected from a version that lacks them, so the table can tell a field that
  // was read from one that was left alone.
  fixture::FontFrameStyleDescSpec spec;
  spec.base.name = u"ED";
  spec.version = version;
  spec.colour = 0x00123456;
  spec.inset.horizontalMargin = 7;
  spec.extraText = 1;
  spec.extraStyle.background = 0x00ABCDEF;
  spec.word = 9;
  spec.skin.shape = 3;  // read back as shape 1 whatever was stored
  spec.skinName = u"skin.png";
  return spec;
}

TEST(StyleDescRecord, FontFrameVersionTable) {
  struct Row {
    const char* what;
    int32_t version;
    size_t cut;
    int32_t margin;
    uint32_t extraText, word;
    const char16_t* skinName;  // null: not looked at
    uint32_t error;
  } rows[] = {{"3: the skin frame and its image name", 3, 0, 7, 1, 9, u"skin.png", 0},
              {"2: the word, no skin frame", 2, 0, 7, 1, 9, u"", 0},
              {"1: the extra text style, no word", 1, 0, 7, 1, 0, u"", 0},
              {"0: the inset record, no tail", 0, 0, 7, 0, 0, u"", 0},
              {"older form: a first word of 9 is the font's", -1, 0, 0, 0, 0, u"", 0},
              {"a later tail is skipped", 3, 0, 7, 1, 9, u"skin.png", 0},
              {"one byte short", 3, 1, 7, 1, 9, nullptr, 10011},
              {"one field short", 3, 4, 7, 1, 9, nullptr, 10011}};
  for (const Row& row : rows) {
    fixture::FontFrameStyleDescSpec spec = FontFrameSpec(row.version);
    // A negative version selects the older form, which has no version word. The font's height then
    // stands where a version would, and 9, above the versions 0 to 3 used here, must be taken as
    // the height.
    if (row.version < 0) spec.font.height = 9;
    // The row's description is part of the test logic: only a text starting with "a later" gets
    // the five tail bytes. Rewording that row would turn it into a plain version 3 case.
    if (std::string(row.what).starts_with("a later")) spec.tailExtra = Bytes(5, 0xAB);
    Bytes bytes = fixture::WriteFontFrameStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);  // what follows the record stays unread
    CFontFrameStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"ED") << row.what;
    EXPECT_EQ(desc.nColour, 0x00123456u) << row.what;
    EXPECT_EQ(desc.ContentFrame.nShape, CFrameStyle::kSunken) << row.what;
    EXPECT_EQ(desc.Inset.nHorizontalMargin, row.margin) << row.what;
    EXPECT_EQ(desc.bExtraText, row.extraText) << row.what;
    if (row.extraText) {
      // The pointer is set only when the record brought an extra style, so it is checked before
      // use. A failed ASSERT ends the whole test, and the remaining rows are not run.
      ASSERT_NE(desc.pExtraTextStyle, nullptr) << row.what;
      EXPECT_EQ(desc.pExtraTextStyle->nBackColour, 0x00ABCDEFu) << row.what;
    }
    EXPECT_EQ(desc.nWord, row.word) << row.what;
    if (row.skinName) {
      EXPECT_EQ(desc.SkinFrame.pszSkinName, row.skinName) << row.what;
    }
    // Expected in every row: the shape 3 stored by the spec is replaced on reading, and versions
    // without a skin frame keep the same shape as their default.
    EXPECT_EQ(desc.SkinFrame.nShape, CFrameStyle::kBackgroundOnly) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
}

TEST(StyleDescRecord, TheFontFrameRecordRoundTripsByteExact) {
  fixture::FontFrameStyleDescSpec spec = FontFrameSpec(3);
  // The shape 3 from FontFrameSpec would come back as 1 and make the bytes differ, so the round
  // trip needs the value the reader settles on. The second record is a default spec, which covers
  // the fields left at their initial values.
  spec.skin.shape = 1;
  for (const Bytes& written : {fixture::WriteFontFrameStyleDescRecord(spec),
                               fixture::WriteFontFrameStyleDescRecord({})}) {
    CFontFrameStyleDesc desc;
    ReadInto(desc, written);
    CBinaryStream out;
    ASSERT_TRUE(desc.bWrite(out));
    EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), written);
  }
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// A new description's defaults: the caption beside the content, the skin
// frame naming the library's own bitmap, no extra text style yet.
TEST(StyleDescRecord, TheFontFrameDefaults) {
  CFontFrameStyleDesc desc;
  EXPECT_EQ(desc.Frame.nCaptionPosition, CCaptionedFrame::kBeside);
  EXPECT_EQ(desc.Frame.bExclusion, 1u);
  EXPECT_EQ(desc.Frame.CaptionStyle.nHorizontalAlignment, 1u);
  EXPECT_EQ(desc.Font.nColour, 0xF4000000u);
  EXPECT_EQ(desc.SkinFrame.nBackground, 0xF2000000u);
  EXPECT_EQ(desc.SkinFrame.nResourceId, CImageSkinFrame::kDefaultResource);
  EXPECT_EQ(desc.SkinFrame.bSkinLoaded, 0u);
  // This has to come before pGetExtraTextStyle, which makes the style on demand; afterwards the
  // pointer would no longer be null.
  EXPECT_EQ(desc.pExtraTextStyle, nullptr);
  platform::gdi::LogFont font{};
  font.height = -13;
  // The size is 12 bytes: five letters and the terminator, two bytes each.
  std::memcpy(font.faceName, u"Arial", sizeof u"Arial");
  desc.Font.SetLogFont(&font);
  // The style is made from the description as it stands at this call, so the font must be set
  // first. It takes over height -13 and the face, turns italic on, and uses the description's
  // colour as its background.
  CTextStyle* extra = desc.pGetExtraTextStyle();
  ASSERT_NE(extra, nullptr);
  platform::gdi::LogFont made{};
  // Copied out as raw bytes so that the stored font can be looked at through the platform's
  // LogFont fields.
  std::memcpy(&made, &extra->font, sizeof made);
  EXPECT_EQ(made.italic, 1u);
  EXPECT_EQ(made.height, -13);
  EXPECT_EQ(std::u16string(made.faceName), u"Arial");
  EXPECT_EQ(extra->nBackColour, desc.nColour);
  EXPECT_EQ(extra->nFontColour, 0x808080u);
  EXPECT_EQ(extra->bMultiLine, 0u);
}

// The list's record: the base, the version, the pair's styles and word,
// the frame, the inset record, the tail with the margin.
fixture::TextPairStyleDescSpec TextPairSpec(int32_t version) {
  // The margins are set to different values, 7 for the inset and 6 for the list itself, so the
  // tests can tell which of the two was read.
  fixture::TextPairStyleDescSpec spec;
  spec.base.name = u"LB";
  spec.base.number = 3;
  spec.inset.base.number = 3;  // the inset takes the description's number
  spec.version = version;
  spec.word = 18;
  spec.inset.horizontalMargin = 7;
  spec.margin = 6;
  return spec;
}

TEST(StyleDescRecord, TextPairVersionTable) {
  struct Row {
    const char* what;
    int32_t version;
    size_t cut;
    int32_t insetMargin, margin;
    uint32_t error;
  } rows[] = {{"5: the margin", 5, 0, 7, 6, 0},
              {"3: a tail length, no margin", 3, 0, 7, 0, 0},
              {"2: the inset record, no tail", 2, 0, 7, 0, 0},
              {"older form (1): no inset record", 1, 0, 0, 0, 0},
              {"102: a later tail is skipped", 102, 0, 7, 6, 0},
              {"one byte short", 5, 1, 7, 0, 10011},
              {"one field short", 5, 4, 7, 0, 10011}};
  for (const Row& row : rows) {
    fixture::TextPairStyleDescSpec spec = TextPairSpec(row.version);
    if (row.version == 102) spec.tailExtra = Bytes(3, 0xAB);
    Bytes bytes = fixture::WriteTextPairStyleDescRecord(spec);
    // The list's margin is the last field, so a cut of one or four bytes loses it alone: it stays
    // 0 with error 10011, while the inset margin before it is still 7.
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);  // what follows the record stays unread
    CTextPairStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"LB") << row.what;
    EXPECT_EQ(desc.Pair.First.nBackColour, 0xF4800000u) << row.what;
    EXPECT_EQ(desc.Pair.Second.nFontColour, 0xF5800000u) << row.what;
    EXPECT_EQ(desc.Pair.nWord, 18) << row.what;
    EXPECT_EQ(desc.PairFrame.nShape, CFrameStyle::kSunken) << row.what;
    EXPECT_EQ(desc.Inset.nHorizontalMargin, row.insetMargin) << row.what;
    EXPECT_EQ(desc.Inset.nNumber, 3) << row.what << ": the description's number passes to the inset";
    EXPECT_EQ(desc.nGetMargin(), row.margin) << row.what;
    // Reading the margin must also pass it on to the pair's second style, the same link that
    // SetMargin keeps; the two values have to agree in every row, also when the margin is missing
    // and both are 0.
    EXPECT_EQ(desc.Pair.Second.nMargin, row.margin) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
}

// The tree view's record: the version, the list's record and the three
// captioned frames with six colours, each in a tail; when the owner asks
// for compatibility, the list's record alone.
TEST(StyleDescRecord, TripleFrameVersionTable) {
  struct Row {
    const char* what;
    uint32_t version;
    bool compatible;
    size_t cut;
    int32_t position;  // the third caption's
    // 64 bits wide so that -1 can mark a skipped check without clashing with a colour; 0xF4000000
    // would not fit in a signed 32-bit field.
    int64_t lastColour;  // -1: not looked at
    uint32_t error;
  } rows[] = {{"800: both tails", 800, false, 0, 3, 0x123, 0},
              {"a later tail is skipped", 801, false, 0, 3, 0x123, 0},
              {"799 is too old: nothing more is read", 799, false, 0, 0, 0xF4000000, 10014},
              {"compatible: the list's record alone", 800, true, 0, 0, 0xF4000000, 0},
              {"one byte short", 800, false, 1, 3, -1, 10011},
              {"one field short", 800, false, 4, 3, -1, 10011}};
  for (const Row& row : rows) {
    fixture::TripleFrameStyleDescSpec spec;
    spec.version = row.version;
    spec.pair = TextPairSpec(5);
    spec.captions[2].position = 3;
    spec.colours[5] = 0x123;
    if (row.version == 801) spec.tailExtra = Bytes(5, 0xCD);
    // In compatible form the bytes hold neither the version nor the caption tails, so the captions
    // and colours must keep their defaults.
    Bytes bytes = row.compatible ? fixture::WriteTextPairStyleDescRecord(spec.pair)
                                 : fixture::WriteTripleFrameStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);
    CTripleFrameStyleDesc desc;
    // The record itself does not tell which form it has, so the switch must be set before reading;
    // otherwise the list's first word would be taken for the version.
    desc.bCompatible = row.compatible;
    const uint32_t cursor = ReadInto(desc, bytes);
    // The version stands before the list's record, so refusing 799 leaves even the name empty and
    // the margin at 0. The overrun rows differ: their cut is at the very end, and the list's
    // fields are already in place.
    EXPECT_EQ(desc.pszName, row.error == 10014 ? u"" : u"LB") << row.what;
    EXPECT_EQ(desc.nGetMargin(), row.error == 10014 ? 0 : 6) << row.what;
    EXPECT_EQ(desc.Captions[2].nCaptionPosition, row.position) << row.what;
    if (row.lastColour >= 0) EXPECT_EQ(desc.Colours[5], uint32_t(row.lastColour)) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut && !row.error) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
}

TEST(StyleDescRecord, TheListRecordsRoundTripByteExact) {
  fixture::TripleFrameStyleDescSpec spec;
  spec.pair = TextPairSpec(5);
  spec.captions[1].caption = 0;
  const Bytes pair = fixture::WriteTextPairStyleDescRecord(spec.pair);
  const Bytes triple = fixture::WriteTripleFrameStyleDescRecord(spec);
  CTextPairStyleDesc list;
  ReadInto(list, pair);
  CTripleFrameStyleDesc tree;
  ReadInto(tree, triple);
  // Both are written through the base pointer, so bWrite has to reach the derived class; a base
  // record alone would not match either expected byte string.
  for (CStyleDesc* desc : {static_cast<CStyleDesc*>(&list), static_cast<CStyleDesc*>(&tree)}) {
    CBinaryStream out;
    ASSERT_TRUE(desc->bWrite(out));
    EXPECT_EQ(Bytes(out.pData(), out.pData() + out.nSize()), desc == &list ? pair : triple);
  }
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// The three captioned frames: one line each, bottom-aligned, their own
// colours; the widest border among them.
TEST(StyleDescRecord, TheTripleFrameDefaultsAndWidestBorder) {
  CTripleFrameStyleDesc desc;
  EXPECT_EQ(desc.Pair.First.bPrefix, 0u);
  EXPECT_EQ(desc.nStateWord, 2);
  for (const CLineLimitedCaptionFrame& caption : desc.Captions) {
    EXPECT_EQ(caption.nLineLimit, 1);
    EXPECT_EQ(caption.CaptionStyle.nVerticalAlignment, 2u);
  }
  EXPECT_EQ(desc.Captions[2].CaptionStyle.nFontColour, 0xF5800000u);
  // The width is asked for before and after a shape changes. It must follow the current frames: 0
  // while none has a border, then the border of the second caption.
  EXPECT_EQ(desc.nMaxBorderWidth(), 0);
  desc.Captions[1].SetShape(CFrameStyle::kQuadSunken);
  EXPECT_EQ(desc.nMaxBorderWidth(), desc.Captions[1].nBorderWidth());
  EXPECT_GT(desc.nMaxBorderWidth(), 0);
  // One call has to update two places, the description's state word, initially 2, and the margin
  // of the pair's second text style.
  desc.SetMargin(4);
  EXPECT_EQ(desc.nStateWord, 4);
  EXPECT_EQ(desc.Pair.Second.nMargin, 4);
}

// The chart's record: the version, the image field's record, the fonts,
// the colours in a tail.
TEST(StyleDescRecord, FontSetVersionTable) {
  struct Row {
    const char* what;
    int32_t version;
    size_t fonts, cut;
    uint32_t lastColour;  // 0: not looked at
    uint32_t error;
  } rows[] = {{"1003: the colours in a tail", 1003, 5, 0, 0x77, 0},
              {"1002: the colours, no tail length", 1002, 5, 0, 0x77, 0},
              {"1001: no colours", 1001, 5, 0, 0xFBADC0DE, 0},
              {"older form (1000): the image field's record alone", 1000, 5, 0, 0xFBADC0DE, 0},
              {"seven fonts: the last two are read and dropped", 1003, 7, 0, 0x77, 0},
              {"1099: a later tail is skipped", 1099, 5, 0, 0x77, 0},
              {"one byte short", 1003, 5, 1, 0, 10011},
              {"one field short", 1003, 5, 4, 0, 10011}};
  for (const Row& row : rows) {
    fixture::FontSetStyleDescSpec spec;
    spec.version = row.version;
    spec.plain.base.name = u"CH";
    spec.fonts.resize(row.fonts);
    // The last of the colours, so finding 0x77 there means the ones before it took up their full
    // space. Versions 1000 and 1001 carry no colours and leave the default 0xFBADC0DE.
    spec.colours[6] = 0x77;
    if (row.version == 1099) spec.tailExtra = Bytes(3, 0xAB);
    Bytes bytes = fixture::WriteFontSetStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    if (!row.cut) bytes.push_back(0x5A);  // what follows the record stays unread
    CFontSetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.pszName, u"CH") << row.what;
    if (row.lastColour) EXPECT_EQ(desc.Colours[6], row.lastColour) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // With seven fonts in the record the cursor must still reach the end: the two that are not
    // kept have to be read through, or the colours would be taken from font bytes.
    if (!row.cut) EXPECT_EQ(cursor, bytes.size() - 1) << row.what;
  }
}

// A font count far beyond the bytes present stops at their end.
TEST(StyleDescRecord, AFontSetCountBeyondTheBytesStopsAtTheirEnd) {
  fixture::FontSetStyleDescSpec spec;
  // Version 1001 ends with the fonts, and the list is empty, so the last four bytes of the record
  // are the font count.
  spec.version = 1001;
  spec.fonts.clear();
  Bytes bytes = fixture::WriteFontSetStyleDescRecord(spec);
  // Sets the lowest and highest byte of the count, giving 0x7F0000FF, which is 2130706687. It is
  // positive as a signed word, so a check for negative counts would not stop the loop; the end of
  // the bytes has to.
  bytes[bytes.size() - 4] = 0xFF, bytes[bytes.size() - 1] = 0x7F;  // the count
  CFontSetStyleDesc desc;
  EXPECT_EQ(ReadInto(desc, bytes), bytes.size());
  // The code is taken without being compared: which error is raised is left open here, but it must
  // not stay pending for the next test.
  testkinds::TakePendingCode();
}

// A font count far beyond the bytes present, with a font cut short after
// it, stops at that font.
TEST(StyleDescRecord, AFontSetCountBeforeAFontCutShortStopsAtIt) {
  fixture::FontSetStyleDescSpec spec;
  spec.version = 1001;
  spec.fonts.clear();
  Bytes bytes = fixture::WriteFontSetStyleDescRecord(spec);
  bytes[bytes.size() - 4] = 0xFF, bytes[bytes.size() - 1] = 0x7F;  // the count
  bytes.insert(bytes.end(), {1, 2, 3});                             // three bytes of a font
  CFontSetStyleDesc desc;
  // Only the upper bound is fixed. Whether the three bytes of the incomplete font are consumed is
  // left open, as long as the cursor does not pass the end.
  EXPECT_LE(ReadInto(desc, bytes), bytes.size());
  testkinds::TakePendingCode();
}

TEST(StyleDescRecord, TheFontSetRecordRoundTripsByteExact) {
  fixture::FontSetStyleDescSpec spec;
  spec.plain.base.name = u"CH";
  spec.fonts[3].face = u"Arial";
  spec.colours[0] = 0x10;
  const Bytes written = fixture::WriteFontSetStyleDescRecord(spec);
  CFontSetStyleDesc desc;
  ReadInto(desc, written);
  EXPECT_EQ(desc.pGetFont(0), nullptr) << "fonts 1 to 4 by index";
  ASSERT_NE(desc.pGetFont(3), nullptr);
  // Only entry 3 was given the face Arial, so a difference from entry 2 shows that the index is
  // not shifted down by one.
  EXPECT_FALSE(desc.pGetFont(3)->bEquals(desc.Fonts[2]));
  EXPECT_EQ(Written(desc), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

TEST(StyleDescRecord, ATailLongerThanTheBytesRaisesTheOverrun) {
  fixture::StyleDescSpec spec;
  Bytes bytes = fixture::WriteStyleDescRecord(spec);
  // The tail's length still counts the byte that was removed, so skipping the tail asks for one
  // byte more than there is and raises 10011.
  bytes.resize(bytes.size() - 1);
  CStyleDesc desc;
  ReadInto(desc, bytes);
  EXPECT_EQ(testkinds::TakePendingCode(), 10011u);
}

}  // namespace
