// The list-element descriptions of tables: the tagged record and its older
// form, the captioned record around it and the hierarchical table's compact
// record, each byte-exact and with its version table.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/controls/appearance/DescriptionBytes.h"
#include "controls/tables/appearance/ListElementStyleDesc.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/ListElementRecordWriter.h"

namespace {

using fixture::Bytes;
using descbytes::ReadInto;
using descbytes::Written;

fixture::ListElementStyleDescSpec GivenElement() {
  fixture::ListElementStyleDescSpec spec;
  spec.pair.base.name = u"LST";
  spec.pair.first.font.face = u"Arial";
  spec.a.font.face = u"Arial", spec.b.font.face = u"Arial";
  spec.a.background = 0x00F0F0F0;
  spec.w2 = 5, spec.k1 = 0x00112233, spec.w5 = 1;
  spec.header.captionStyle.horizontal = 1, spec.header.captionStyle.vertical = 1;
  spec.h1 = 20, spec.s2 = u"deux", spec.h2 = 3, spec.h3 = 9, spec.h4 = 700;
  spec.skinName = u"skin.png";
  spec.margin = 4;
  spec.pair.margin = 4;
  spec.kind.kind = 2;
  spec.k4 = 0x00445566;
  spec.s3 = u"trois", spec.s4 = u"quatre";
  spec.placements[3] = 1, spec.g7 = 8;
  return spec;
}

TEST(ListElementStyleDesc, TheTaggedRecordRoundTripsByteExact) {
  const Bytes written = fixture::WriteListElementStyleDescRecord(GivenElement());
  CListElementStyleDesc desc;
  EXPECT_EQ(ReadInto(desc, written), written.size());
  EXPECT_EQ(desc.pszName, u"LST");
  EXPECT_EQ(desc.TextA.nBackColour, 0x00F0F0F0u);
  EXPECT_EQ(desc.K1, 0x00112233u);
  EXPECT_EQ(desc.S2, u"deux");
  EXPECT_EQ(desc.H4, 700);
  EXPECT_EQ(desc.Header.pszSkinName, u"skin.png");
  EXPECT_EQ(desc.nGetMargin(), 4);
  EXPECT_EQ(desc.Pair.First.nMargin, 4) << "the element's margin reaches the pair";
  EXPECT_EQ(desc.Kind.nKind, 2);
  EXPECT_EQ(desc.K4, 0x00445566u);
  EXPECT_EQ(desc.S4, u"quatre");
  EXPECT_EQ(desc.Placements[3], 1);
  EXPECT_EQ(desc.G7, 8u);
  EXPECT_EQ(desc.Header.CaptionStyle.bPrefix, 1u) << "the header shows mnemonics once read";
  EXPECT_EQ(desc.TextA.bPrefix, 0u);
  EXPECT_EQ(Written(desc), written);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

TEST(ListElementStyleDesc, VersionTable) {
  struct Row {
    const char* what;
    bool tagged;
    int32_t version;
    size_t cut;
    int32_t h3, h4;
    const char16_t* s4;
    uint32_t error;
  } rows[] = {{"the older form: the base record, then the version", false, 619, 0, 9, 700, u"quatre", 0},
              {"603: no H3", true, 603, 0, 17, 0, u"", 0},
              {"605: no tail length", true, 605, 0, 9, 0, u"", 0},
              {"606: a tail length, nothing else in it", true, 606, 0, 9, 0, u"", 0},
              {"H4 above 1000 is read as 0", true, 607, 0, 9, 0, u"", 0},
              {"704: a later tail is skipped", true, 704, 0, 9, 700, u"quatre", 0},
              {"705 is too new", true, 705, 0, 17, 0, u"", 10084},
              {"601 in the older form is too old", false, 601, 0, 17, 0, u"", 10014},
              {"one byte short", true, 619, 1, 9, 700, u"quatre", 10011},
              {"one field short", true, 619, 4, 9, 700, u"quatre", 10011}};
  for (const Row& row : rows) {
    fixture::ListElementStyleDescSpec spec = GivenElement();
    spec.tagged = row.tagged, spec.version = row.version;
    if (row.version == 607) spec.h4 = 1500;
    if (row.version == 704) spec.tailExtra = Bytes(5, 0xAB);
    Bytes bytes = fixture::WriteListElementStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CListElementStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.H3, row.h3) << row.what;
    EXPECT_EQ(desc.H4, row.h4) << row.what;
    EXPECT_EQ(desc.S4, row.s4) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut && !row.error) {
      EXPECT_EQ(cursor, bytes.size()) << row.what;
    }
  }
}

