/*
 * Exercises texts held through a plain char16_t pointer whose address is passed to each function,
 * so that the function can reallocate or free the text. An empty result is stored as a null
 * pointer, and a null pointer reads as an empty text. Several tests pass a text, or part of it, as
 * the source of its own change, which requires the new text to be built before the old one is
 * released. The narrow character family is checked for the same behaviour.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/heapstrings/HeapString.h"

namespace {

// A holder that frees its text at the end of the test.
struct Holder {
  char16_t* p = nullptr;
  ~Holder() { HStrFree(&p); }
  // Null and empty look the same here, so tests that care about the difference compare p itself.
  std::u16string Text() const { return p ? std::u16string(p) : std::u16string(); }
};

TEST(HeapString, AssignAndFree) {
  Holder h;
  HStrAssign(&h.p, u"abc");
  EXPECT_EQ(h.Text(), u"abc");
  char16_t* before = h.p;
  HStrAssign(&h.p, h.p);  // its own pointer: nothing
  EXPECT_EQ(h.p, before);
  EXPECT_EQ(h.Text(), u"abc");
  HStrAssign(&h.p, u"");
  EXPECT_EQ(h.p, nullptr);
  HStrAssignN(&h.p, u"abcdef", 4);
  EXPECT_EQ(h.Text(), u"abcd");
  // The count is an upper limit: copying stops at the terminator, after 2 characters.
  HStrAssignN(&h.p, u"ab", 10);
  EXPECT_EQ(h.Text(), u"ab");
  // The source lies inside the buffer being replaced, so freeing that buffer before the copy would
  // lose it.
  HStrAssignN(&h.p, h.p + 1, 1);  // a part of its own text
  EXPECT_EQ(h.Text(), u"b");
  HStrAssignN(&h.p, nullptr, 3);
  EXPECT_EQ(h.p, nullptr);
}

TEST(HeapString, ConcatAppendPrepend) {
  Holder h;
  // A null part counts as an empty one.
  HStrConcat3(&h.p, u"a", nullptr, u"c");
  EXPECT_EQ(h.Text(), u"ac");
  HStrConcat3(&h.p, h.p, u"-", h.p);  // parts from its own text
  EXPECT_EQ(h.Text(), u"ac-ac");
  HStrConcat3(&h.p, nullptr, u"", nullptr);
  EXPECT_EQ(h.p, nullptr);
  const char16_t withTerminator[] = {u'a', u'b', u'c', 0};
  HStrAppendN(&h.p, withTerminator, 4);  // the terminator is not copied
  EXPECT_EQ(h.Text(), u"abc");
  EXPECT_EQ(h.Text().size(), 3u);
  HStrAppendN(&h.p, u"xyz", 0);
  HStrAppendN(&h.p, nullptr, 2);
  EXPECT_EQ(h.Text(), u"abc");
  HStrAppendN(&h.p, h.p, 2);  // appending its own text survives the reallocation
  EXPECT_EQ(h.Text(), u"abcab");
  HStrPrepend(&h.p, u">");
  EXPECT_EQ(h.Text(), u">abcab");
  HStrPrepend(&h.p, u"");
  EXPECT_EQ(h.Text(), u">abcab");
  Holder empty;
  HStrAppendDot(&empty.p);
  EXPECT_EQ(empty.Text(), u".");
  HStrPrepend(&empty.p, u"x");
  HStrAppendDot(&empty.p);
  EXPECT_EQ(empty.Text(), u"x..");
}

TEST(HeapString, LeftTruncateSplit) {
  Holder source, destination;
  HStrAssign(&source.p, u"abcdef");
  HStrLeft(&source.p, &destination.p, 3);
  EXPECT_EQ(destination.Text(), u"abc");
  // Returns the length before the cut, 6, not the 2 characters that remain.
  EXPECT_EQ(nHStrTruncate(&source.p, 2), 6);
  EXPECT_EQ(source.Text(), u"ab");
  EXPECT_EQ(nHStrTruncate(&source.p, 5), 2);  // beyond the length: unchanged
  EXPECT_EQ(source.Text(), u"ab");
  Holder part;
  // Cuts at the first dot only: the part before it is stored and the rest is returned. Without a
  // dot the stored part becomes null and the whole text is returned.
  EXPECT_EQ(std::u16string(pszSplitAtDot(&part.p, u"table.column.x")), u"column.x");
  EXPECT_EQ(part.Text(), u"table");
  EXPECT_EQ(std::u16string(pszSplitAtDot(&part.p, u"plain")), u"plain");
  EXPECT_EQ(part.p, nullptr);
}

TEST(HeapString, FindAndReplace) {
  Holder h;
  HStrAssign(&h.p, u"one Two one");
  EXPECT_EQ(nHStrFind(&h.p, u"one", 0), 0);
  // The last argument is the index where the search starts; from 1 the first match is the second
  // word, at 8. A start beyond the end finds nothing.
  EXPECT_EQ(nHStrFind(&h.p, u"one", 1), 8);
  EXPECT_EQ(nHStrFind(&h.p, u"two", 0), -1);
  EXPECT_EQ(nHStrFindNoCase(&h.p, u"two", 0), 4);
  EXPECT_EQ(nHStrFind(&h.p, u"one", 50), -1);
  HStrReplace(&h.p, u"one", u"1", false);
  EXPECT_EQ(h.Text(), u"1 Two 1");
  HStrReplace(&h.p, u"TWO", u"deux", true);
  EXPECT_EQ(h.Text(), u"1 deux 1");
  HStrReplace(&h.p, u"1", u"", false);  // removes every occurrence
  EXPECT_EQ(h.Text(), u" deux ");
  // An empty search text changes nothing, rather than matching at every position.
  HStrReplace(&h.p, u"", u"x", false);
  EXPECT_EQ(h.Text(), u" deux ");
  HStrReplace(&h.p, u" deux ", u"", false);
  EXPECT_EQ(h.p, nullptr);
  Holder dots;
  HStrAssign(&dots.p, std::u16string(600, u'.').c_str());
  // Inserted text is not searched again, otherwise each new dot would match and the replacement
  // would not end. 600 dots therefore give exactly 1200.
  HStrReplace(&dots.p, u".", u"..", false);  // 1200 characters: an allocated work buffer
  EXPECT_EQ(dots.Text(), std::u16string(1200, u'.'));
}

TEST(HeapString, TokensAndEquality) {
  Holder h, token;
  HStrAssign(&h.p, u"a;b;;c");
  // Two separators in a row enclose an empty token that still counts as found, so c has index 3
  // and index 4 is past the end.
  const struct {
    int32_t index;
    bool found;
    const char16_t* token;
  } cases[] = {{0, true, u"a"}, {1, true, u"b"}, {2, true, u""}, {3, true, u"c"}, {4, false, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(bHStrExtractToken(&h.p, c.index, u";", &token.p), c.found) << c.index;
    if (c.found) EXPECT_EQ(token.Text(), c.token);
  }
  Holder abc;
  HStrAssign(&abc.p, u"a;b;c");
  EXPECT_TRUE(bHStrExtractToken(&abc.p, 2, u";", &token.p));
  EXPECT_EQ(token.Text(), u"c");
  EXPECT_FALSE(bHStrExtractToken(&abc.p, 3, u";", &token.p));
  Holder empty;
  // A null text has no tokens, not even an empty one at index 0.
  EXPECT_FALSE(bHStrExtractToken(&empty.p, 0, u";", &token.p));
  EXPECT_TRUE(bHStrEqualNoCase(&empty.p, u""));
  EXPECT_TRUE(bHStrEqualNoCase(&empty.p, nullptr));
  EXPECT_FALSE(bHStrEqualNoCase(&empty.p, u"a"));
  // The comparison ignores accents as well as case, but not a difference in length.
  HStrAssign(&h.p, u"\u00C9l\u00E8ve");
  EXPECT_TRUE(bHStrEqualNoCase(&h.p, u"ELEVE"));
  EXPECT_FALSE(bHStrEqualNoCase(&h.p, u"ELEVES"));
}

TEST(HeapString, Formatting) {
  Holder h;
  EXPECT_EQ(HStrFormat(&h.p, u"%s=%d", u"x", 42), 4);
  EXPECT_EQ(h.Text(), u"x=42");
  // %S takes a narrow text inside the wide format. The result counts only the 5 characters added,
  // not the 9 of the whole text.
  EXPECT_EQ(HStrAppendFormat(&h.p, u" [%S]", "ok"), 5);
  EXPECT_EQ(h.Text(), u"x=42 [ok]");
  // A conversion longer than its estimate is still formatted whole.
  EXPECT_EQ(HStrFormat(&h.p, u"%.600f", 1e300), 902);  // 301 digits, point, 600 decimals
  EXPECT_EQ(h.Text().substr(0, 4), u"1000");
  Holder fresh;
  // 2.25 is exact in binary, so it lies halfway and rounds to the even digit, 2.2; the zeros fill
  // the width of 5.
  EXPECT_EQ(HStrNewFormat(&fresh.p, u"%05.1f", 2.25), 5);
  EXPECT_EQ(fresh.Text(), u"002.2");
}

TEST(HeapString, AnsiFamily) {
  // No Holder guards this pointer: the empty assignment at the end of the test is what frees it.
  char* p = nullptr;
  HStrAssignAnsi(&p, "abc");
  HStrAppendAnsiN(&p, "def", 2);
  EXPECT_STREQ(p, "abcde");
  HStrAssignAnsiN(&p, "xyz", 1);
  EXPECT_STREQ(p, "x");
  ASSERT_NE(HStrReserveAnsi(&p, 10), nullptr);
  HStrAssignAnsi(&p, "");
  EXPECT_EQ(p, nullptr);
}

}  // namespace
