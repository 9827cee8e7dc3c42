// The descriptions of the radio button (kind), the slider (image set) and
// the spin button (text box): byte-exact round trips and version tables.
#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/controls/appearance/DescriptionBytes.h"
#include "controls/appearance/descriptions/ImageSetStyleDesc.h"
#include "controls/appearance/descriptions/KindStyleDesc.h"
#include "controls/appearance/descriptions/TextBoxStyleDesc.h"
#include "controls/objectmodel/colours/Colours.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"

namespace {

using fixture::Bytes;
using descbytes::ReadInto;
using descbytes::Written;

// The fields that VersionTable compares, apart from the kind, get values that differ from what an
// older record leaves behind, such as 13 for the last word against 2. That way a row can tell a
// field that was read from one that kept its initial value.
fixture::KindStyleDescSpec GivenKind() {
  fixture::KindStyleDescSpec spec;
  spec.base.name = u"RAD";
  spec.kind = 2;
  spec.frame = fixture::FrameOfShape(6, 0x00102030);
  spec.firstColours[1] = 0x00AA0000;
  spec.text = fixture::TextOfColours(0x00FFFFFF, 0x00000080);
  spec.secondColours[0] = 0x00BB0000;
  spec.word = 5;
  spec.secondFrame = fixture::FrameOfShape(2, 0x00445566);
  spec.secondText.multiLine = 1;
  spec.tailWords[0] = 7, spec.tailWords[1] = 8, spec.tailWords[2] = 9, spec.tailWords[3] = 10;
  spec.image.words[0] = 3;
  // 0 is the telling value for the second word, because a record too old to hold it leaves 1.
  spec.secondWord = 0, spec.colour = 0x00CC0000;
  spec.text2 = u"choix";
  spec.textColour = 0x00DD0000;
  spec.reserved[2] = 0x11;
  spec.thirdWord = 12, spec.lastWord = 13;
  return spec;
}

TEST(KindStyleDesc, TheRadioButtonsRecordRoundTripsByteExact) {
  const Bytes written = fixture::WriteKindStyleDescRecord(GivenKind());
  CKindStyleDesc desc;
  // ReadInto returns the stream's position, which has to be the record's full length: stopping
  // earlier would leave bytes for whatever is read next.
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.pszName, u"RAD");
  EXPECT_EQ(desc.nKind, 2);
  EXPECT_EQ(desc.KindFrame.nShape, 6);
  EXPECT_EQ(desc.FirstColours[1], 0x00AA0000u);
  EXPECT_EQ(desc.Text.nFontColour, 0x00000080u);
  EXPECT_EQ(desc.SecondColours[0], 0x00BB0000u);
  EXPECT_EQ(desc.nWord, 5u);
  EXPECT_EQ(desc.SecondFrame.nBackground, 0x00445566u);
  EXPECT_EQ(desc.TailWords[0], 7u);
  EXPECT_EQ(desc.TailWords[2], 9u);
  EXPECT_EQ(desc.Image.nDisplayMode, 3u);
  EXPECT_EQ(desc.nColour, 0x00CC0000u);
  EXPECT_EQ(desc.pszText, u"choix");
  EXPECT_EQ(desc.Reserved[2], 0x11u);
  EXPECT_EQ(desc.nLastWord, 13u);
  // Writing has to give the same bytes back, which also covers the fields not compared one by one
  // above.
  EXPECT_EQ(Written(desc), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// The version is a byte; a first byte below 16 other than 10 is the kind
// of an older record. Each version reads the items it holds.
TEST(KindStyleDesc, VersionTable) {
  struct Row {
    const char* what;
    uint8_t version;
    // Bytes taken off the end of the record, where the last word stands. Losing one byte or all
    // four costs that word: it reads as 0, not as the 2 that older records leave, and error 10011
    // is pending.
    size_t cut;
    uint8_t kind;
    // In each column the value changes at the version that first holds the field. The tail shows
    // it in two steps: from version 17 its third word is read as 9 in place of 64, but its first
    // word stays 0 until version 23 keeps it as 7.
    uint32_t secondColour, word, firstTailWord, thirdTailWord, secondWord, colour;
    const char16_t* text;
    uint32_t textColour, lastWord, error;
  } rows[] = {
      {"no version byte: no second colours, no tail", 0, 0, 2, 0xF1000000, 1, 0, 64, 1, 0xF5800000, u"", 0xFF000001, 2, 0},
      {"10: the second colours", 10, 0, 2, 0xBB0000, 1, 0, 64, 1, 0xF5800000, u"", 0xFF000001, 2, 0},
      {"16: the word, still no tail", 16, 0, 2, 0xBB0000, 5, 0, 64, 1, 0xF5800000, u"", 0xFF000001, 2, 0},
      {"17: the tail, its first word dropped", 17, 0, 2, 0xBB0000, 5, 0, 9, 1, 0xF5800000, u"", 0xFF000001, 2, 0},
      {"18: the second word", 18, 0, 2, 0xBB0000, 5, 0, 9, 0, 0xF5800000, u"", 0xFF000001, 2, 0},
      {"19: the colour", 19, 0, 2, 0xBB0000, 5, 0, 9, 0, 0xCC0000, u"", 0xFF000001, 2, 0},
      {"20: the text", 20, 0, 2, 0xBB0000, 5, 0, 9, 0, 0xCC0000, u"choix", 0xFF000001, 2, 0},
      {"21: the text colour and the reserved words", 21, 0, 2, 0xBB0000, 5, 0, 9, 0, 0xCC0000, u"choix", 0xDD0000, 2, 0},
      {"22: the last word", 22, 0, 2, 0xBB0000, 5, 0, 9, 0, 0xCC0000, u"choix", 0xDD0000, 13, 0},
      {"23: the tail's first word", 23, 0, 2, 0xBB0000, 5, 7, 9, 0, 0xCC0000, u"choix", 0xDD0000, 13, 0},
      {"one byte short", 23, 1, 2, 0xBB0000, 5, 7, 9, 0, 0xCC0000, u"choix", 0xDD0000, 0, 10011},
      {"one field short", 23, 4, 2, 0xBB0000, 5, 7, 9, 0, 0xCC0000, u"choix", 0xDD0000, 0, 10011}};
  for (const Row& row : rows) {
    fixture::KindStyleDescSpec spec = GivenKind();
    // Version 0 makes the record start without a version byte, so its first byte is the kind, 2,
    // which the reader can tell from a version because it is below 16 and not 10.
    spec.version = row.version;
    // Three unknown bytes after the newest record stand for fields of a later version, and the
    // reader has to skip them to reach the end. The cut rows go without them, since the cut would
    // otherwise remove these bytes and leave the last word whole.
    if (row.version == 23 && !row.cut) spec.tailExtra = Bytes(3, 0xEE);
    Bytes bytes = fixture::WriteKindStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CKindStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.nKind, row.kind) << row.what;
    EXPECT_EQ(desc.SecondColours[0], row.secondColour) << row.what;
    EXPECT_EQ(desc.nWord, row.word) << row.what;
    EXPECT_EQ(desc.TailWords[0], row.firstTailWord) << row.what;
    EXPECT_EQ(desc.TailWords[2], row.thirdTailWord) << row.what;
    EXPECT_EQ(desc.nSecondWord, row.secondWord) << row.what;
    EXPECT_EQ(desc.nColour, row.colour) << row.what;
    EXPECT_EQ(desc.pszText, row.text) << row.what;
    EXPECT_EQ(desc.nTextColour, row.textColour) << row.what;
    EXPECT_EQ(desc.nLastWord, row.lastWord) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    // Where reading stops in a cut record is left open; only whole records fix the position.
    if (!row.cut) {
      EXPECT_EQ(cursor, bytes.size()) << row.what;
    }
  }
}

TEST(ImageSetStyleDesc, TheSlidersRecordRoundTripsAndTheSharedSettingsTakeTheSecond) {
  fixture::ImageSetStyleDescSpec spec;
  spec.base.name = u"SLD";
  spec.first.words[0] = 4;
  // In the second settings words[2] is the first cell count and words[10] the transparent colour.
  // They are looked for in the shared settings further down, not in FirstImage.
  spec.second.words[2] = 5, spec.second.words[10] = 0x00123456;
  spec.colour = 0x00ABCDEF;
  spec.frame = fixture::FrameOfShape(24), spec.frame.imageName = "track.png";
  spec.secondFrame = fixture::FrameOfShape(3, 0x00FFFFFF);
  const Bytes written = fixture::WriteImageSetStyleDescRecord(spec);
  CImageSetStyleDesc desc;
  // The shared settings exist as soon as the description is made, before any record is read. They
  // start in display mode 2, where plain image settings start in 1.
  ASSERT_NE(desc.pSharedImage, nullptr);
  EXPECT_EQ(desc.pSharedImage->nDisplayMode, 2u) << "before any record";
  // The constructor turns the colour code into a real colour at once, so the field is compared
  // with the converted value and not with the code.
  EXPECT_EQ(desc.Colours[0], nColourToRgb(0xF1000000)) << "resolved when made";
  EXPECT_EQ(desc.Frame.bCaption, 0u);
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.FirstImage.nDisplayMode, 4u);
  EXPECT_EQ(desc.nColour, 0x00ABCDEFu);
  EXPECT_EQ(desc.ImageFrame.pszImageName, u"track.png");
  EXPECT_EQ(desc.SecondFrame.nBackground, 0x00FFFFFFu);
  EXPECT_EQ(desc.pSharedImage->nCells1, 5);
  EXPECT_EQ(desc.pSharedImage->nTransparentColour, 0x00123456u);
  EXPECT_EQ(Written(desc), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

TEST(ImageSetStyleDesc, VersionTable) {
  struct Row {
    const char* what;
    // Only the value 2 announces the two frames. With any other word the record ends after the
    // colour and the second frame keeps its initial shape 3, although the spec asks for 5.
    uint32_t framesWord;
    // The same shortage tells differently by place. One byte off a record with frames hits the
    // last frame's extension: shape 5 is already read, but error 10011 is raised. Four bytes off a
    // record without frames remove the colour, which then reads as 0 with no error.
    size_t cut;
    int32_t secondShape;
    uint32_t error;
  } rows[] = {{"2: both frames follow", 2, 0, 5, 0},
              {"another word: no frames", 1, 0, 3, 0},
              {"one byte short: the second frame's extension is cut", 2, 1, 5, 10011},
              {"one field short: the colour is missing", 1, 4, 3, 0}};
  for (const Row& row : rows) {
    fixture::ImageSetStyleDescSpec spec;
    spec.framesWord = row.framesWord;
    spec.colour = 0x00ABCDEF;
    spec.secondFrame = fixture::FrameOfShape(5);
    Bytes bytes = fixture::WriteImageSetStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CImageSetStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.SecondFrame.nShape, row.secondShape) << row.what;
    EXPECT_EQ(desc.nColour, row.cut == 4 ? 0u : 0x00ABCDEFu) << row.what;
    // Taking the code in every row matters, because a row that expects 0 follows one that raises
    // 10011.
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut) {
      EXPECT_EQ(cursor, bytes.size()) << row.what;
    }
  }
}