TEST(ListElementStyleDesc, TheRowStylesTakeThePairsFirstFontAndKeepTheirColours) {
  fixture::ListElementStyleDescSpec spec = GivenElement();
  spec.pair.first.font.face = u"Verdana";
  spec.a = fixture::TextOfColours(0x00010101, 0x00020202);
  CListElementStyleDesc desc;
  ReadInto(desc, fixture::WriteListElementStyleDescRecord(spec));
  EXPECT_EQ(std::u16string(desc.TextA.font.faceName), u"Verdana");
  EXPECT_EQ(std::u16string(desc.TextB.font.faceName), u"Verdana");
  EXPECT_EQ(desc.TextA.nFontColour, 0x00020202u);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
}

// What a damaged record reads into writes a record that reads back into
// the same: read, write, read again and write again give the same bytes.
template <class Desc>
void ExpectStableRereading(const Bytes& damaged, const char* what) {
  Desc first;
  ReadInto(first, damaged);
  testkinds::TakePendingCode();
  const Bytes once = Written(first);
  Desc second;
  ReadInto(second, once);
  EXPECT_EQ(testkinds::TakePendingCode(), 0u) << what;
  EXPECT_EQ(Written(second), once) << what;
}

TEST(ListElementStyleDesc, ADamagedRecordReadsBackAsItWasWritten) {
  const Bytes whole = fixture::WriteListElementStyleDescRecord(GivenElement());
  auto with = [](auto change) {
    fixture::ListElementStyleDescSpec spec = GivenElement();
    change(spec);
    return fixture::WriteListElementStyleDescRecord(spec);
  };
  auto withWord = [&](size_t at, uint32_t word) {
    Bytes bytes = whole;
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(word >> (8 * i));
    return bytes;
  };
  const struct Row {
    const char* what;
    Bytes bytes;
  } rows[] = {
      {"one byte short", Bytes(whole.begin(), whole.end() - 1)},
      {"one field short", Bytes(whole.begin(), whole.end() - 4)},
      {"cut inside the pair's record", Bytes(whole.begin(), whole.begin() + 40)},
      {"a tagged version too new: the pair is read, the rows follow it", withWord(0, 705)},
      {"a tagged version too old", withWord(0, 601)},
      {"the older form: the inset takes the stored number",
       with([](auto& spec) { spec.tagged = false, spec.pair.base.number = 5105; })},
      {"the older form with a version too new", with([](auto& spec) { spec.tagged = false, spec.version = 705; })},
      {"H4 out of range", with([](auto& spec) { spec.h4 = 1500; })},
      {"H4 negative", with([](auto& spec) { spec.h4 = -1; })},
      {"a tail longer than the data", with([](auto& spec) { spec.tailExtra = Bytes(3, 0); })},
      {"a header caption position below 0", with([](auto& spec) { spec.header.position = -4; })},
  };
  for (const Row& row : rows) ExpectStableRereading<CListElementStyleDesc>(row.bytes, row.what);
  fixture::CaptionedListStyleDescSpec captioned;
  captioned.element = GivenElement(), captioned.text = u"titre";
  const Bytes around = fixture::WriteCaptionedListStyleDescRecord(captioned);
  ExpectStableRereading<CCaptionedListStyleDesc>(Bytes(around.begin(), around.end() - 1), "captioned, one byte short");
  ExpectStableRereading<CCaptionedListStyleDesc>(Bytes{101, 0, 0, 0}, "captioned, a version above 100");
  ExpectStableRereading<CCaptionedListStyleDesc>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}, "captioned, a negative version");
}

TEST(CaptionedListStyleDesc, ItsRecordRoundTripsAndAVersionAbove100IsRefused) {
  struct Row {
    const char* what;
    uint32_t version;
    const char16_t* text;
    uint32_t error;
  } rows[] = {{"1: the text", 1, u"titre", 0},
              {"0: no text", 0, u"", 0},
              {"100 is the newest read", 100, u"titre", 0},
              {"101 is too new", 101, u"", 10084},
              {"a negative version is too old", 0xFFFFFFFF, u"", 10014}};
  for (const Row& row : rows) {
    fixture::CaptionedListStyleDescSpec spec;
    spec.version = row.version, spec.element = GivenElement(), spec.text = u"titre";
    const Bytes bytes = fixture::WriteCaptionedListStyleDescRecord(spec);
    CCaptionedListStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.T, row.text) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (row.error) continue;
    EXPECT_EQ(cursor, bytes.size()) << row.what;
    if (row.version == 1) {
      EXPECT_EQ(Written(desc), bytes) << row.what;
    }
  }
  CCaptionedListStyleDesc desc;
  ReadInto(desc, Bytes{1, 0, 0});
  EXPECT_EQ(testkinds::TakePendingCode(), 10014u) << "one byte short of the version";
}

