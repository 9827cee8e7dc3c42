/*
 * Runs the text-editing operations over tables of cases, each case once with 8-bit and once with
 * 16-bit operands. Of builds an operand in the width asked for, a lambda passes it to the
 * operation, and ExpectBothWidths compares the two results with one expected text. The last two
 * tests instead bind a small CLimitedStringAllocator to see what a result holds when it cannot be
 * completed. Those tests depend on order: large operands are built before the binding, and results
 * are released before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/StringAllocator.h"
#include "common/values/TypeCodes.h"
#include "tests/support/LimitedStringAllocator.h"
#include "vm/builtins/text/TextEdit.h"

namespace {

// The count is passed explicitly, so zero units inside a text such as "..a\0b" survive the
// assignment.
CRefString Wide(const std::u16string& text) {
  CRefString out;
  out.nAssignWide(text.data(), int32_t(text.size()));
  return out;
}
CRefString Ansi(const std::string& text) {
  CRefString out;
  out.nAssignAnsi(text.data(), int32_t(text.size()));
  return out;
}
// A null pointer is exchanged for an empty literal before it reaches the string constructor. The
// length comes from the object, so a zero unit does not end the comparison early.
std::u16string WideOf(const CRefString& text) { return {text.pszGet() ? text.pszGet() : u"", text.nWideLength()}; }
std::string AnsiOf(const CRefString& text) { return {text.pszGetA() ? text.pszGetA() : "", text.nByteLength()}; }
// Each byte becomes one unit by plain conversion, so only ASCII texts may be passed. Where char is
// signed, a byte of 0xF0 would turn into 0xFFF0.
std::u16string Widened(const std::string& text) { return {text.begin(), text.end()}; }

// Runs an operation on the 8-bit and the 16-bit form of the same texts and
// checks both results.
template <typename Run>
void ExpectBothWidths(const std::string& expected, Run run, const std::string& label) {
  // Both runs share this result, so the 16-bit run starts with the 8-bit result still in it and
  // must replace it fully. A failing ASSERT leaves only this helper; the caller's loop goes on
  // with its next case.
  CRefString out;
  ASSERT_EQ(run(false, &out), 0) << label;
  EXPECT_EQ(AnsiOf(out), expected) << label;
  ASSERT_EQ(run(true, &out), 0) << label;
  EXPECT_EQ(WideOf(out), Widened(expected)) << label;
}

CRefString Of(const std::string& text, bool wide) { return wide ? Wide(Widened(text)) : Ansi(text); }

TEST(TextEdit, StrippingTakesTheSetAtTheEndsAndInside) {
  struct SCase {
    const char* text;
    const char* set;  // null: the blank
    // The values add up: 1 strips the start, 2 the end, 4 the inside. With 4 alone "  a  b  "
    // becomes "  ab  ": the blanks at both ends stay and those between a and b go.
    uint32_t flags;
    const char* stripped;
  };
  // A text made up wholly of blanks is emptied by 3 but untouched by 4, since without a character
  // outside the set there is no inside.
  const SCase cases[] = {
      {"  a  b  ", nullptr, 3, "a  b"}, {"  a  b  ", nullptr, 4, "  ab  "}, {"  a  b  ", nullptr, 7, "ab"},
      {"  a  b  ", nullptr, 1, "a  b  "}, {"  a  b  ", nullptr, 2, "  a  b"}, {"xxaxx", "x", 1, "axx"},
      {"xxaxx", "", 3, "xxaxx"},       {"   ", nullptr, 3, ""},         {"   ", nullptr, 4, "   "},
      {"-+a+-b-", "+-", 7, "ab"},      {"", nullptr, 7, ""},           {"a", nullptr, 7, "a"},
  };
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.stripped,
        [&](bool wide, CRefString* out) {
          const CRefString text = Of(c.text, wide), set = Of(c.set ? c.set : "", wide);
          // Null and an empty set are different requests: null strips blanks, while an empty set
          // strips nothing and leaves "xxaxx" whole.
          const CRefString* given = c.set ? &set : nullptr;
          return wide ? TextTrimSetWide(out, text, given, c.flags) : TextTrimSetAnsi(out, text, given, c.flags);
        },
        c.text);
  }
}

TEST(TextEdit, StrippingOneEndStopsAtTheFirstCharacterOutsideTheSet) {
  struct SCase {
    // std::string rather than a char pointer, because one case holds a zero character and needs
    // its count of 5.
    std::string text;
    std::string set;
    std::string end;
    std::string start;
  };
  const SCase cases[] = {
      {"..a.b..", ".", "..a.b", "a.b.."}, {"....", ".", "", ""}, {"ab", "", "ab", "ab"}, {"", ".", "", ""},
      // The start is read up to its first zero unit; the end keeps its count.
      {std::string("..a\0b", 5), ".", std::string("..a\0b", 5), "a"},
  };
  // In the case with the zero, the start operation sees only "..a" and gives "a". The end
  // operation sees all five characters, finds b last, which is not in the set, and removes
  // nothing.
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.end, [&](bool wide, CRefString* out) { return TextTrimSetEnd(out, Of(c.text, wide), Of(c.set, wide), wide); },
        c.text);
    ExpectBothWidths(
        c.start,
        [&](bool wide, CRefString* out) { return TextTrimSetStart(out, Of(c.text, wide), Of(c.set, wide), wide); },
        c.text);
  }
}

// Blanks at the end go before the separator is looked at, so "C:\data " gains its backslash
// directly after the a. A forward slash counts as a separator too. An empty or blank text gets
// none, and dropping removes a single separator even when two stand at the end.
TEST(TextEdit, FolderSeparators) {
  struct SCase {
    const char* text;
    const char* ensured;
    const char* dropped;
  };
  const SCase cases[] = {
      {"C:\\data ", "C:\\data\\", "C:\\data"},
      {"C:/data/", "C:/data/", "C:/data"},
      {"", "", ""},
      {"C:\\data\\\\", "C:\\data\\\\", "C:\\data\\"},
      {"  ", "", ""},
  };
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.ensured, [&](bool wide, CRefString* out) { return TextEnsureFolderSeparator(out, Of(c.text, wide), wide); },
        c.text);
    ExpectBothWidths(
        c.dropped, [&](bool wide, CRefString* out) { return TextDropFolderSeparator(out, Of(c.text, wide), wide); },
        c.text);
  }
}

TEST(TextEdit, CompletingCutsOrFills) {
  struct SCase {
    int32_t length;
    const char* fill;  // null: none given
    // Held as std::string because the empty fill pads with zero characters, which a char pointer
    // would cut off.
    std::string completed;
  };
  // Only the first character of the fill is used: "ab" brought to 5 with "*-" gives "ab***". A
  // length below that of the text cuts it, and zero or a negative length gives an empty text.
  const SCase cases[] = {
      {5, nullptr, "ab   "}, {5, "*-", "ab***"}, {1, nullptr, "a"}, {0, nullptr, ""},
      {-3, nullptr, ""},     {2, "*", "ab"},     {4, "", std::string("ab\0\0", 4)},
  };
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.completed,
        [&](bool wide, CRefString* out) {
          const CRefString fill = Of(c.fill ? c.fill : "", wide);
          // An absent fill must arrive as null, which pads with blanks; a pointer to an empty text
          // pads with zeros instead.
          return TextComplete(out, Of("ab", wide), c.length, c.fill ? &fill : nullptr, wide);
        },
        std::to_string(c.length));
  }
}

TEST(TextEdit, InsertingAndReplacingARange) {
  // Insert positions count from 1 and are clamped: 0 acts like 1, and 10 in "abc" appends like 4.
  // Position 2 puts X before the b.
  for (const auto& [position, inserted] :
       std::vector<std::pair<int32_t, std::string>>{{0, "Xabc"}, {1, "Xabc"}, {2, "aXbc"}, {4, "abcX"}, {10, "abcX"}}) {
    ExpectBothWidths(
        inserted, [&](bool wide, CRefString* out) { return TextInsert(out, Of("abc", wide), Of("X", wide), position, wide); },
        inserted);
  }
  struct SCase {
    // Unlike the insert position above, this index counts from 0: index 1 with count 2 takes "bc"
    // out of "abcd".
    int32_t index;
    int32_t count;
    const char* inserted;
    const char* result;
  };
  // An index past the end appends, a negative count removes nothing, and a count reaching past the
  // end stops there, so 1 and 9 leave just "a".
  const SCase cases[] = {
      {1, 2, "XY", "aXYd"}, {0, 0, "X", "Xabcd"}, {4, 3, "X", "abcdX"}, {9, 1, "X", "abcdX"},
      {1, -5, "X", "aXbcd"}, {1, 9, "", "a"},     {0, 4, "", ""},
  };
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.result,
        [&](bool wide, CRefString* out) {
          return wide ? TextReplaceRangeWide(out, Of("abcd", wide), c.index, c.count, Of(c.inserted, wide))
                      : TextReplaceRangeAnsi(out, Of("abcd", wide), c.index, c.count, Of(c.inserted, wide));
        },
        c.result);
  }
}

TEST(TextEdit, ReplacingEveryOccurrence) {
  struct SCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* result;
  };
  // The search goes on behind each match and does not look into the replacement, or "a" to "aa"
  // would never finish. Matches do not overlap: "aaa" holds one "aa", and the last a stays. An
  // empty pattern matches nowhere.
  const SCase cases[] = {
      {"banana", "a", "aa", "baanaanaa"}, {"banana", "", "x", "banana"}, {"banana", "na", "", "ba"},
      {"aaa", "aa", "b", "ba"},           {"", "a", "b", ""},            {"abc", "abc", "", ""},
  };
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.result,
        [&](bool wide, CRefString* out) {
          return TextReplace(out, Of(c.text, wide), Of(c.pattern, wide), Of(c.replacement, wide), 0, wide);
        },
        c.text);
  }
}

TEST(TextEdit, ReplacingCandidatesTakesTheEarliestAndThenTheLongest) {
  struct SCase {
    std::vector<const char*> candidates;
    const char* replacement;
    const char* result;
  };
  // Position decides first and length second. In "banana" the candidate "an" at the second
  // character beats the longer "nan" at the third, which gives "b__a". With "a" and "an" the
  // longer wins twice, then "a" matches the final letter, whichever is listed first.
  const SCase cases[] = {
      {{"a", "an"}, "_", "b___"}, {{"an", "a"}, "_", "b___"}, {{"na", "b"}, "", "a"},
      {{"x", ""}, "_", "banana"}, {{}, "_", "banana"},        {{"an", "nan"}, "_", "b__a"},
  };
  for (const SCase& c : cases) {
    ExpectBothWidths(
        c.result,
        [&](bool wide, CRefString* out) {
          std::vector<CRefString> held;
          for (const char* candidate : c.candidates) held.push_back(Of(candidate, wide));
          // Pointers are taken only after held is complete, since a push_back may move its
          // elements and leave earlier pointers dangling.
          std::vector<const CRefString*> candidates;
          for (const CRefString& candidate : held) candidates.push_back(&candidate);
          return TextReplaceAny(out, Of("banana", wide), candidates, Of(c.replacement, wide), 0, wide);
        },
        c.result);
  }
}

TEST(TextEdit, RemovingCandidates) {
  ExpectBothWidths(
      "bnn",
      [](bool wide, CRefString* out) {
        const CRefString a = Of("a", wide), none = Of("", wide);
        // The empty candidate beside "a" shows that it matches nothing and does not hinder the
        // other one.
        const CRefString* candidates[] = {&a, &none};
        return TextRemoveAny(out, Of("banana", wide), candidates, 0, wide);
      },
      "remove");
}

TEST(TextEdit, ReversingAndComplementing) {
  ExpectBothWidths("cba", [](bool wide, CRefString* out) { return TextReverse(out, Of("abc", wide), wide); }, "reverse");
  CRefString out;
  // A surrogate pair is reversed unit by unit.
  ASSERT_EQ(TextReverse(&out, Wide(u"a\xD83D\xDE00"), true), 0);
  // The literal is split because a is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  EXPECT_EQ(WideOf(out), u"\xDE00\xD83D" u"a");
  // Complementing inverts the bits of each unit within its own width: 0x0F becomes 0xF0, and
  // 0x00FF becomes 0xFF00.
  ASSERT_EQ(TextComplement(&out, Ansi("\x0F")), 0);
  EXPECT_EQ(AnsiOf(out), "\xF0");
  ASSERT_EQ(TextComplement(&out, Wide(u"\x00FF")), 0);
  EXPECT_EQ(WideOf(out), u"\xFF00");
  // A null text gives a null result, even though out still holds the previous one.
  ASSERT_EQ(TextComplement(&out, CRefString()), 0);
  EXPECT_TRUE(out.bIsNull());
}

}  // namespace

// Memory running out while a result is built leaves the part built so far:
// the leading pieces of the result that could be held.
TEST(TextEdit, AResultKeepsThePartBuiltWhenMemoryRunsOut) {
  constexpr uint32_t kLimit = 1000;
  std::string pairs;
  for (int i = 0; i < 1000; ++i) pairs += "ab";
  std::string kept8, kept16;
  // Each "ab" turns into "aXYZ", four units. The limit of 1,000 bytes therefore holds 250 groups
  // in 8-bit form and 125 in 16-bit form.
  for (int i = 0; i < 250; ++i) kept8 += "aXYZ";  // 1,000 bytes
  for (int i = 0; i < 125; ++i) kept16 += "aXYZ";  // 500 units
  // Built before the limited allocator is bound: the 1,000 pairs alone take 2,000 bytes, or 4,000
  // when wide. The bool wide serves as index, 0 for the 8-bit entry and 1 for the 16-bit one, with
  // 2 added for the short text.
  const CRefString texts[] = {Of(pairs, false), Of(pairs, true), Of("ab", false), Of("ab", true)};
  const CRefString patterns[] = {Of("b", false), Of("b", true)};
  const CRefString replacements[] = {Of("XYZ", false), Of("XYZ", true)};
  CLimitedStringAllocator limited(kLimit);
  BindStringAllocator(&limited);
  for (bool wide : {false, true}) {
    // Declared inside the loop so that its text is released while the limited allocator is still
    // bound.
    CRefString out;
    EXPECT_NE(TextReplace(&out, texts[wide], patterns[wide], replacements[wide], 0, wide), 0);
    EXPECT_EQ(wide ? WideOf(out) : Widened(AnsiOf(out)), Widened(wide ? kept16 : kept8)) << wide;
    // One unit more than the limit in bytes, so the padding cannot be held in either width and the
    // unpadded "ab" remains.
    EXPECT_NE(TextComplete(&out, texts[2 + wide], int32_t(kLimit) + 1, nullptr, wide), 0);
    EXPECT_EQ(wide ? WideOf(out) : Widened(AnsiOf(out)), u"ab") << wide;
  }
  BindStringAllocator(nullptr);
}

// A result longer than any text is refused, never written into a block
// sized by a count that wrapped past 32 bits: 65,536 replacements of 65,537
// units each are 2^32 + 65,536 units.
TEST(TextEdit, AResultBeyondTheLongestTextKeepsThePiecesThatFit) {
  const CRefString text = Of(std::string(65536, 'a'), true);
  const CRefString pattern = Of("a", true);
  const CRefString replacement = Of(std::string(65537, 'x'), true);
  // One replacement takes 131,074 bytes and fits; two would take 262,148 and do not. The result
  // therefore keeps exactly one.
  CLimitedStringAllocator limited(200000);
  BindStringAllocator(&limited);
  CRefString out;
  EXPECT_EQ(TextReplace(&out, text, pattern, replacement, 0, true), kResultTooLong);
  EXPECT_EQ(WideOf(out), Widened(std::string(65537, 'x')));
  // The text came from the limited allocator, so it is given back before the binding ends rather
  // than by the destructor afterwards.
  out.Release();
  BindStringAllocator(nullptr);
}
