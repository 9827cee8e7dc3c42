// The HTML and RTF word readers, and the automatic reader's choice.
#include <gtest/gtest.h>

#include <random>

#include "database/localfile/fulltext/HtmlWordReader.h"
#include "database/localfile/fulltext/RtfWordReader.h"

namespace {

// The length comes from the string, so bytes after an embedded zero are offered to the reader too.
// Release at the end lets the tests use one reader for several texts.
std::vector<std::string> ReadWords(CTextWordReader& reader, const std::string& text, uint32_t characterSet = 0) {
  reader.SetText(text.data(), uint32_t(text.size()), false, characterSet);
  std::vector<std::string> words;
  WordText word;
  while (reader.NextWord(word, nullptr)) words.emplace_back(word.Bytes());
  reader.Release();
  return words;
}

struct SMarkupCase {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

class HtmlWordReaderTest : public ::testing::TestWithParam<SMarkupCase> {};

TEST_P(HtmlWordReaderTest, GivesTheWordsOfThePage) {
  CHtmlWordReader reader(1);
  EXPECT_EQ(ReadWords(reader, GetParam().text), GetParam().expected);
}

// A known entity is part of its word, even a non-breaking space, while an unknown one splits the
// text and its name is read as a word. Numeric references keep their low 16 bits: 65601 - 65536 =
// 65, an "A". Inline tags and comments leave a word whole, paragraph ends and line breaks cut it.
// A script is skipped only if its tag has no attributes, and meta keywords are read only when the
// name comes before the content.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlWordReaderTest,
    ::testing::Values(
        SMarkupCase{"AmpersandEntityJoins", "AT&amp;T", {"AT&T"}},
        SMarkupCase{"NonBreakingSpaceJoins", "one&nbsp;two", {"one\xc2\xa0two"}},
        SMarkupCase{"UnknownEntitySeparates", "one&bogus;two", {"one", "bogus", "two"}},
        SMarkupCase{"ParagraphEndBreaks", "one</p>two", {"one", "two"}},
        SMarkupCase{"BoldDoesNotBreak", "bo<b>ld</b>er", {"bolder"}},
        SMarkupCase{"LineBreakBreaks", "one<BR>two", {"one", "two"}},
        SMarkupCase{"HexReference", "x&#x263A;y", {"x\xe2\x98\xbay"}},
        SMarkupCase{"DecimalAboveSixteenBits", "a&#65601;", {"aA"}},
        SMarkupCase{"CommentSkipped", "a<!-- hidden -->b c", {"ab", "c"}},
        SMarkupCase{"UnclosedComment", "a<!-- hidden", {"a"}},
        SMarkupCase{"ScriptSkipped", "x<script>var y;</script> z", {"x", "z"}},
        SMarkupCase{"ScriptWithAttributesRead", "<script type=\"t\">var</script>", {"var"}},
        SMarkupCase{"StyleSkipped", "<style>p{}</style>text", {"text"}},
        SMarkupCase{"QuotedBracketInTag", "<a title=\"x>y\">link</a>", {"link"}},
        SMarkupCase{"KeywordsMeta", "<meta name=\"keywords\" content=\"red, blue\">body", {"red", "blue", "body"}},
        SMarkupCase{"ContentBeforeName", "<meta content=\"red\" name=\"keywords\">body", {"body"}},
        SMarkupCase{"OtherMeta", "<meta name=\"author\" content=\"me\">body", {"body"}},
        SMarkupCase{"TagAtTheEnd", "word<", {"word"}},
        SMarkupCase{"AmpersandAtTheEnd", "word&", {"word"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlWordReader, DeclaredCharsetWinsOverTheFiles) {
  CHtmlWordReader reader(1);
  // Under the set passed in, the last two bytes would be two characters; the declaration makes
  // them one é.
  const std::string page = "<head><meta charset=utf-8></head>caf\xc3\xa9";
  EXPECT_EQ(ReadWords(reader, page, 0), std::vector<std::string>{"caf\xc3\xa9"});
  // The same reader then takes a page with no declaration, and E9 is read in the passed set again:
  // the charset of the page before must not carry over.
  EXPECT_EQ(ReadWords(reader, "caf\xe9", 0), std::vector<std::string>{"caf\xc3\xa9"});
}

class RtfWordReaderTest : public ::testing::TestWithParam<SMarkupCase> {};

TEST_P(RtfWordReaderTest, GivesTheWordsOfTheBody) {
  CRtfWordReader reader(1);
  EXPECT_EQ(ReadWords(reader, GetParam().text), GetParam().expected);
}

// A hex escape follows the font's character set or the code page: E8 is č under set 238, E9 is й
// in 1251. Unicode escapes are read as four hex digits; the decimal form adds nothing, and the
// text up to the next blank goes with it, giving "cafy". A binary block is skipped by its count,
// so "\bin3 xyz" vanishes and "ab" joins; a count beyond the end just ends the text. A tab joins
// words, a paragraph mark parts them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfWordReaderTest,
    ::testing::Values(
        SMarkupCase{"ParagraphBreaks", "{\\rtf1 one\\par two}", {"one", "two"}},
        SMarkupCase{"TabJoins", "{\\rtf1 one\\tab two}", {"onetwo"}},
        SMarkupCase{"InfoSkipped", "{\\rtf1{\\info{\\title Secret}{\\keywords key}}body}", {"body"}},
        SMarkupCase{"PictureSkipped", "{\\rtf1{\\pict\\pngblip 89504e47}after}", {"after"}},
        SMarkupCase{"FontCharset", "{\\rtf1{\\fonttbl{\\f0\\fcharset238 X;}}\\f0 \\'e8}", {"\xc4\x8d"}},
        SMarkupCase{"AnsiCodePage", "{\\rtf1\\ansicpg1251 \\'e9}", {"\xd0\xb9"}},
        SMarkupCase{"UnicodeHex", "{\\rtf1 caf\\u00e9}", {"caf\xc3\xa9"}},
        SMarkupCase{"UnicodeDecimalIgnored", "{\\rtf1 caf\\u233?x y}", {"cafy"}},
        SMarkupCase{"BinarySkipped", "{\\rtf1 a\\bin3 xyzb}", {"ab"}},
        SMarkupCase{"BinaryPastTheEnd", "{\\rtf1 a\\bin99 xy", {"a"}},
        SMarkupCase{"UnbalancedBraces", "}}}a{{{b", {"ab"}},
        SMarkupCase{"ZeroByteEnds", std::string("a b\0c", 5), {"a", "b"}},
        SMarkupCase{"DoubleBackslashBreaks", "a\\\\b", {"a", "b"}},
        SMarkupCase{"HexAtTheEnd", "a\\'e", {"a"}},
        SMarkupCase{"NoFontTableKeepsTheCodePage", "\\ansicpg1251\\f0 \\'e9", {"\xd0\xb9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoWordReader, ChoosesTheReaderOfEachText) {
  // The choice is made for each text anew: one object reads RTF, then HTML, then plain text below.
  CAutoWordReader both(1, true, true);
  EXPECT_EQ(ReadWords(both, "{\\rtf1 one\\tab two}"), std::vector<std::string>{"onetwo"});
  // The outer brackets keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(ReadWords(both, "x <!-- y --> bo<b>ld"), (std::vector<std::string>{"x", "bold"}));
  // RTF only at the very start; without HTML recognition tags are text.
  EXPECT_EQ(ReadWords(both, " {\\rtf1 a}"), (std::vector<std::string>{"rtf1", "a"}));
  CAutoWordReader rtfOnly(1, true, false);
  EXPECT_EQ(ReadWords(rtfOnly, "<br>x"), (std::vector<std::string>{"br", "x"}));
  // Tags are recognised in UTF-16 text as well, and in capitals: the title's tags must not turn up
  // as words.
  const std::u16string wide = u"<TITLE>Caf\u00e9</TITLE>";
  both.SetText(wide.data(), uint32_t(wide.size() * 2), true, 0);
  WordText word;
  ASSERT_TRUE(both.NextWord(word, nullptr));
  EXPECT_EQ(word.Bytes(), "Caf\xc3\xa9");
  both.Release();
}

// Markup-heavy random texts, cut anywhere: every reader ends its words
// inside the text.
TEST(MarkupWordReaders, SurviveDamagedTexts) {
  // A fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(97);
  std::string alphabet = "<>&#;x\\{}'\"!-/abcmetapruf0123456789 \xe9";
  // Added on its own, since a string made from a literal would stop at the zero byte.
  alphabet.push_back('\0');
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 39, so empty texts are covered too.
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    // The rounds alternate between word levels 0 and 1, the two that the readers accept.
    CHtmlWordReader html(round % 2);
    CRtfWordReader rtf(round % 2);
    CAutoWordReader automatic(1, true, true);
    // The casts give the list a single element type, which three different pointer types would not
    // have.
    for (CTextWordReader* reader : {static_cast<CTextWordReader*>(&html), static_cast<CTextWordReader*>(&rtf),
                                    static_cast<CTextWordReader*>(&automatic)}) {
      // No particular words are expected. The reading has to come to an end, and each word
      // reported must hold at least one byte.
      for (const std::string& word : ReadWords(*reader, text)) EXPECT_FALSE(word.empty());
    }
  }
}

}  // namespace
