#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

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

TEST(JsonTreeText, ReadThenWrittenBack) {
  IJsonValue* root = JsonParseText(R"({"a":[1,2.5,"x",{"b":null}],"c":true})", nullptr);
  ASSERT_NE(root, nullptr);
  CRefString text;
  ASSERT_TRUE(root->bToText(&text, nullptr));
  EXPECT_EQ(std::string(text.pszGetA(), text.nByteLength()), R"({ "a":[ 1, 2.5, "x", { "b":null } ], "c":true })");
  root->Release();
}

}  // namespace
