/*
 * Checks the free functions that append, prepend, cut, repeat, search and format CRefString texts
 * in wide or 8-bit form. Texts are made with Wide and Ansi and read back with WideOf and AnsiOf;
 * block pointers and flags are compared directly to see whether a block was shared, kept or
 * replaced. The changing functions return 0 for success, while the searching ones return an index
 * or -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringOperations.h"
#include "tests/support/RefStringTexts.h"

namespace {

TEST(RefStringOperations, AppendingSharesOrCopiesAndTakesTheOthersMarker) {
  CRefString abc = Wide(u"abc"), empty;
  const char* block = abc.pText();
  EXPECT_EQ(nAppendString(abc, empty), 0);
  EXPECT_EQ(abc.pText(), block) << "appending nothing keeps the block";
  EXPECT_EQ(nAppendString(empty, abc), 0);
  EXPECT_EQ(empty.pText(), abc.pText()) << "an empty string shares the other's block";
  CRefString marked = Wide(u"z");
  marked.SetFlags(marked.nFlags() | kRefStringEndsWithMarker);
  CRefString plain = Wide(u"xy");
  ASSERT_EQ(nAppendString(plain, marked), 0);
  EXPECT_EQ(WideOf(plain), u"xyz");
  EXPECT_TRUE(plain.nFlags() & kRefStringEndsWithMarker);
  // The marker describes the end of the text, so it follows the right-hand side: set after the
  // marked "z" was added, gone after the unmarked "!".
  ASSERT_EQ(nAppendString(plain, Wide(u"!")), 0);
  EXPECT_FALSE(plain.nFlags() & kRefStringEndsWithMarker);
  CRefString ansi = Ansi("ab");
  ASSERT_EQ(nConcatAnsi(ansi, Ansi("cd")), 0);
  EXPECT_EQ(AnsiOf(ansi), "abcd");
}

TEST(RefStringOperations, PrependsAndTruncates) {
  CRefString ab = Ansi("ab");
  ASSERT_EQ(nPrependAnsi(ab, "xy", 2), 0);
  EXPECT_EQ(AnsiOf(ab), "xyab");
  EXPECT_EQ(ab.pszGetA()[4], 0) << "terminated";
  // A count of 0 adds nothing, whatever the pointer refers to.
  EXPECT_EQ(nPrependAnsi(ab, "q", 0), 0);
  EXPECT_EQ(AnsiOf(ab), "xyab");
  CRefString w = Wide(u"cd");
  ASSERT_EQ(nPrependWide(w, u"ab", 2), 0);
  EXPECT_EQ(WideOf(w), u"abcd");

  CRefString shared = Ansi("abcdef");
  CRefString holder = shared;
  // With two holders the cut must be made on a copy, since writing a terminator into the shared
  // block would shorten both texts.
  ASSERT_EQ(nTruncateAnsi(shared, 2), 0);
  EXPECT_EQ(AnsiOf(shared), "ab");
  EXPECT_EQ(AnsiOf(holder), "abcdef") << "the other holder keeps the full text";
  ASSERT_EQ(nTruncateAnsi(shared, 0), 0);
  EXPECT_TRUE(shared.bIsNull());
  CRefString own = Ansi("abcdef");
  own.SetFlags(kRefStringEndsWithMarker);
  const char* block = own.pText();
  ASSERT_EQ(nTruncateAnsi(own, 3), 0);
  EXPECT_EQ(AnsiOf(own), "abc");
  EXPECT_EQ(own.pText(), block) << "an unshared block is cut in place";
  EXPECT_EQ(own.pszGetA()[3], 0);
  EXPECT_FALSE(own.nFlags() & kRefStringEndsWithMarker) << "the marker went with the cut end";
  EXPECT_EQ(nTruncateAnsi(holder, 6), 0);
  EXPECT_EQ(AnsiOf(holder), "abcdef") << "n at the length changes nothing";
}

TEST(RefStringOperations, TakesParts) {
  const CRefString text = Ansi("abcdef");
  const struct {
    int32_t start, length;
    // Start 6 is the end of the text and gives nothing; a length of 10 from start 2 is cut to the
    // 4 characters left; -1 takes the rest.
    const char* part;
  } cases[] = {{2, -1, "cdef"}, {6, 1, ""}, {2, 10, "cdef"}, {0, 0, ""}, {-1, 2, ""}, {5, 1, "f"}};
  for (const auto& c : cases) {
    CRefString out = Ansi("old");
    MidPart(text, &out, c.start, c.length, false);
    EXPECT_EQ(AnsiOf(out), c.part) << c.start << "," << c.length;
  }
  CRefString out;
  MidPart(Wide(u"abcdef"), &out, 2, 2, true);
  EXPECT_EQ(WideOf(out), u"cd");
  // A length of -1 means the whole text here as well.
  LeftAnsi(text, &out, -1);
  EXPECT_EQ(AnsiOf(out), "abcdef");
  LeftAnsi(text, &out, 2);
  EXPECT_EQ(AnsiOf(out), "ab");
  LeftAnsi(text, &out, 0);
  EXPECT_TRUE(out.bIsNull());
}

TEST(RefStringOperations, RepeatsAndMakesOneCharacterStrings) {
  CRefString out = Ansi("old");
  ASSERT_EQ(nRepeatAnsi(out, Ansi("ab"), 3), 0);
  EXPECT_EQ(AnsiOf(out), "ababab");
  for (int32_t count : {0, -1}) {
    ASSERT_EQ(nRepeatAnsi(out, Ansi("ab"), count), 0);
    EXPECT_TRUE(out.bIsNull()) << count;
  }
  // The argument is a character code, not a digit: 4 gives U+0004.
  ASSERT_EQ(InitWideChar(&out, 4), 0);
  EXPECT_EQ(WideOf(out), std::u16string(1, u'\x4'));
  ASSERT_EQ(InitAnsiChar(&out, 0), 0);
  // The length is compared because a text holding a zero character looks empty as a C string.
  EXPECT_EQ(out.nByteLength(), 1u) << "code 0 gives one character";
}

TEST(RefStringOperations, FindsACharacterOfASet) {
  // The search starts at index 2, past the comma at 1, and finds the semicolon at 3. The order of
  // characters in the set doesn't matter.
  EXPECT_EQ(nFindCharOfAnsi(Ansi("a,b;c"), ";,", 2), 3);
  EXPECT_EQ(nFindCharOfAnsi(Ansi("abc"), "", 0), -1);
  EXPECT_EQ(nFindCharOfWide(Wide(u"a\tb"), u"\t", 0), 1);
}

TEST(RefStringOperations, Formats) {
  CRefString out;
  ASSERT_EQ(nFormatAnsi(out, "%s-%03d", "x", 7), 0);
  EXPECT_EQ(AnsiOf(out), "x-007");
  ASSERT_EQ(out.nFormat(u"%s=%d", u"n", 42), 0);
  EXPECT_EQ(WideOf(out), u"n=42");
  // "%%" becomes a single percent sign and "%d" becomes 5, so the result is itself a format.
  ASSERT_EQ(InitFormatAnsi(&out, "%%0%dd", 5), 0);
  EXPECT_EQ(AnsiOf(out), "%05d") << "the format of a zero-padded number";
}

}  // namespace