TEST(CompactListStyleDesc, ItsRecordRoundTripsByteExactWithAndWithoutItsLayoutWord) {
  for (int32_t layout : {0, 3}) {
    fixture::CompactListStyleDescSpec spec;
    spec.base.name = u"ARB";
    spec.version = layout ? 8 : 6, spec.x4 = layout;
    spec.x2 = 4, spec.x3 = 5;
    spec.rowFont.face = u"Arial";
    // A font record keeps its style's text colour.
    spec.rowText = spec.rowFont.colour = 0x00010203, spec.rowBackground = 0x00040506;
    spec.selectedText = spec.selectedFont.colour = 0x00070809;
    spec.kind.kind = 2;
    spec.pairWord = 21, spec.text = u"noeud";
    spec.backgrounds[0] = spec.backgrounds[1] = 0x00040506;
    spec.texts[0] = spec.texts[1] = 0x00010203;
    const Bytes written = fixture::WriteCompactListStyleDescRecord(spec);
    CCompactListStyleDesc desc;
    EXPECT_EQ(ReadInto(desc, written), written.size()) << layout;
    EXPECT_EQ(desc.X2, 4) << layout;
    EXPECT_EQ(desc.X4, layout);
    EXPECT_EQ(std::u16string(desc.TextB.font.faceName), u"Arial") << layout;
    EXPECT_EQ(desc.Pair.Second.nFontColour, 0x00070809u) << layout;
    EXPECT_EQ(desc.Kind.nKind, 2) << layout;
    EXPECT_EQ(desc.Pair.nWord, 21) << layout;
    EXPECT_EQ(desc.T, u"noeud") << layout;
    EXPECT_EQ(Written(desc), written) << layout;
    EXPECT_EQ(testkinds::TakePendingCode(), 0u) << layout;
  }
}

TEST(CompactListStyleDesc, VersionTable) {
  struct Row {
    const char* what;
    int32_t version;
    size_t cut;
    int32_t x1, x4;
    const char16_t* text;
    uint32_t background, error;
  } rows[] = {{"1: X1 is 1 without being read", 1, 0, 1, 1, u"", 0xF4800000, 0},
              {"3: no kind record, X4 is 1", 3, 0, 7, 1, u"", 0xF4800000, 0},
              {"4: the kind record and T", 4, 0, 7, 0, u"noeud", 0xF4800000, 0},
              {"5: backgrounds, an omitted one is transparent", 5, 0, 7, 0, u"noeud", 0xFF000000, 0},
              {"6: text colours", 6, 0, 7, 0, u"noeud", 0xFF000000, 0},
              {"7: X4 without tail", 7, 0, 7, 2, u"noeud", 0xFF000000, 0},
              {"8: X4 and an empty tail", 8, 0, 7, 2, u"noeud", 0xFF000000, 0},
              {"one byte short: the empty tail's length is cut", 8, 1, 7, 2, u"noeud", 0xFF000000, 0},
              {"one field short: no X4", 7, 4, 7, 0, u"noeud", 0xFF000000, 0}};
  for (const Row& row : rows) {
    fixture::CompactListStyleDescSpec spec;
    spec.version = row.version, spec.x1 = 7, spec.x4 = 2, spec.text = u"noeud";
    spec.backgrounds[0] = spec.backgrounds[1] = 0xFBADC0DE;
    Bytes bytes = fixture::WriteCompactListStyleDescRecord(spec);
    bytes.resize(bytes.size() - row.cut);
    CCompactListStyleDesc desc;
    const uint32_t cursor = ReadInto(desc, bytes);
    EXPECT_EQ(desc.X1, row.x1) << row.what;
    EXPECT_EQ(desc.X4, row.x4) << row.what;
    EXPECT_EQ(desc.T, row.text) << row.what;
    EXPECT_EQ(desc.TextA.nBackColour, row.background) << row.what;
    EXPECT_EQ(testkinds::TakePendingCode(), row.error) << row.what;
    if (!row.cut) {
      EXPECT_EQ(cursor, bytes.size()) << row.what;
    }
  }
}

}  // namespace
