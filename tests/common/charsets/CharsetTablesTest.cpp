#include <gtest/gtest.h>

#include <string>

#include "common/charsets/CharacterSets.h"
#include "common/charsets/Nations.h"
#include "common/charsets/NumberText.h"

namespace {

TEST(CharsetTablesTest, CharsetsCodePagesAndLanguages) {
  struct Case { uint32_t charset, codePage, language; };
  for (Case c : {Case{0, 1252, 0}, Case{255, 1252, 0}, Case{1, 0, 0}, Case{128, 932, 17}, Case{130, 1361, 18},
                 Case{136, 950, 1028}, Case{204, 1251, 1049}, Case{238, 1250, 21}, Case{65001, 65001, 0}})
    EXPECT_EQ(nCharsetToCodePage(c.charset), c.codePage) << c.charset;
  EXPECT_EQ(nCharsetToLanguage(134), 2052u);
  EXPECT_EQ(nCharsetToLanguage(222), 30u);
  struct Lang { uint32_t id, charset; };
  for (Lang l : {Lang{0x0404, 136}, Lang{0x0804, 134}, Lang{0x0C1A, 204}, Lang{0x081A, 238}, Lang{0x042B, 65001},
                 Lang{0x0419, 204}, Lang{0x0409, 0}, Lang{0x0843, 204}, Lang{0x0443, 238}})
    EXPECT_EQ(nLanguageToCharset(l.id), l.charset) << std::hex << l.id;
}

TEST(CharsetTablesTest, IdentifierCharacters) {
  struct Case { char16_t ch; bool start, part; };
  for (Case c : {Case{u'7', false, true}, Case{u'_', true, true}, Case{u'@', true, true}, Case{u'-', false, false},
                 Case{0x2013, false, false}, Case{0x3001, false, false}, Case{0x4E00, true, true},
                 Case{0xD7, false, false}, Case{0xFF10, false, true}, Case{0xFF21, true, true}, Case{0xFF02, false, false}})
    EXPECT_TRUE(bIsIdentifierStart(c.ch) == c.start && bIsIdentifierChar(c.ch) == c.part) << int(c.ch);
}

TEST(CharsetTablesTest, Nations) {
  struct Case { uint32_t nation, lcid, charset, language; };
  for (Case c : {Case{1, 1036, 0, 5}, Case{37, 1050, 238, 25}, Case{48, 1050, 238, 36}, Case{19, 1024, 1, 201},
                 Case{32, 1024, 238, 20}, Case{65, 1081, 1, 50}, Case{0, 1024, 0, 0}, Case{66, 1024, 0, 0},
                 Case{100, 1024, 0, 0}}) {
    EXPECT_EQ(nNationToLcid(c.nation), c.lcid) << c.nation;
    EXPECT_EQ(nNationToCharset(c.nation), c.charset) << c.nation;
    EXPECT_EQ(nNationToLanguageCode(c.nation), c.language) << c.nation;
  }
  EXPECT_EQ(nLanguageCodeToNation(201), 19);
  EXPECT_EQ(nLanguageCodeToNation(51), -1);
  EXPECT_EQ(std::u16string(pFindNation(64)->szCode), u"15");
  EXPECT_EQ(std::u16string(pFindNation(64)->szLocale), u"");
  for (uint32_t n = 1; n <= kNationCount; ++n) EXPECT_EQ(nLanguageCodeToNation(nNationToLanguageCode(n)), int32_t(n));
}

TEST(CharsetTablesTest, MulDivRoundsHalfAwayFromZero) {
  EXPECT_EQ(nMulDiv(7, 3, 2), 11);
  EXPECT_EQ(nMulDiv(-7, 3, 2), -11);
  EXPECT_EQ(nMulDiv(7, 3, -2), -11);
  EXPECT_EQ(nMulDiv(1, 1, 0), -1);
  EXPECT_EQ(nMulDiv(65536, 65536, 1), -1);
  EXPECT_EQ(nMulDiv(100000, 100000, 100000), 100000);
}

TEST(CharsetTablesTest, RoundingNumberText) {
  struct Case { const char16_t* text; int32_t digits; const char16_t* expected; };
  for (Case c : {Case{u"1.23456e2", 4, u"123.5"}, Case{u"-0.0004", 0, u"0"}, Case{u"9.99", 2, u"10"},
                 Case{u"  +12.50  ", 3, u"12.5"}, Case{u"1234", 2, u"1200"}, Case{u"0.0456", 2, u"0.046"},
                 Case{u"1.5e-3", 2, u"0.0015"}, Case{u"-999", 1, u"-1000"}}) {
    char16_t buf[100] = {};
    std::u16string(c.text).copy(buf, 80);
    RoundNumberText(buf, c.digits);
    EXPECT_EQ(std::u16string(buf), c.expected) << std::string(c.text, c.text + std::u16string(c.text).size());
  }
  char16_t text[10] = u"9.9";
  IncrementDigitText(text, text + 2);
  EXPECT_EQ(std::u16string(text), u"10.0");
}

}  // namespace
