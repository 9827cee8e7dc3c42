// The heap wide string operations the communication library adds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "common/text/Utf8.h"
#include "communication/common/strings/HeapWideStrings.h"

namespace {

// A holder freed at the end of the test.
struct SHolder {
  char16_t* text = nullptr;
  explicit SHolder(const char16_t* value = nullptr) { HStrAssign(&text, value); }
  ~SHolder() { std::free(text); }
  std::string Utf8() const { return Utf16ToUtf8(HStrGet(&text)); }
};

TEST(HeapWideStrings, ConstructionAndReading) {
  char16_t* holder = reinterpret_cast<char16_t*>(0x1);
  HStrInit(&holder);
  EXPECT_EQ(holder, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(HStrGet(&holder)), "") << "a null holder reads as the empty text";
  EXPECT_EQ(nHStrLen(&holder), 0);
  HStrInitAnsi(&holder, "\x80uro");
  EXPECT_EQ(Utf16ToUtf8(HStrGet(&holder)), "\xE2\x82\xACuro") << "code page 1252";
  SHolder copy;
  HStrInitCopy(&copy.text, &holder);
  EXPECT_TRUE(bHStrEqualHolder(&copy.text, &holder));
  SHolder joined;
  HStrInitConcat(&holder, &joined.text, u"s");
  EXPECT_EQ(joined.Utf8(), "\xE2\x82\xACuros");
  HStrClear(&holder);
  EXPECT_EQ(holder, nullptr);
  SHolder empty(u"");
  char16_t* none = nullptr;
  EXPECT_TRUE(bHStrEqualHolder(&none, &empty.text)) << "null equals the empty text";
}

TEST(HeapWideStrings, CharactersAndCounts) {
  SHolder s;
  HStrAssignChar(&s.text, u'x');
  EXPECT_EQ(s.Utf8(), "x");
  HStrAssignChar(&s.text, 0);
  EXPECT_EQ(s.text, nullptr) << "0 frees";
  HStrAppendChar(&s.text, 0);
  EXPECT_EQ(s.text, nullptr) << "0 on an empty holder leaves it null";
  HStrAppendChar(&s.text, u'a');
  HStrAppendChar(&s.text, u'b');
  EXPECT_EQ(s.Utf8(), "ab");
  const char16_t withTerminator[] = {u'a', 0, u'b'};
  HStrAssignCount(&s.text, withTerminator, 3);
  EXPECT_EQ(s.text[2], u'b') << "the terminator inside the count is copied";
  EXPECT_EQ(nHStrCharAt(&s.text, 1), 0);
  HStrAssignCount(&s.text, nullptr, 3);
  EXPECT_EQ(s.text, nullptr);
}

TEST(HeapWideStrings, NumbersOfTheText) {
  struct SCase {
    const char16_t* text;
    int32_t base, position, count;
    int64_t expected;
  } cases[] = {
      {u"1aG", 16, 0, -1, 26},  // G ends the scan
      {u"12a", 10, 0, -1, 12},
      {u"x7fz", 16, 1, 2, 127},
      {u"", 10, 0, -1, 0},
      {u"-5", 10, 0, -1, 0},  // no sign
      {u"99", 10, 5, -1, 0},  // past the end
  };
  for (const SCase& c : cases) {
    SHolder s(c.text);
    EXPECT_EQ(nHStrToInt64(&s.text, c.base, c.position, c.count), c.expected) << Utf16ToUtf8(c.text);
  }
}

TEST(HeapWideStrings, FieldsCutAtASeparator) {
  SHolder s(u"a;b;c");
  int32_t start = -1, length = -1;
  struct SCase {
    int32_t n;
    bool found;
    int32_t start, length;
  } cases[] = {{0, true, 0, 1}, {1, true, 2, 1}, {2, true, 4, 1}, {3, false, -1, -1}};
  for (const SCase& c : cases) {
    start = length = -1;
    EXPECT_EQ(bHStrFindFieldByChar(&s.text, c.n, u';', &start, &length), c.found) << c.n;
    if (c.found) EXPECT_EQ(start * 10 + length, c.start * 10 + c.length) << c.n;
  }
  SHolder field;
  EXPECT_TRUE(bHStrExtractFieldByChar(&s.text, 1, u';', &field.text));
  EXPECT_EQ(field.Utf8(), "b");
  SHolder untouched(u"kept");
  EXPECT_FALSE(bHStrExtractFieldByChar(&s.text, 5, u';', &untouched.text));
  EXPECT_EQ(untouched.Utf8(), "kept");
}

TEST(HeapWideStrings, ReplacingFromAPosition) {
  struct SCase {
    const char16_t *text, *pattern, *replacement;
    bool ignoreCase;
    int32_t start;
    const char* expected;
  } cases[] = {
      {u"abcabc", u"a", u"xy", false, 3, "abcxybc"},
      {u"abcabc", u"a", u"", false, 0, "bcbc"},     // removes the occurrences
      {u"aXbxc", u"x", u"-", true, 0, "a-b-c"},
      {u"aaaa", u"aa", u"a", false, 0, "aa"},       // occurrences do not overlap
      {u"abc", u"", u"z", false, 0, "abc"},         // an empty pattern changes nothing
      {u"abc", u"q", u"z", false, 0, "abc"},
  };
  for (const SCase& c : cases) {
    SHolder s(c.text);
    HStrReplaceFromEx(&s.text, c.pattern, c.replacement, c.ignoreCase, c.start);
    EXPECT_EQ(s.Utf8(), c.expected) << Utf16ToUtf8(c.text);
  }
  // A result longer than the stack's work room.
  std::u16string lengthy(2000, u'a');
  SHolder big(lengthy.c_str());
  HStrReplaceFrom(&big.text, u"a", u"bb", 0);
  EXPECT_EQ(nHStrLen(&big.text), 4000);
}

TEST(HeapWideStrings, ChangingInPlace) {
  SHolder s(u"Hello World");
  EXPECT_EQ(nHStrReplaceChar(&s.text, u'o', u'0', 5), 11);
  EXPECT_EQ(s.Utf8(), "Hello W0rld");
  HStrToLower(&s.text);
  EXPECT_EQ(s.Utf8(), "hello w0rld");
  HStrDeleteLeft(&s.text, 6);
  EXPECT_EQ(s.Utf8(), "w0rld");
  HStrDeleteLeft(&s.text, 50);
  EXPECT_EQ(s.text, nullptr) << "removing at least the length empties";
  SHolder mid;
  SHolder source(u"abcdef");
  HStrMid(&source.text, &mid.text, 4, 10);
  EXPECT_EQ(mid.Utf8(), "ef");
  std::free(mid.text);
  HStrMid(&source.text, &mid.text, 6, 1);
  EXPECT_EQ(mid.text, nullptr) << "past the end";
}

}  // namespace