TEST(ImageSetStyleDesc, ItsSharedSettingsAreReleasedWithIt) {
  auto* desc = new CImageSetStyleDesc;
  CImageSettingsRef* shared = desc->pSharedImage;
  ASSERT_NE(shared, nullptr);
  // The test's own reference keeps the settings alive past the delete. The release after it then
  // returns 0 only if the description gave back exactly one reference.
  shared->AddRef();
  delete desc;
  EXPECT_EQ(shared->Release(), 0) << "the description held one reference and gave it back";
}

TEST(TextBoxStyleDesc, TheSpinButtonsRecordRoundTripsByteExact) {
  // Empty and filled text are stored in different forms, and each has to come back as the same
  // bytes.
  for (const char16_t* text : {u"", u"haut"}) {
    fixture::TextBoxStyleDescSpec spec;
    spec.base.name = u"SPN";
    spec.words[0] = 0x00010203, spec.words[3] = 0x00040506;
    spec.text = text;
    const Bytes written = fixture::WriteTextBoxStyleDescRecord(spec);
    CTextBoxStyleDesc desc;
    EXPECT_EQ(ReadInto(desc, written), written.size());
    EXPECT_EQ(desc.Words[0], 0x00010203u);
    EXPECT_EQ(desc.Words[3], 0x00040506u);
    EXPECT_EQ(desc.pszText, text);
    EXPECT_EQ(Written(desc), written);
    EXPECT_EQ(testkinds::TakePendingCode(), 0u);
  }
}

