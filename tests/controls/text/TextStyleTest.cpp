/*
 * Builds text style blocks byte by byte, reads them with CTextStyle::Read and checks the fields
 * and the final stream position. The first word selects the layout: 601 and 602 are versions, and
 * in the row without a version it is already the text colour. In that test the style starts with
 * values of its own, which shows whether reading keeps or clears what a layout does not carry. A
 * round trip through bWrite expects 602 with an effect and 601 without.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/text/TextStyle.h"

namespace {

// A text style block written by hand from its layout.
class Block {
 public:
  Block& Word(uint32_t value) {
    // Low byte first: 602 is 0x25A and goes out as 5A 02 00 00.
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(value >> (8 * i)));
    return *this;
  }
  // The font: 28 bytes of metrics, the face as 32 bytes of 8-bit text, a word.
  Block& Font(const char* face, uint8_t height) {
    std::vector<uint8_t> metrics(28, 0);
    metrics[0] = height;
    bytes_.insert(bytes_.end(), metrics.begin(), metrics.end());
    char name[32] = {};
    // At most 31 characters are copied into a zeroed array, so the face stays terminated.
    std::strncpy(name, face, sizeof name - 1);
    bytes_.insert(bytes_.end(), name, name + 32);
    return Word(0x55);
  }
  std::unique_ptr<CBinaryStream> Stream() const {
    auto stream = std::make_unique<CBinaryStream>();
    stream->WriteBytes(bytes_.data(), uint32_t(bytes_.size()));
    // Writing leaves the position at the end, so it goes back for the reader.
    stream->bSetPosition(0);
    return stream;
  }
  size_t nSize() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

CTextStyle StyleWithEffect() {
  CTextStyle style;
  style.bMultiLine = 1;
  style.nEffect = 3;
  style.nEffectColour = 0x111111;
  return style;
}

TEST(TextStyle, EachVersionReadsWhatItCarries) {
  struct Row {
    const char* what;
    Block block;
    uint32_t multiLine, effect, effectColour;
  } rows[] = {
      {"no version word: the multi-line flag stays, no effect",
       Block().Word(0x0000FF).Word(1).Word(2).Word(3).Font("Tahoma", 13), 1, 0, 0x111111},
      {"601: the effect goes", Block().Word(601).Word(0x0000FF).Word(1).Word(2).Word(3).Font("Tahoma", 13).Word(0),
       0, 0, 0x111111},
      {"602: the effect and its colours",
       Block().Word(602).Word(0x0000FF).Word(1).Word(2).Word(3).Font("Tahoma", 13).Word(1).Word(4).Word(0xABCDEF).Word(7),
       1, 4, 0xABCDEF},
  };
  for (Row& row : rows) {
    CTextStyle style = StyleWithEffect();
    auto stream = row.block.Stream();
    CTextStyle::Read(*stream, style);
    // The read must use up the block exactly: 80 bytes without a version, 88 for 601 and 100 for
    // 602.
    EXPECT_EQ(stream->nPosition(), row.block.nSize()) << row.what;
    EXPECT_EQ(style.nTextColour, 0x0000FFu) << row.what;
    EXPECT_EQ(style.nVerticalAlignment, 2u) << row.what;
    EXPECT_EQ(style.nHorizontalAlignment, 3u) << row.what;
    EXPECT_EQ(std::u16string(style.font.faceName), u"Tahoma") << row.what;
    EXPECT_EQ(style.nFontWord, 0x55u) << row.what;
    EXPECT_EQ(style.bMultiLine, row.multiLine) << row.what;
    EXPECT_EQ(style.nEffect, row.effect) << row.what;
    EXPECT_EQ(style.nEffectColour, row.effectColour) << row.what;
  }
}

TEST(TextStyle, ABlockEndingInsideItsFourWordsLeavesThemAlone) {
  CTextStyle style;
  style.nTextColour = 9;
  // Two of the four words after the version are there, so the colour must stay 9 although its own
  // word, 1, is present.
  auto stream = Block().Word(601).Word(1).Word(2).Stream();
  CTextStyle::Read(*stream, style);
  EXPECT_EQ(style.nTextColour, 9u);
  EXPECT_EQ(style.nEffect, 0u);
}

TEST(TextStyle, WhatIsWrittenReadsBack) {
  for (bool effect : {false, true}) {
    CTextStyle style = effect ? StyleWithEffect() : CTextStyle();
    style.nTextColour = 0x123456;
    style.nRenderingSwitch = 1;
    const char16_t face[] = u"Arial";
    std::memcpy(style.font.faceName, face, sizeof face);
    CBinaryStream out;
    ASSERT_TRUE(style.bWrite(out));
    out.bSetPosition(0);
    EXPECT_EQ(out.ReadInt32(), effect ? 602u : 601u);
    // The check above consumed the version word, which Read needs to see first.
    out.bSetPosition(0);
    CTextStyle back;
    CTextStyle::Read(out, back);
    EXPECT_EQ(out.nPosition(), out.nSize());
    EXPECT_EQ(back.nTextColour, 0x123456u);
    EXPECT_EQ(back.nRenderingSwitch, 1u);
    EXPECT_EQ(std::u16string(back.font.faceName), u"Arial");
    EXPECT_EQ(back.nEffect, style.nEffect);
    EXPECT_EQ(back.bMultiLine, style.bMultiLine);
  }
}

}  // namespace
