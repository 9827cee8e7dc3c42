/*
 * Checks the JSON writer by driving it call by call and comparing the bytes it hands out with an
 * expected literal. The fixture tests share one writer and one error object. Each test builds a
 * sequence of names, values and separators and reads the result through TextOf. Separators belong
 * to the writer's state, so the order of the calls decides where ", " appears. The last tests
 * limit the memory for strings to see that a cut text is withheld, and send a parsed tree back to
 * text.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/StringAllocator.h"
#include "common/values/CTypedValue.h"
#include "tests/support/LimitedStringAllocator.h"
#include "xml/json/JsonReader.h"
#include "xml/json/JsonWriter.h"

namespace {

// Copies by byte length instead of relying on a terminator. A null text becomes an empty string,
// so a writer that hands out nothing shows up as a mismatch in the comparisons.
std::string TextOf(IJsonWriter* writer) {
  CRefString text;
  writer->pGetText(&text);
  return text.bIsNull() ? std::string() : std::string(text.pszGetA(), text.nByteLength());
}

// The writer keeps reporting into the error object given at creation, as the check for code 40130
// further down shows. TearDown releases the writer while the error member still exists, and that
// order must stay.
struct WriterFixture : ::testing::Test {
  void SetUp() override { writer = CJsonWriter::pCreate(&error); }
  void TearDown() override { writer->Release(); }
  CXError error;
  IJsonWriter* writer = nullptr;
};

TEST_F(WriterFixture, ObjectsAndArraysWithSeparators) {
  // The number returned by nBeginObject or nBeginArray has to go back to the matching end call,
  // innermost first. The second WriteName puts its own ", " before "b", while array items need
  // WriteSeparator. The first WriteSeparator after an opening bracket adds nothing, so the array
  // starts with "[ true". A null value pointer is written as null.
  const int32_t outer = writer->nBeginObject();
  writer->WriteName(u"a");
  writer->bWriteInt32(1);
  writer->WriteName(u"b");
  const int32_t inner = writer->nBeginArray();
  CTypedValue truth;
  truth.SetBoolean(1);
  writer->WriteSeparator();
  writer->bWriteValue(&truth);
  writer->WriteSeparator();
  writer->bWriteValue(nullptr);
  writer->EndArray(inner);
  writer->EndObject(outer);
  EXPECT_EQ(TextOf(writer), R"({ "a":1, "b":[ true, null ] })");
}

// A new writer acts as if something had already been written, so its first name or separator
// yields ", ". Opening an object or array resets that. Other tests here rely on it when their
// expected text starts with ", ".
TEST_F(WriterFixture, AFreshWriterSeparatesItsFirstName) {
  writer->WriteName(u"x");
  EXPECT_EQ(TextOf(writer), R"(, "x":)");
}

// The opening writes "{ " and the end writes " }", so an object without names has two spaces
// between its braces.
TEST_F(WriterFixture, EmptyObject) {
  writer->EndObject(writer->nBeginObject());
  EXPECT_EQ(TextOf(writer), "{  }");
}

TEST_F(WriterFixture, StringEscapes) {
  // Covers the short escapes, the hexadecimal form for 0x1f, and 0x7f, which stays a raw byte. The
  // pair 0xd83d, 0xde00 is escaped as two separate units, not joined into one character. The final
  // 0 ends the string.
  const char16_t text[] = {u'a', u'/', u'"', u'\\', 8, 9, 10, 12, 13, 0x1f, 0x7f, 0xe9, 0xd83d, 0xde00, 0};
  writer->bWriteString(text);
  EXPECT_EQ(TextOf(writer), "\"a\\/\\\"\\\\\\b\\t\\n\\f\\r\\u001f\x7f\\u00e9\\ud83d\\ude00\"");
}

// Plain runs are copied whole, eight units at once where they can: escapes
// at either end of a run or anywhere in a block of eight, strings with no
// plain unit or no escape at all, and names after a separator keep every byte.
TEST_F(WriterFixture, EscapesAtTheEndsOfPlainRuns) {
  // Each text is paired with its quoted form, which is the same whether the text is written as a
  // value or as a name.
  const struct {
    std::u16string text;
    std::string quoted;
  } cases[] = {
      {u"", R"("")"},
      {u"plain text", R"("plain text")"},
      {u"\"start", R"("\"start")"},
      {u"end\\", R"("end\\")"},
      {u"a\tb\nc", R"("a\tb\nc")"},
      {u"\u00e9\u00e8", R"("\u00e9\u00e8")"},
      {u"x\u007f\u0080y", "\"x\x7f\\u0080y\""},
      {u"\uffff~ /", R"("\uffff~ \/")"},
      {u"12345678", R"("12345678")"},
      {u"1234567\"", R"("1234567\"")"},
      {u"12345678\\9abcdef\u00e9gh", R"("12345678\\9abcdef\u00e9gh")"},
      {u"\u8000bcdefghijklmnop", R"("\u8000bcdefghijklmnop")"},
      {u"abcdefg\u001f", R"("abcdefg\u001f")"},
      {u"abc/defghijklmnopq/", R"("abc\/defghijklmnopq\/")"},
  };
  // Each case gets its own writer, so separator state cannot leak from one case to the next. The
  // object opens directly behind the string, so no ", " stands between them. The first name then
  // comes without a separator and the second with one, which tests the text in both positions.
  for (const auto& c : cases) {
    CXError local;
    IJsonWriter* one = CJsonWriter::pCreate(&local);
    one->bWriteString(c.text.c_str());
    const int32_t saved = one->nBeginObject();
    one->WriteName(c.text.c_str());
    one->bWriteInt32(1);
    one->WriteName(c.text.c_str());
    one->bWriteInt32(2);
    one->EndObject(saved);
    EXPECT_EQ(TextOf(one), c.quoted + "{ " + c.quoted + ":1, " + c.quoted + ":2 }") << c.quoted;
    one->Release();
  }
}

TEST_F(WriterFixture, IntegersKeepAllDigits) {
  writer->bWriteInt64(std::numeric_limits<int64_t>::min());
  writer->WriteSeparator();
  writer->bWriteUInt64(std::numeric_limits<uint64_t>::max());
  writer->WriteSeparator();
  // A duration is written as its bare 64-bit count. 5000000000 does not fit in 32 bits, so a
  // narrowing on the way would change the digits.
  CTypedValue duration;
  duration.SetType(kTypeDuration);
  const int64_t ms = 5000000000LL;
  duration.nSetRaw(&ms);
  writer->bWriteValue(&duration);
  EXPECT_EQ(TextOf(writer), "-9223372036854775808, 18446744073709551615, 5000000000");
}

TEST_F(WriterFixture, DatesAndTimes) {
  CTypedValue moment;
  moment.SetType(kTypeDateTime);
  // The date part is day, month, year and the time is milliseconds since midnight. Here 46800000 +
  // 300000 + 9000 + 7 = 47109007, which prints as 13:05:09.007.
  const SDateTime value{{2, 1, 2013}, 13 * 3600000 + 5 * 60000 + 9 * 1000 + 7};
  moment.nSetRaw(&value);
  writer->bWriteValue(&moment);
  // The last millisecond of a day in a year of three digits: the year is padded to four places,
  // giving 0987.
  const SDateTime early{{31, 12, 987}, 23 * 3600000 + 59 * 60000 + 59 * 1000 + 999};
  moment.nSetRaw(&early);
  writer->WriteSeparator();
  writer->bWriteValue(&moment);
  EXPECT_EQ(TextOf(writer), R"("2013-01-02T13:05:09.007", "0987-12-31T23:59:59.999")");
}

TEST_F(WriterFixture, NullFlagWinsAndUnwritableTypesFail) {
  CTypedValue flagged;
  // The null bit is set after the string, and the value still holds its content. The writer must
  // look at the bit before the type, or it would print "ignored".
  flagged.SetString(u"ignored");
  flagged.SetMarkerBits(kTypeNullBit);
  EXPECT_EQ(writer->bWriteValue(&flagged), 1);
  EXPECT_EQ(TextOf(writer), "null");

  // A buffer has no JSON form here: the call returns 0 and the code lands in the fixture's error
  // object.
  CTypedValue buffer;
  buffer.SetType(kTypeBuffer);
  EXPECT_EQ(writer->bWriteValue(&buffer), 0);
  EXPECT_EQ(error.nCode, 40130u);
}

TEST_F(WriterFixture, NonFiniteRealsAreWrittenAsNull) {
  // JSON has no notation for infinities or NaN. They are written as null and the call still
  // returns 1, so a caller gets no sign of the replacement.
  for (double real : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()}) {
    CTypedValue value;
    value.SetType(kTypeReal64);
    value.nSetRaw(&real);
    writer->WriteSeparator();
    EXPECT_EQ(writer->bWriteValue(&value), 1);
  }
  EXPECT_EQ(TextOf(writer), ", null, null, null");
}

TEST_F(WriterFixture, NegativeZeroKeepsItsSign) {
  // std::to_chars gives "-0" for this value while the writer gives "-0.0". That is why negative
  // zero is tested here and kept out of the comparison with std::to_chars below.
  const double zero = -0.0;
  CTypedValue value;
  value.SetType(kTypeReal64);
  value.nSetRaw(&zero);
  writer->bWriteValue(&value);
  EXPECT_EQ(TextOf(writer), "-0.0");
}

// Reals print as std::to_chars gives their shortest exact text, whatever
// path the writer takes for them.
TEST_F(WriterFixture, RealsMatchTheShortestText) {
  // Mixes whole numbers, short fractions, values that need an exponent, and limits such as 2 to
  // the power 53 and the largest double, so that different ways of formatting are reached.
  std::vector<double> reals = {1,       -1,     1.5,    -7,     10,    100000, 1e15,  123456789012345.0, 2.5e-3,
                               0.1,     1e22,   0x1p53, 1e14,   99999.99, 4503599627370495.5, 1.7976931348623157e308,
                               3.141592653589793, 0.3, 1234567.1234567, 1e5 + 0.25, 120000, 1.0000000001};
  // Steps of 1.25 are exact in binary and have at most two decimals: -7, -5.75, -4.5 and so on up
  // to 24991.75.
  for (int i = 0; i < 20000; ++i) reals.push_back(i * 1.25 - 7);
  for (int i = 1; i < 20000; i += 7) reals.push_back(i / 100.0), reals.push_back(-i / 1000.0);
  // Sums and quotients whose digits do not end soon, and neighbours of
  // short reals one unit in the last place away.
  for (int i = 1; i < 20000; i += 3) {
    // With i = 1 the first sum is 0.30000000000000004, which needs 17 significant digits.
    reals.push_back(i * 0.1 + 0.2), reals.push_back(i / 3.0), reals.push_back(-i * 1.1);
    // A neighbour one unit away must not be rounded to the short real beside it, since the text
    // would then read back as another number.
    reals.push_back(std::nextafter(i * 1.25, 0.0)), reals.push_back(std::nextafter(i / 8.0, 1e300));
  }
  std::string expected;
  for (const double real : reals) {
    CTypedValue value;
    value.SetType(kTypeReal64);
    value.nSetRaw(&real);
    writer->WriteSeparator();
    ASSERT_EQ(writer->bWriteValue(&value), 1);
    // The shortest form of a double takes at most 24 characters, so 64 leave room. std::to_chars
    // writes no terminator, so the end pointer it returns marks how much is appended.
    char digits[64];
    if (!expected.empty()) expected += ", ";
    expected.append(digits, std::to_chars(digits, digits + sizeof digits, real).ptr);
  }
  // The leading ", " comes from the separator written before the first real on a fresh writer.
  EXPECT_EQ(TextOf(writer), ", " + expected);
}

// Long output keeps every byte, also in strings longer than what is escaped
// at once; the text handed out stays as it was while writing goes on.
TEST_F(WriterFixture, LongTextsAndTextHandedOut) {
  // Each unit turns into six bytes, so the string alone takes 5000 * 6 + 2 = 30002 bytes of
  // output.
  const std::u16string long_text(5000, u'\u00e9');
  writer->bWriteString(long_text.c_str());
  std::string expected = "\"";
  for (size_t i = 0; i < long_text.size(); ++i) expected += "\\u00e9";
  expected += "\"";
  // This reference is held while a thousand more numbers are written. The writer must therefore
  // not change or move the bytes that a caller still refers to.
  CRefString first;
  writer->pGetText(&first);
  for (int i = 0; i < 1000; ++i) {
    writer->WriteSeparator();
    writer->bWriteInt32(i);
  }
  EXPECT_EQ(std::string(first.pszGetA(), first.nByteLength()), expected);
  for (int i = 0; i < 1000; ++i) expected += ", " + std::to_string(i);
  EXPECT_EQ(TextOf(writer), expected);
}

constexpr uint32_t kStringLimit = 4096;

// A text that could not grow is never handed out short, by the writer nor
// by a tree, even when later pieces fit again.
TEST(JsonWriterRoom, ATextThatCouldNotGrowIsNotHandedOut) {
  // The allocator is bound for strings in general, not for one writer. It has to stay bound and
  // alive until the strings made under it are released.
  CLimitedStringAllocator limited(kStringLimit);
  BindStringAllocator(&limited);
  CXError error;
  IJsonWriter* writer = CJsonWriter::pCreate(&error);
  writer->bWriteString(u"fits");
  CRefString text;
  EXPECT_EQ(writer->pGetText(&text), &text);
  EXPECT_EQ(std::string(text.pszGetA(), text.nByteLength()), R"("fits")");
  // 4096 characters and two quotes go past the limit. The number written afterwards is short
  // enough to fit, yet the earlier failure must stick, or the text would be missing its middle.
  const std::u16string too_long(kStringLimit, u'x');
  writer->WriteSeparator();
  writer->bWriteString(too_long.c_str());
  writer->WriteSeparator();
  writer->bWriteInt32(1);
  // Starts out with the earlier text, so the checks show two things: a refused request returns
  // null, and the caller's string keeps its former content.
  CRefString kept(text);
  EXPECT_EQ(writer->pGetText(&kept), nullptr);
  EXPECT_EQ(std::string(kept.pszGetA(), kept.nByteLength()), R"("fits")");
  writer->Release();

  // The string of 2048 characters can be parsed under the limit, but writing the tree back fails.
  // bToText then returns false and leaves the target null.
  const std::string json = "[\"" + std::string(kStringLimit / 2, 'y') + "\"]";
  IJsonValue* root = JsonParseText(json.c_str(), nullptr);
  ASSERT_NE(root, nullptr);
  CRefString tree;
  EXPECT_FALSE(root->bToText(&tree, nullptr));
  EXPECT_TRUE(tree.bIsNull());
  root->Release();
  // Both strings are released by hand before the allocator is unbound. Their destructors would run
  // too late, after the binding has changed.
  text.Release(), kept.Release();
  BindStringAllocator(nullptr);
}

TEST(JsonTreeText, ReadThenWrittenBack) {
  // The input has no spaces, so those in the expected text come from the writer. The order of the
  // names and the forms 1 and 2.5 survive the round trip.
  IJsonValue* root = JsonParseText(R"({"a":[1,2.5,"x",{"b":null}],"c":true})", nullptr);
  ASSERT_NE(root, nullptr);
  CRefString text;
  ASSERT_TRUE(root->bToText(&text, nullptr));
  EXPECT_EQ(std::string(text.pszGetA(), text.nByteLength()), R"({ "a":[ 1, 2.5, "x", { "b":null } ], "c":true })");
  root->Release();
}

}  // namespace