// Records written before the marker start with the first word; only the
// marker with text announces the sized text.
TEST(TextBoxStyleDesc, VersionTable) {
  struct Row {
    const char* what;
    bool marked;
    // Without the marker the record starts directly with this word. A small and a large value are
    // tried, so that neither is taken for a marker.
    uint32_t firstWord;
    const char16_t* text;
    // One byte short with text breaks the sized tail and raises 10011. Four bytes short without
    // text lose only the last word, which reads as 0 and not 0xF4000000, with no error.
    size_t cut;
    uint32_t lastWord;
    const char16_t* textRead;  // null: not looked at
    uint32_t error;
  } rows[] = {{"no marker: the first word is 7, no text", false, 7, u"x", 0, 0xF4000000, u"", 0},
              {"no marker, a large first word: still no text", false, 0xFF000001, u"x", 0, 0xF4000000, u"", 0},
              {"the marker without text", true, 7, u"", 0, 0xF4000000, u"", 0},
              {"the marker with text and a later tail", true, 7, u"txt", 0, 0xF4000000, u"txt", 0},
              {"one byte short: the tail ends beyond the data", true, 7, u"txt", 1, 0xF4000000, nullptr, 10011},
              {"one field short: the last word is missing", true, 7, u"", 4, 0, u"", 0}};
  for (const Row& row : rows) {
    fixture::TextBoxStyleDescSpec spec;
    spec.marked = row.marked, spec.words[0] = row.firstWord, spec.text = row.text;
    // The two extra bytes go only into an uncut record with text, whose stored size lets the
    // reader step over what it does not know. In a cut record they would be the ones removed.
    if (row.marked && !row.cut && *row.text) spec.tailExtra = Bytes(2, 0x99);
    Bytes bytes = fixture::WriteTextBoxStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CTextBoxStyleDesc desc;
    // An old text is put in first, so the rows expecting an empty one prove that reading clears
    // the text even when the record holds none.
    desc.pszText = u"old";
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.Words[0], row.firstWord) << row.what;
    EXPECT_EQ(desc.Words[3], row.lastWord) << row.what;
    if (row.textRead) {
      EXPECT_EQ(desc.pszText, row.textRead) << row.what;
    }
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut) {
      EXPECT_EQ(cursor, bytes.size()) << row.what;
    }
  }
}

TEST(TextBoxStyleDesc, ABorderedBoxTakesShapeThreeWhenRead) {
  const Bytes written = fixture::WriteTextBoxStyleDescRecord({});
  CTextBoxStyleDesc plain, bordered;
  // The border has to be set before reading, as it is then that the frame's shape is settled: the
  // same bytes give shape 3 with it and 0 without.
  bordered.bBorder = 1;
  ReadInto(plain, written);
  ReadInto(bordered, written);
  EXPECT_EQ(plain.Frame.nShape, 0);
  EXPECT_EQ(bordered.Frame.nShape, 3);
}

}  // namespace
