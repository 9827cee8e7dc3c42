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
#include "common/values/CTypedValue.h"
#include "xml/json/JsonReader.h"
#include "xml/json/JsonWriter.h"

namespace {

std::string TextOf(IJsonWriter* writer) {
  CRefString text;
  writer->pGetText(&text);
  return text.bIsNull() ? std::string() : std::string(text.pszGetA(), text.nByteLength());
}

struct WriterFixture : ::testing::Test {
  void SetUp() override { writer = CJsonWriter::pCreate(&error); }
  void TearDown() override { writer->Release(); }
  CXError error;
  IJsonWriter* writer = nullptr;
};

TEST_F(WriterFixture, ObjectsAndArraysWithSeparators) {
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

TEST_F(WriterFixture, AFreshWriterSeparatesItsFirstName) {
  writer->WriteName(u"x");
  EXPECT_EQ(TextOf(writer), R"(, "x":)");
}

TEST_F(WriterFixture, EmptyObject) {
  writer->EndObject(writer->nBeginObject());
  EXPECT_EQ(TextOf(writer), "{  }");
}

TEST_F(WriterFixture, StringEscapes) {
  const char16_t text[] = {u'a', u'/', u'"', u'\\', 8, 9, 10, 12, 13, 0x1f, 0x7f, 0xe9, 0xd83d, 0xde00, 0};
  writer->bWriteString(text);
  EXPECT_EQ(TextOf(writer), "\"a\\/\\\"\\\\\\b\\t\\n\\f\\r\\u001f\x7f\\u00e9\\ud83d\\ude00\"");
}

TEST_F(WriterFixture, IntegersKeepAllDigits) {
  writer->bWriteInt64(std::numeric_limits<int64_t>::min());
  writer->WriteSeparator();
  writer->bWriteUInt64(std::numeric_limits<uint64_t>::max());
  writer->WriteSeparator();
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
  const SDateTime value{{2, 1, 2013}, 13 * 3600000 + 5 * 60000 + 9 * 1000 + 7};
  moment.nSetRaw(&value);
  writer->bWriteValue(&moment);
  EXPECT_EQ(TextOf(writer), "\"2013-01-02T13:05:09.007\"");
}

TEST_F(WriterFixture, NullFlagWinsAndUnwritableTypesFail) {
  CTypedValue flagged;
  flagged.SetString(u"ignored");
  flagged.SetMarkerBits(kTypeNullBit);
  EXPECT_EQ(writer->bWriteValue(&flagged), 1);
  EXPECT_EQ(TextOf(writer), "null");

  CTypedValue buffer;
  buffer.SetType(kTypeBuffer);
  EXPECT_EQ(writer->bWriteValue(&buffer), 0);
  EXPECT_EQ(error.nCode, 40130u);
}

TEST_F(WriterFixture, NonFiniteRealsAreWrittenAsNull) {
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
  std::vector<double> reals = {1,       -1,     1.5,    -7,     10,    100000, 1e15,  123456789012345.0, 2.5e-3,
                               0.1,     1e22,   0x1p53, 1e14,   99999.99, 4503599627370495.5, 1.7976931348623157e308,
                               3.141592653589793, 0.3, 1234567.1234567, 1e5 + 0.25, 120000, 1.0000000001};
  for (int i = 0; i < 20000; ++i) reals.push_back(i * 1.25 - 7);
  for (int i = 1; i < 20000; i += 7) reals.push_back(i / 100.0), reals.push_back(-i / 1000.0);
  std::string expected;
  for (const double real : reals) {
    CTypedValue value;
    value.SetType(kTypeReal64);
    value.nSetRaw(&real);
    writer->WriteSeparator();
    ASSERT_EQ(writer->bWriteValue(&value), 1);
    char digits[64];
    if (!expected.empty()) expected += ", ";
    expected.append(digits, std::to_chars(digits, digits + sizeof digits, real).ptr);
  }
  EXPECT_EQ(TextOf(writer), ", " + expected);
}

// Long output keeps every byte, also in strings longer than what is escaped
// at once; the text handed out stays as it was while writing goes on.
TEST_F(WriterFixture, LongTextsAndTextHandedOut) {
  const std::u16string long_text(5000, u'\u00e9');
  writer->bWriteString(long_text.c_str());
  std::string expected = "\"";
  for (size_t i = 0; i < long_text.size(); ++i) expected += "\\u00e9";
  expected += "\"";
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

TEST(JsonTreeText, ReadThenWrittenBack) {
  IJsonValue* root = JsonParseText(R"({"a":[1,2.5,"x",{"b":null}],"c":true})", nullptr);
  ASSERT_NE(root, nullptr);
  CRefString text;
  ASSERT_TRUE(root->bToText(&text, nullptr));
  EXPECT_EQ(std::string(text.pszGetA(), text.nByteLength()), R"({ "a":[ 1, 2.5, "x", { "b":null } ], "c":true })");
  root->Release();
}

}  // namespace
