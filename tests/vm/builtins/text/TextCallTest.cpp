/*
 * Checks the operations beneath the text functions: cutting parts, the end-of-text result,
 * bringing arguments to a common type, hashing, and the state kept for iterations over texts.
 * Tests with a result run the operation through the fixture's Direct, which supplies a result
 * entry and a current call, and then compare type, text and error number. The iteration tests work
 * on the library object's own entries, found by a key taken from the text's identity or contents.
 */
#include <gtest/gtest.h>

#include "tests/vm/builtins/text/TextCallFixture.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextIterationState.h"
#include "vm/builtins/text/TextParts.h"

namespace {

using namespace textcalls;

class TextCallTest : public CTextCallTest {};

TEST_F(TextCallTest, LeftPartsKeepTheTypeAndRejectNegativeLengths) {
  struct SCase {
    const char* name;
    STextArg text;
    int32_t n;
    bool bAcceptNegative;
    SResult expected;
    int32_t error;
  };
  // Lengths count 16-bit units, so 2 covers one whole surrogate pair. A negative length gives the
  // single character 4 and error 1100, or an empty text when the option accepts it; an argument
  // that is no text gives an empty wide text.
  const SCase cases[] = {
      {"two of three", Wide(u"abc"), 2, false, WideResult(u"ab"), 0},
      {"more than the length", Wide(u"abc"), 9, false, WideResult(u"abc"), 0},
      {"zero", Wide(u"abc"), 0, false, WideResult(u""), 0},
      {"negative", Wide(u"abc"), -1, false, WideResult(kEot), 1100},
      {"negative accepted", Wide(u"abc"), -1, true, WideResult(u""), 0},
      {"8-bit", Ansi("abc"), 2, false, AnsiResult("ab"), 0},
      {"8-bit negative", Ansi("abc"), -1, false, AnsiResult("\x04"), 1100},
      {"buffer", Buffer(std::string("a\0c", 3)), 2, false, AnsiResult(std::string("a\0", 2), kTextBuffer), 0},
      {"buffer zero", Buffer("abc"), 0, false, AnsiResult("", kTextBuffer), 0},
      {"number", Number(), 2, false, WideResult(u""), 0},
      {"surrogate pair", Wide(u"\U0001F600x"), 2, false, WideResult(u"\U0001F600"), 0},
  };
  for (const SCase& c : cases) {
    // The option bits outlive a call, so each case sets them anew instead of inheriting those of
    // the case before.
    SetVmOptionBits(c.bAcceptNegative ? kAcceptNegativeNumbers : 0);
    EXPECT_EQ(Direct([&](STextCall& call) { TextLeft(call, c.text, c.n); }), c.expected) << c.name;
    // Direct clears the error before it runs the operation, so the number read here belongs to
    // this case alone.
    EXPECT_EQ(nError(), c.error) << c.name;
  }
}

TEST_F(TextCallTest, MiddlePartsFollowThePositionAndLengthRules) {
  struct SCase {
    const char* name;
    STextArg text;
    int32_t position, length;
    bool bAcceptNegative;
    SResult expected;
    int32_t error;
  };
  // Positions count from 1, and 0 acts like 1, as does a negative position when accepted. An
  // accepted negative length runs to the end: position 2 with -5 gives "bcdef". A refused position
  // reports 1101 and a refused length 1100. Lengths past the end are cut, so 5 with 9 in "abcdef"
  // gives "ef".
  const SCase cases[] = {
      {"to the end", Wide(u"abcdef"), 3, kLengthToEnd, false, WideResult(u"cdef"), 0},
      {"position 1", Wide(u"abcdef"), 1, 2, false, WideResult(u"ab"), 0},
      {"position 0", Wide(u"abcdef"), 0, 2, false, WideResult(u"ab"), 0},
      {"last unit", Wide(u"abcdef"), 6, kLengthToEnd, false, WideResult(u"f"), 0},
      {"just beyond", Wide(u"abcdef"), 7, kLengthToEnd, false, WideResult(u""), 0},
      {"length zero", Wide(u"abcdef"), 2, 0, false, WideResult(u""), 0},
      {"negative position", Wide(u"abcdef"), -1, kLengthToEnd, false, WideResult(kEot), 1101},
      {"negative position accepted", Wide(u"abcdef"), -1, 2, true, WideResult(u"ab"), 0},
      {"negative length", Wide(u"abcdef"), 2, -5, false, WideResult(kEot), 1100},
      {"negative length accepted", Wide(u"abcdef"), 2, -5, true, WideResult(u"bcdef"), 0},
      {"zero character kept", Wide(std::u16string(u"a\0b", 3)), 2, 2, false, WideResult(std::u16string(u"\0b", 2)), 0},
      {"8-bit", Ansi("abcdef"), 5, 9, false, AnsiResult("ef"), 0},
      {"8-bit negative position", Ansi("abc"), -2, 1, false, AnsiResult("\x04"), 1101},
      {"buffer", Buffer("abcdef"), 2, 3, false, AnsiResult("bcd", kTextBuffer), 0},
  };
  for (const SCase& c : cases) {
    SetVmOptionBits(c.bAcceptNegative ? kAcceptNegativeNumbers : 0);
    EXPECT_EQ(Direct([&](STextCall& call) { TextMiddle(call, c.text, c.position, c.length); }), c.expected) << c.name;
    EXPECT_EQ(nError(), c.error) << c.name;
  }
}

TEST_F(TextCallTest, TheEndOfTextResultHasTheWidthOfTheTypeCode) {
  EXPECT_EQ(Direct([](STextCall& call) { ReturnEot(call, nullptr, nullptr, kTextWidePointer); }), WideResult(kEot));
  EXPECT_EQ(Direct([](STextCall& call) { ReturnEot(call, nullptr, nullptr, kTextAnsiPointer); }),
            AnsiResult("\x04"));
  // For a buffer there is no end-of-text result, and the type of the result entry stays 0.
  EXPECT_EQ(Direct([](STextCall& call) { ReturnEot(call, nullptr, nullptr, kTextBuffer); }).nType, 0);
}

TEST_F(TextCallTest, UnificationConvertsToTheWidestTypeAndReleasesItsTemporaries) {
  const STextArg wide = Wide(u"é"), ansi = Ansi("\xE9"), buffer = Buffer(std::string("A\0", 2));
  {
    SUnifiedArgs block;
    // The 8-bit argument is the narrower one, so it is converted: byte E9 becomes the unit U+00E9.
    EXPECT_EQ(nUnifyStringArgs2(block, ansi, wide), kTextWide);
    EXPECT_EQ(std::u16string(block[0].pszGet()), u"é");
    EXPECT_EQ(&block[1], &wide.text) << "a value of the common type is not copied";
    SUnifiedArgs asWide;
    EXPECT_EQ(nUnifyStringArgs2(asWide, buffer, wide), kTextWide);
    // The bytes 41 00 form the one unit 0x0041, low byte first.
    EXPECT_EQ(std::u16string(asWide[0].pszGet()), u"A") << "a buffer is read as UTF-16";
  }
  SUnifiedArgs block;
  EXPECT_EQ(nUnifyStringArgs2(block, buffer, ansi), kTextAnsi);
  // Between a buffer and an 8-bit text the 8-bit type wins, so only the buffer needs a temporary.
  EXPECT_EQ(block.nTemporaries, 1);
  ReleaseUnifiedArgs(block);
  EXPECT_EQ(block.nTemporaries, 0);
  // With the inner blocks out of scope and this one released, the argument alone still holds its
  // text.
  EXPECT_EQ(buffer.text.nRefCount(), 1);
  SUnifiedArgs none;
  EXPECT_EQ(nUnifyStringArgs2(none, Number(), Number()), kTextNone);
}

TEST_F(TextCallTest, TheHashReadsBytesAsSigned) {
  EXPECT_EQ(nTextHashWide(CRefString()), 5381u);
  // The hash starts at 5381 and takes each unit as hash * 33 + unit: 177573 + 97 = 177670 for "a".
  EXPECT_EQ(nTextHashWide(Wide(u"a").text), 5381u * 33 + 'a');
  // Byte FF counts as -1, giving 177572; read as unsigned it would give 177828, and the key would
  // change.
  EXPECT_EQ(nTextHashAnsi(Ansi("\xFF").text), 5381u * 33 - 1);
  EXPECT_EQ(nTextKey(Wide(u"a", 77), Wide(u"a").text, true), 77u) << "the identity word wins";
}

TEST_F(TextCallTest, SixIterationsUseTheInlineEntriesThenTheOverflow) {
  CVMLibraryObject& call = Call();
  SIterationEntry* entries[6] = {};
  // Keys 1 to 5 fill the inline entries in order, and key 6 finds them full and goes to the
  // overflow. Position is ten times the key, so an entry shows whose it is.
  for (uint32_t key = 1; key <= 6; ++key) entries[key - 1] = AddIterState(call, key, int32_t(key) * 10, 0);
  EXPECT_EQ(call.stringIterationOverflow.size(), 1u);
  for (uint32_t key = 1; key <= 5; ++key) EXPECT_EQ(entries[key - 1], &call.stringIterations[key - 1]);
  EXPECT_EQ(FindIterState(call, 6)->position, 60);
  // Key 3 sat at inline index 2, which is the place key 7 gets below, although the overflow is in
  // use at that time.
  RemoveIterState(call, FindIterState(call, 3));
  EXPECT_EQ(FindIterState(call, 3), nullptr);
  EXPECT_EQ(AddIterState(call, 7, 70, 1), &call.stringIterations[2]) << "the freed inline slot is reused";
  // Removing an overflow entry takes it out of the container, whereas an inline entry is only
  // marked free for the next key.
  RemoveIterState(call, FindIterState(call, 6));
  EXPECT_TRUE(call.stringIterationOverflow.empty());
  EXPECT_EQ(FindIterState(call, 0), nullptr) << "key 0 marks a free entry";
}

TEST_F(TextCallTest, EqualTextsWithoutIdentityShareAnEntry) {
  // Two separate objects with equal contents: without an identity word the key comes from the text
  // itself, so both lead to the same iteration.
  const STextArg a = Wide(u"same"), b = Wide(u"same");
  EXPECT_EQ(nTextKey(a, a.text, true), nTextKey(b, b.text, true));
  EXPECT_NE(nTextKey(a, a.text, true), nTextKey(Wide(u"other"), Wide(u"other").text, true));
}

}  // namespace
