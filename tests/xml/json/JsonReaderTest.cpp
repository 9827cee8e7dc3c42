/*
 * Tests the JSON tree reader and the two functions that turn number texts into typed values. Texts
 * go through Parse, which puts the root into a Held, and scalars are looked at through ScalarOf,
 * which uses one shared variable. The tests cover the type chosen for a number, escapes, refused
 * texts, member names, later changes to a tree and the lifetime of its nodes. The number functions
 * are also called directly, with from_chars as the yardstick for decimals.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/xml/json/JsonTestSupport.h"
#include "xml/json/JsonNodes.h"
#include "xml/json/JsonNumbers.h"
#include "xml/json/JsonReader.h"

using jsontest::Held;

namespace {

// The value's scalar copied into one shared place (each use reads it before
// the next); null when the value has none.
CTypedValue* ScalarOf(IJsonValue* value) {
  // Static, so the returned pointer stays valid after the call, but the next call may overwrite
  // what it points to.
  static CTypedValue scalar;
  return value->pScalar(&scalar, 0);
}

// A refused text gives a Held whose p is null, so the tests check p before using the value.
Held<IJsonValue> Parse(const char* text, CXError* error = nullptr) { return Held<IJsonValue>(JsonParseText(text, error)); }

TEST(JsonReader, ScalarsGetTheirTypedValues) {
  struct Case {
    const char* text;
    uint16_t type;
  };
  // The number of characters decides, sign included. "-12345678" has 9 and gives 32 bits;
  // "-123456789" has 10 and gives 64, although it would fit in 32. With a point the decimals count
  // too: of two texts with 12 characters, the one with 3 decimals becomes a currency value and the
  // one with 10 a double.
  const Case cases[] = {
      {"123456789", kTypeInt32},             // 9 characters
      {"-12345678", kTypeInt32},
      {"1234567890", kTypeInt64},            // 10 characters
      {"-123456789", kTypeInt64},
      {"1234567890123456789", kTypeInt64},   // 19 digits
      {"123.5", kTypeReal64},                // 5 characters
      {"12345678.123", kTypeCurrency},       // 12 characters, 3 decimals
      {"1.1234567890", kTypeReal64},         // 12 characters, 10 decimals
      {"1.5e3", kTypeReal64},
      {"\"text\"", kTypeString},
      {"true", kTypeBoolean},
      {"false", kTypeBoolean},
  };
  for (const Case& c : cases) {
    Held<IJsonValue> value = Parse(c.text);
    ASSERT_NE(value.p, nullptr) << c.text;
    ASSERT_EQ(value->nKind(), kJsonScalar);
    ASSERT_NE(ScalarOf(value.p), nullptr) << c.text;
    EXPECT_EQ(ScalarOf(value.p)->nType(), c.type) << c.text;
  }
  Held<IJsonValue> big = Parse("1234567890123456789");
  int64_t n = 0;
  // This number is above 2^53, so a detour through a double would lose its last digits.
  std::memcpy(&n, ScalarOf(big.p)->pData(), sizeof n);
  EXPECT_EQ(n, 1234567890123456789LL);
}

TEST(JsonReader, NullIsAFlaggedScalar) {
  Held<IJsonValue> value = Parse(" null ");
  ASSERT_NE(value.p, nullptr);
  EXPECT_TRUE(value->bIsNull());
  ASSERT_NE(ScalarOf(value.p), nullptr);
  EXPECT_TRUE(ScalarOf(value.p)->bIsNull());
  // The low type leaves out the null flag: underneath, null is a 32-bit integer.
  EXPECT_EQ(ScalarOf(value.p)->nLowType(), kTypeInt32);
}

TEST(JsonReader, StringEscapes) {
  struct Case {
    const char* text;
    std::u16string expected;
  };
  const Case cases[] = {
      {R"("a\nb\tc\"d\\e\/f\b\f\r")", u"a\nb\tc\"d\\e/f\b\f\r"},
      {R"("\u00e9")", u"\u00e9"},
      {R"("\u00E9\u00eA")", u"\u00e9\u00ea"},  // upper-case hexadecimal digits, and mixed
      {R"("\uFEFF\uABCD")", u"\ufeff\uabcd"},
      {R"("\ud83d\ude00")", std::u16string{char16_t(0xd83d), char16_t(0xde00)}},
      {R"("\uD83D\uDE00")", std::u16string{char16_t(0xd83d), char16_t(0xde00)}},  // a surrogate pair, upper case
      {"\"\xc3\xa9t\xc3\xa9\"", u"\u00e9t\u00e9"},
      {R"("")", u""},
      // The full-width backslash escapes too; an unknown letter after it
      // leaves the rest of the text as it is.
      {"\"a\xef\xbc\xbcnb\"", u"a\nb"},
      {"\"\xef\xbc\xbcx\\n\"", u"\uFF3Cx\\n"},
  };
  for (const Case& c : cases) {
    Held<IJsonValue> value = Parse(c.text);
    ASSERT_NE(value.p, nullptr) << c.text;
    CTypedValue* scalar = ScalarOf(value.p);
    ASSERT_NE(scalar, nullptr);
    const char16_t* text = nullptr;
    ASSERT_EQ(scalar->nGetTextW(&text), 0);
    // An empty string may come back as a null pointer or as an empty text; both are accepted.
    EXPECT_EQ(std::u16string(text ? text : u""), c.expected) << c.text;
  }
}

TEST(JsonReader, RefusesWhatIsNotJson) {
  // An unknown letter after an ordinary backslash is refused, unlike after the full-width one.
  // Also refused are a leading zero, a point without digits on both sides, a raw control character
  // and brackets that do not pair up.
  const char* texts[] = {"",       "   ",     "[1 x]",   "01",       "1.",    ".5",     "+1",    "[1,]",
                         "{\"a\":1,}", "1 2",  "{a:1}",   "\"a\\x\"", "\"a",   "tru",    "[",     "{\"a\" 1}",
                         "\"\x01\"", "-",     "[1}",     "{]"};
  for (const char* text : texts) {
    CXError error;
    EXPECT_EQ(JsonParseText(text, &error), nullptr) << text;
    EXPECT_EQ(error.nCode, 40129u) << text;
  }
  EXPECT_EQ(JsonParseText("x", nullptr), nullptr);
}

TEST(JsonReader, ObjectsKeepOrderAndDuplicates) {
  Held<IJsonValue> root = Parse(R"({ "a": 1, "A": [true, null, {"x": "y"}], "b": {} })");
  ASSERT_NE(root.p, nullptr);
  Held<IJsonObject> object(root->pObject(nullptr));
  ASSERT_NE(object.p, nullptr);
  ASSERT_EQ(object->nCount(), 3);
  EXPECT_EQ(std::u16string(object->pszNameAt(0)), u"a");
  EXPECT_EQ(std::u16string(object->pszNameAt(1)), u"A");
  // The search ignores case and returns the first match, so the key "A" finds "a", and the member
  // really named "A" is reached by its index.
  CJsonSearchKey key(u"A");
  Held<IJsonValue> found(object->pFind(&key));
  ASSERT_NE(found.p, nullptr);
  EXPECT_EQ(found->nKind(), kJsonScalar);  // the first member folding like "a"
  Held<IJsonValue> second(object->pValueAt(1));
  Held<IJsonArray> array(second->pArray());
  ASSERT_NE(array.p, nullptr);
  ASSERT_EQ(array->nCount(), 3);
  Held<IJsonValue> nested(array->pElementAt(2));
  EXPECT_EQ(nested->nKind(), kJsonObject);
  Held<IJsonValue> empty(object->pValueAt(2));
  Held<IJsonObject> emptyObject(empty->pObject(nullptr));
  EXPECT_EQ(emptyObject->nCount(), 0);
  // A name that no member has gives null.
  CJsonSearchKey missing(u"zz");
  EXPECT_EQ(object->pFind(&missing), nullptr);
}

// Names repeat across the objects of a document and are shared; a name must
// never come back as another one, even when more names than are kept at once
// alternate.
TEST(JsonReader, MemberNamesStayExactAcrossObjects) {
  const std::u16string special[] = {u"", u"a\u00e9", u"tab\t", u"Id"};
  std::string text = "[";
  for (int i = 0; i < 300; ++i) {
    if (i) text += ",";
    // The numbered names run from n0 to n149 and then start over, so row 150 repeats the name of
    // row 0. With the four fixed names that makes 154 different ones. The empty name, a non-ASCII
    // one and one with an escape are among them.
    text += "{\"Id\":1,\"n" + std::to_string(i % 150) + "\":2,\"\":3,\"a\xc3\xa9\":4,\"tab\\t\":5}";
  }
  text += "]";
  Held<IJsonValue> root = Parse(text.c_str());
  ASSERT_NE(root.p, nullptr);
  Held<IJsonArray> rows(root->pArray());
  ASSERT_EQ(rows->nCount(), 300);
  for (int i = 0; i < 300; ++i) {
    Held<IJsonValue> row(rows->pElementAt(i));
    Held<IJsonObject> object(row->pObject(nullptr));
    ASSERT_EQ(object->nCount(), 5);
    const std::string numbered = "n" + std::to_string(i % 150);
    EXPECT_EQ(std::u16string(object->pszNameAt(1)), std::u16string(numbered.begin(), numbered.end())) << i;
    // The table is not in row order: Id is entry 3 but member 0, and the empty name is entry 0 but
    // member 2.
    EXPECT_EQ(std::u16string(object->pszNameAt(0)), special[3]);
    EXPECT_EQ(std::u16string(object->pszNameAt(2)), special[0]);
    EXPECT_EQ(std::u16string(object->pszNameAt(3)), special[1]);
    EXPECT_EQ(std::u16string(object->pszNameAt(4)), special[2]);
  }
}

// A parsed tree stays editable: added members and replaced values, with the
// names handed out before still valid.
TEST(JsonReader, ParsedTreesCanBeChanged) {
  Held<IJsonValue> root = Parse(R"({"a": {"b": [1]}})");
  ASSERT_NE(root.p, nullptr);
  Held<IJsonObject> object(root->pObject(nullptr));
  // Taken before the members are added, so that growth of the object would show if it moved or
  // freed the name.
  const char16_t* first = object->pszNameAt(0);
  Held<IJsonValue> inner(object->pValueAt(0));
  // The same name is added 20 times and each time makes a new member, giving 21 with the parsed
  // one.
  for (int i = 0; i < 20; ++i) Held<IJsonValue> added(object->pAddMember(u"more"));
  EXPECT_EQ(std::u16string(first), u"a");
  EXPECT_EQ(object->nCount(), 21);
  CTypedValue number;
  number.SetInt32(7);
  inner->SetScalar(&number);  // the parsed object below it goes
  ASSERT_NE(ScalarOf(inner.p), nullptr);
  int32_t read = 0;
  ScalarOf(inner.p)->nGetInt32(&read);
  EXPECT_EQ(read, 7);
  CRefString text;
  ASSERT_TRUE(root->bToText(&text, nullptr));
  // The first 24 characters are enough: they show the replaced value 7 in place of the inner
  // object, and that an added member without a value is written as null.
  EXPECT_EQ(std::string(text.pszGetA(), 24), R"({ "a":7, "more":null, "m)");
}

TEST(JsonReader, NestingIsBoundedByTheParserStack) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // One array takes less of the bound than one object does, so 9000 levels pass and 10001 do not.
  Held<IJsonValue> deep = Parse(nested(9000).c_str());
  EXPECT_NE(deep.p, nullptr);
  EXPECT_EQ(JsonParseText(nested(10001).c_str(), nullptr), nullptr);
}

TEST(JsonReader, NodesOutliveTheirRoot) {
  IJsonValue* root = JsonParseText(R"([{"k": "v"}])", nullptr);
  ASSERT_NE(root, nullptr);
  IJsonArray* array = root->pArray();
  IJsonValue* element = array->pElementAt(0);
  // The array and the root go first while the element is still held, then the element goes while
  // its object is held. Each node must therefore keep what lies below it alive, without needing
  // its parent.
  array->Release();
  root->Release();
  Held<IJsonObject> object(element->pObject(nullptr));
  EXPECT_EQ(object->nCount(), 1);
  element->Release();
  Held<IJsonValue> value(object->pValueAt(0));  // the object alone holds the rest
  const char16_t* text = nullptr;
  ASSERT_EQ(ScalarOf(value.p)->nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"v");
}

// Decimal texts short enough for the quick division read exactly as
// from_chars reads them, and longer ones still do.
TEST(JsonNumbersText, DecimalsReadAsTheNearestDouble) {
  // The list includes 9007199254740993.5, whose whole part is just past 2^53, where doubles can no
  // longer hold every integer. "1." is accepted by this function although the JSON reader refuses
  // it.
  std::vector<std::string> texts = {"0.1", "-0.0", "0.30000000000000004", "123456789012345.6", "9007199254740993.5",
                                    "1.7976931348623157", "-5.75", "0.000000000000000000001", "4.35", "1."};
  uint64_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // The seed is fixed and unsigned arithmetic wraps around, so each run tests the same 20000
    // texts.
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // The shift leaves 53 bits, which is at most 16 digits; the next line cuts them to a length
    // between 1 and all of them.
    std::string digits = std::to_string(seed >> 11);
    digits.resize(1 + (seed >> 3) % digits.size());
    // The point comes after at least one digit and may come after the last one. The 1 added at the
    // end makes sure a decimal follows: "1234" gives "12.341" with the point at 2 and "1234.1"
    // with it at 4.
    const size_t point = 1 + (seed >> 24) % digits.size();
    texts.push_back((seed & 1 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point) + "1");
  }
  for (const std::string& text : texts) {
    CTypedValue value;
    ASSERT_EQ(nSetDoubleText(&value, text), kResultOk) << text;
    double expected = 0, read = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    std::memcpy(&read, value.pData(), 8);
    // The bytes are compared and not the values, since == would take -0.0 and 0.0 for equal.
    EXPECT_EQ(std::memcmp(&read, &expected, 8), 0) << text;
  }
}

TEST(JsonNumbersText, ShortIntegersAreExact32BitValues) {
  // The 0 beside "-123456789" is not the value expected of it: that text has 10 characters, so the
  // loop checks just its 64-bit type and moves on.
  const std::pair<const char*, int32_t> cases[] = {
      {"0", 0}, {"-0", 0}, {"7", 7}, {"-123456789", 0}, {"123456789", 123456789}, {"-12345678", -12345678},
      {"999999999", 999999999}};
  for (const auto& [text, expected] : cases) {
    CTypedValue value;
    ASSERT_EQ(nSetIntegerText(&value, text), kResultOk) << text;
    if (std::string_view(text).size() >= 10) {
      EXPECT_EQ(value.nType(), kTypeInt64) << text;
      continue;
    }
    int32_t read = 1;
    std::memcpy(&read, value.pData(), 4);
    EXPECT_EQ(value.nType(), kTypeInt32) << text;
    EXPECT_EQ(read, expected) << text;
  }
}

}  // namespace
