// The word readers and their filters, the word keys and weights, and the
// full-text index descriptions: options, checks, items and comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/errors/CXError.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextErrors.h"
#include "database/localfile/fulltext/FullTextWords.h"
#include "database/localfile/fulltext/WordReader.h"

namespace {

// Only errors of this module's type are turned into a code; 0 stands for an action that raised
// nothing.
uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

// The reader is given a pointer and a byte length, so the text must stay in place until the loop
// ends. Words come back as UTF-8 bytes. Release ends the text and sets the positions back to the
// start, which leaves the reader ready for another.
std::vector<std::string> ReadWords(CTextWordReader& reader, const std::u16string& text) {
  reader.SetText(text.data(), uint32_t(text.size() * 2), true, 0);
  std::vector<std::string> words;
  WordText word;
  while (reader.NextWord(word, nullptr)) words.emplace_back(word.Bytes());
  reader.Release();
  return words;
}

struct SReaderCase {
  const char* name;
  std::u16string text;
  // A word has to be longer than this to pass: with 1, the "l" of "l'été" is dropped. With 0 the
  // test adds no length filter at all.
  uint32_t minLength;
  bool upper, removeAccents;
  std::vector<std::string> expected;
};

class WordReaderTest : public ::testing::TestWithParam<SReaderCase> {};

TEST_P(WordReaderTest, GivesTheFilteredWords) {
  const SReaderCase& c = GetParam();
  CPlainTextWordReader reader(1);
  if (c.minLength) reader.AddFilter(std::make_shared<CMinLengthFilter>(c.minLength));
  if (c.upper || c.removeAccents) reader.AddFilter(std::make_shared<CWordNormalizer>(c.upper, c.removeAccents));
  EXPECT_EQ(ReadWords(reader, c.text), c.expected);
}

// Expected words are UTF-8 bytes: é is C3 A9 and É is C3 89. Upper-casing alone keeps the accent,
// and removing accents alone keeps the case, so only both together turn "café" into "CAFE".
INSTANTIATE_TEST_SUITE_P(
    Cases, WordReaderTest,
    ::testing::Values(
        SReaderCase{"ApostropheSeparates", u"l'\u00e9t\u00e9 ici", 0, false, false, {"l", "\xc3\xa9t\xc3\xa9", "ici"}},
        SReaderCase{"MinimumLengthDropsShortWords", u"l'\u00e9t\u00e9 ici", 1, false, false,
                    {"\xc3\xa9t\xc3\xa9", "ici"}},
        SReaderCase{"UpperCase", u"Caf\u00e9 noir", 0, true, false, {"CAF\xc3\x89", "NOIR"}},
        SReaderCase{"AccentsRemoved", u"Caf\u00e9 noir", 0, false, true, {"Cafe", "noir"}},
        SReaderCase{"Both", u"caf\u00e9", 0, true, true, {"CAFE"}},
        SReaderCase{"DigitsAreWordCharacters", u"a1b2, -x", 0, false, false, {"a1b2", "x"}},
        SReaderCase{"OnlySeparators", u" .,;!", 0, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordReader, PositionsRunAcrossTextsUntilRelease) {
  CPlainTextWordReader reader(0);
  reader.AddFilter(std::make_shared<CMinLengthFilter>(1));
  const std::u16string first = u"one a two", second = u"three";
  // Starts at a value that no word here can have, so the 0 expected for the first word must really
  // have been written.
  uint32_t position = 99;
  WordText word;
  reader.SetText(first.data(), uint32_t(first.size() * 2), true, 0);
  ASSERT_TRUE(reader.NextWord(word, &position));
  EXPECT_EQ(position, 0u);
  ASSERT_TRUE(reader.NextWord(word, &position));
  EXPECT_EQ(word.Bytes(), "two");
  // The dropped "a" takes no position, so "two" follows "one" directly. Phrase matching relies on
  // this: "red a apple" then counts as "red apple".
  EXPECT_EQ(position, 1u);
  // A new text without a Release in between continues the numbering, so "three" gets 2. This lets
  // several texts of one record share a single run of positions. After Release the same text
  // starts at 0 again.
  reader.SetText(second.data(), uint32_t(second.size() * 2), true, 0);
  ASSERT_TRUE(reader.NextWord(word, &position));
  EXPECT_EQ(position, 2u);
  EXPECT_FALSE(reader.NextWord(word, &position));
  reader.Release();
  reader.SetText(second.data(), uint32_t(second.size() * 2), true, 0);
  ASSERT_TRUE(reader.NextWord(word, &position));
  EXPECT_EQ(position, 0u);
  reader.Release();
}

TEST(WordReader, EightBitTextIsConvertedFromItsCharacterSet) {
  CPlainTextWordReader reader(1);
  const char text[] = "d\xe9j\xe0 vu";
  // The length is 7, without the literal's closing zero. With character set 0 the byte E9 is read
  // as é and comes out as the two UTF-8 bytes C3 A9.
  reader.SetText(text, 7, false, 0);
  WordText word;
  ASSERT_TRUE(reader.NextWord(word, nullptr));
  EXPECT_EQ(word.Bytes(), "d\xc3\xa9j\xc3\xa0");
  reader.Release();
}

TEST(WordReader, AZeroByteEndsThePlainText) {
  // A UTF-8 text is read where it lies: what follows its terminator is
  // not its text.
  CPlainTextWordReader reader(1);
  // The lengths 13 and 17 are given because a string made from the bare literal would stop at the
  // zero byte and lose "stale". The second text has extra blanks, also right before the zero, so
  // the last word ends at a separator and not at the terminator.
  for (const std::string& text : {std::string("one two\0stale", 13), std::string(" one  two \0 stale", 17)}) {
    // 65001 is the code page number of UTF-8.
    reader.SetText(text.data(), uint32_t(text.size()), false, 65001);
    std::vector<std::string> words;
    WordText word;
    while (reader.NextWord(word, nullptr)) words.emplace_back(word.Bytes());
    EXPECT_EQ(words, (std::vector<std::string>{"one", "two"}));
    reader.Release();
  }
}

TEST(WordReader, RefusesLevelTwoAndAbove) {
  // The constructor itself refuses the level, so no reader of an unsupported level can exist.
  EXPECT_EQ(nRaisedCode([] { CPlainTextWordReader reader(2); }), kErrWordLevel);
  EXPECT_EQ(nRaisedCode([] { CPlainTextWordReader reader(1); }), 0u);
}

TEST(WordKey, ShortWordsArePaddedAndLongOnesHashed) {
  // A key is 24 bytes: the first 20 of the word and then four for a hash. A word of exactly 20
  // bytes still fits whole and leaves the hash bytes at zero.
  const WordKey twenty = MakeWordKey("abcdefghijklmnopqrst");
  EXPECT_EQ(std::string(twenty.begin(), twenty.begin() + 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(twenty[20] | twenty[21] | twenty[22] | twenty[23], 0);
  const std::string longWord = "abcdefghijklmnopqrstu";
  const WordKey longKey = MakeWordKey(longWord);
  const uint32_t hash = nWordHash(longWord);
  // The hash covers the whole word, not just the part cut off, and is stored lowest byte first.
  // The top byte is widened before its shift, since as a plain int it could run into the sign bit.
  EXPECT_EQ(uint32_t(longKey[20] | longKey[21] << 8 | longKey[22] << 16 | uint32_t(longKey[23]) << 24), hash);
  // The two words share their first 20 bytes and differ in the last letter only, so nothing but
  // the hash keeps their keys apart.
  EXPECT_NE(MakeWordKey("abcdefghijklmnopqrstv"), longKey);
  // h = h * 33 + b, bytes signed.
  EXPECT_EQ(nWordHash("a"), 5381u * 33 + 'a');
  // The byte E9 counts as -23, not 233: 177573 - 23 = 177550. Reading it as unsigned would give
  // 177806 and a different key for long words with such bytes.
  EXPECT_EQ(nWordHash("\xe9"), 5381u * 33 - 23);
}

TEST(WordSet, WeightsFollowTheOccurrences) {
  CFullTextWordSet single;
  // Weights are computed after the last Add, because each one depends on the total over all the
  // words of the set.
  single.Add("alone");
  single.ComputeWeights();
  EXPECT_DOUBLE_EQ(single.Entries()[0].weight, 1 / 1.0115);

  CFullTextWordSet twice;
  twice.Add("a");
  twice.Add("b");
  twice.Add("a");
  twice.ComputeWeights();
  ASSERT_EQ(twice.Entries().size(), 2u);
  // With a twice and b once, the total is (1 + ln 2) + 1 = 2.693 and the scale for two distinct
  // words 1.955. So a weighs about 1.229 and b 0.726. The second "a" raises a count and makes no
  // third entry.
  const double total = 2 + std::log(2.0), scale = 2 / (1 + 0.0115 * 2);
  EXPECT_EQ(twice.Entries()[0].count, 2u);
  EXPECT_DOUBLE_EQ(twice.Entries()[0].weight, (1 + std::log(2.0)) / total * scale);
  EXPECT_DOUBLE_EQ(twice.Entries()[1].weight, 1 / total * scale);
}

class FullTextDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = new CFileDescription();
    file_->SetName(u"Docs");
    for (const char16_t* name : {u"Title", u"Body", u"Notes"}) {
      auto* item = new CItemDescription(name, 2, 40);
      file_->AddItem(item);
      item->Release();
    }
    file_->FinishLayout();
  }
  void TearDown() override { file_->Release(); }
  // Names are set first and then resolved against file_; an unknown name raises its error from
  // here. The result points at items of file_, so it must not be used once TearDown has released
  // the file.
  CFullTextDescription Described(std::u16string items) {
    CFullTextDescription description(u"Words", 1);
    description.SetPendingItems(std::move(items));
    description.ResolveItems(*file_);
    return description;
  }
  CFileDescription* file_ = nullptr;
};

TEST_F(FullTextDescriptionTest, KeepsTheFirstValueOfAnOption) {
  CFullTextDescription description(u"Words", 1);
  description.SetOption({kFullTextRtf, 1, {}}, u"Docs");
  // Setting an option again is no error; the second value is simply ignored.
  description.SetOption({kFullTextRtf, 2, {}}, u"Docs");
  ASSERT_NE(description.pFindOption(kFullTextRtf), nullptr);
  EXPECT_EQ(description.pFindOption(kFullTextRtf)->value, 1u);
  EXPECT_EQ(description.pFindOption(kFullTextHtml), nullptr);
}

// A conflict is found whichever of the two options comes first. Option 7 beside ignored case
// passes here, although an index built with option 7 at value 1 is refused later by its
// constructor: the description checks combinations and known numbers.
TEST_F(FullTextDescriptionTest, RefusesConflictingAndUnknownOptions) {
  struct SCase {
    std::vector<int32_t> options;
    uint32_t expected;
  };
  const SCase cases[] = {
      {{kFullTextIgnoreAccents, kFullTextOption7}, kErrOption7With1},
      {{kFullTextOption7, kFullTextIgnoreAccents}, kErrOption7With1},
      {{kFullTextOption6, kFullTextOption7}, kErrOption7With6},
      {{9}, kErrBadOption},
      {{-1}, kErrBadOption},
      {{kFullTextWordLevel}, 0},
      {{kFullTextIgnoreCase, kFullTextOption7}, 0},
  };
  for (const SCase& c : cases) {
    CFullTextDescription description(u"Words", 1);
    EXPECT_EQ(nRaisedCode([&] {
                for (int32_t id : c.options) description.SetOption({id, 1, {}}, u"Docs");
              }),
              c.expected);
  }
}

TEST_F(FullTextDescriptionTest, ValidateChecksNameItemsAndOptions) {
  // A default description has neither name nor items, so this also fixes that the name is checked
  // first.
  EXPECT_EQ(nRaisedCode([] { CFullTextDescription().Validate(); }), kErrNoIndexName);
  EXPECT_EQ(nRaisedCode([] { CFullTextDescription(u"Words", 1).Validate(); }), kErrNoIndexItems);
  CFullTextDescription described = Described(u"Title");
  EXPECT_EQ(nRaisedCode([&] { described.Validate(); }), 0u);
}

// The plus sign separates names, and the order written is the order kept. A trailing plus leaves
// an empty last name, which is refused as unknown and not skipped.
TEST_F(FullTextDescriptionTest, ResolvesItemNames) {
  const CFullTextDescription two = Described(u"Title+Body");
  ASSERT_EQ(two.Items().size(), 2u);
  EXPECT_EQ(two.Items()[0], file_->pGetItem(0));
  EXPECT_EQ(two.Items()[1], file_->pGetItem(1));
  EXPECT_EQ(nRaisedCode([&] { Described(u"Title+"); }), kErrUnknownIndexItem);
  EXPECT_EQ(nRaisedCode([&] { Described(u"Missing"); }), kErrUnknownIndexItem);
}

TEST_F(FullTextDescriptionTest, ComparesItemsInAnyOrderAndOptionsOnRequest) {
  CFullTextDescription a = Described(u"Title+Body"), b = Described(u"Body+Title"), c = Described(u"Title");
  EXPECT_TRUE(a.bIsSame(b, 0, nullptr));
  // Having all the items of the shorter list is not enough; the sets must be equal.
  EXPECT_FALSE(a.bIsSameItems(c, nullptr));
  a.SetOption({kFullTextMinLength, 3, {}}, u"Docs");
  b.SetOption({kFullTextMinLength, 4, {}}, u"Docs");
  // The minimum lengths are 3 and 4 now, but without the options flag the comparison does not look
  // at them.
  EXPECT_TRUE(a.bIsSame(b, 0, nullptr));
  EXPECT_FALSE(a.bIsSame(b, CFullTextDescription::kCompareOptions, nullptr));
  CXError differences;
  // Here both parts differ: c has one item and no option, b two items and a minimum length. The
  // comparison does not stop at the first difference, so the message has two lines, items first,
  // joined by a line break with none at the end.
  EXPECT_FALSE(c.bIsSame(b, CFullTextDescription::kCompareOptions, &differences));
  // Every difference is a line of the message naming the index.
  const std::u16string message = differences.pszMessage ? differences.pszMessage : u"";
  EXPECT_EQ(message, u"The items of the full-text index Words differ.\r\nThe options of the full-text index Words differ.");
}

TEST_F(FullTextDescriptionTest, ClonesOntoAnotherFileByItemNames) {
  CFileDescription* other = new CFileDescription();
  auto* body = new CItemDescription(u"Body", 2, 40);
  other->AddItem(body);
  body->Release();
  other->FinishLayout();
  // Items are matched by name, not by position: Body is second in file_ but first in the other
  // file.
  const CFullTextDescription copy = Described(u"Title+Body").CloneInto(*other);
  ASSERT_EQ(copy.Items().size(), 2u);
  // The other file has no Title. Its slot stays, as a null pointer, so the remaining items keep
  // their places; code that walks the items of a clone has to expect null.
  EXPECT_EQ(copy.Items()[0], nullptr);
  EXPECT_EQ(copy.Items()[1], other->pGetItem(0));
  EXPECT_EQ(copy.GetName(), u"Words");
  other->Release();
}

}  // namespace
