// The heap 8-bit string operations of the protocol lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "communication/common/strings/HeapAnsiStrings.h"

namespace {

struct SHolder {
  char* text = nullptr;
  explicit SHolder(const char* value = nullptr) { HStrAssignAnsi(&text, value); }
  ~SHolder() { std::free(text); }
  std::string Str() const { return text ? text : ""; }
};

TEST(HeapAnsiStrings, Trimming) {
  struct SCase {
    const char* text;
    void (*trim)(char**);
    const char* expected;
  } cases[] = {
      {" \tab \r\n", HAStrTrim, "ab"},
      {" \t \r\n", HAStrTrim, ""},
      {"0012", [](char** h) { HAStrTrimLeftChar(h, '0'); }, "12"},
      {"000", [](char** h) { HAStrTrimLeftChar(h, '0'); }, ""},
      {"ab \t ", [](char** h) { nHAStrTrimRight(h); }, "ab \t"},  // spaces only
  };
  for (const SCase& c : cases) {
    SHolder s(c.text);
    c.trim(&s.text);
    EXPECT_EQ(s.Str(), c.expected) << c.text;
  }
}

TEST(HeapAnsiStrings, Searching) {
  SHolder dots("a.b.c");
  EXPECT_EQ(nHAStrFindLastChar(&dots.text, '.'), 3);
  EXPECT_EQ(nHAStrFindLastChar(&dots.text, 'x'), -1);
  SHolder text("abcbc");
  EXPECT_EQ(nHAStrFindNoCase(&text.text, "BC", 2), 3);
  EXPECT_EQ(nHAStrFind(&text.text, "bc", 2), 3);
  EXPECT_EQ(nHAStrFind(&text.text, "bc", 4), -1);
  SHolder empty;
  EXPECT_EQ(nHAStrFind(&empty.text, "a", 0), -1);
  EXPECT_TRUE(bHAStrEqualsNoCase(&text.text, "ABCBC"));
  EXPECT_TRUE(bHAStrEqualsNoCase(&empty.text, ""));
  EXPECT_FALSE(bHAStrEqualsNoCase(&empty.text, "a"));
  SHolder high("\x80");
  EXPECT_EQ(nHAStrCharAt(&high.text, 0), -128) << "bytes from 0x80 are negative";
}

TEST(HeapAnsiStrings, Pieces) {
  SHolder s("abcdef");
  struct SCase {
    int32_t position, count;
    const char* mid;
  } mids[] = {{0, 3, "abc"}, {4, 9, "ef"}, {6, 1, ""}, {7, 1, ""}};
  for (const SCase& c : mids) {
    SHolder out;
    HAStrMid(&s.text, &out.text, c.position, c.count);
    EXPECT_EQ(out.Str(), c.mid) << c.position;
  }
  SHolder right, none, left;
  HAStrRight(&s.text, &right.text, 10);
  HAStrRight(&s.text, &none.text, 0);
  HAStrLeft(&s.text, &left.text, 2);
  EXPECT_EQ(right.Str() + "|" + none.Str() + "|" + left.Str(), "abcdef||ab");
  EXPECT_EQ(nHAStrTruncate(&s.text, 10), 6);
  EXPECT_EQ(s.Str(), "abcdef");
  EXPECT_EQ(nHAStrTruncate(&s.text, 2), 6);
  EXPECT_EQ(s.Str(), "ab");
}

TEST(HeapAnsiStrings, BuildingLines) {
  SHolder s;
  HAStrAppendWide(&s.text, u"caf\u00e9", 1252);
  EXPECT_EQ(s.Str(), "caf\xE9") << "an empty holder gives the converted text";
  HAStrAppendChar(&s.text, '!');
  HAStrPrependChar(&s.text, '<');
  EXPECT_EQ(s.Str(), "<caf\xE9!");
  HAStrToUpper(&s.text);
  EXPECT_EQ(s.Str(), "<CAF\xE9!");
  HAStrFormat(&s.text, "%s %d", "RETR", 42);
  EXPECT_EQ(s.Str(), "RETR 42");
  HAStrReplaceAll(&s.text, "R", "rr");
  EXPECT_EQ(s.Str(), "rrETrr 42");
  HAStrAssignWide(&s.text, u"", -1, 1252);
  EXPECT_EQ(s.text, nullptr);
  HAStrAssignChar(&s.text, 'q');
  EXPECT_EQ(s.Str(), "q");
}

}  // namespace
