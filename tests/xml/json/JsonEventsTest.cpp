// The event reader: the events of a text, read through the same rules as
// the tree reader; damaged text sends no event at all.
#include "xml/json/JsonEvents.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "xml/json/JsonReader.h"

namespace {

// "type:content" of a scalar, "null" for the null value: numbers as text,
// strings as they are, other kinds as the bytes of their data.
std::string Describe(const CTypedValue& value) {
  // Tested before the type, because a null value's code carries a flag bit and would match none of
  // the cases below.
  if (value.bIsNull()) return "null";
  std::string out = std::to_string(value.nType()) + ":";
  const uint8_t* data = value.pData();
  int32_t small = 0;
  int64_t large = 0;
  double real = 0;
  char digits[32];
  switch (value.nType()) {
    // The data is a plain byte pointer, so the number is copied out and not read through a cast
    // pointer.
    case kTypeBoolean: case kTypeInt32: std::memcpy(&small, data, 4); return out + std::to_string(small);
    case kTypeInt64: std::memcpy(&large, data, 8); return out + std::to_string(large);
    case kTypeReal64:
      std::memcpy(&real, data, 8);
      // to_chars writes the shortest text that reads back as the same double, so two values with
      // equal text are the same number.
      return out.append(digits, std::to_chars(digits, digits + sizeof digits, real).ptr);
    case kTypeString: {
      // The text is asked of a copy, since the parameter is const; the pointer received is read
      // only while that copy lives.
      CTypedValue text(value);
      const char16_t* wide = nullptr;
      // Units from 128 up are written as their decimal number: é, unit 00E9, becomes U+233. A
      // surrogate pair gives two such entries.
      if (text.nGetTextW(&wide) == 0)
        for (const char16_t* p = wide; p && *p; ++p) out += *p < 128 ? std::string(1, char(*p)) : "U+" + std::to_string(*p);
      return out;
    }
    default:
      for (uint32_t i = 0; i < kTypedValueDataSize; ++i) out += std::to_string(data[i]) + ".";
      return out;
  }
}

// Needs a text that is not null and ends in zero. Names that differ only in characters outside
// ASCII look the same afterwards.
std::string Narrow(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; *p; ++p) out += *p < 128 ? char(*p) : '?';
  return out;
}

// Writes down every event; ends the read at event number stopAt.
class Recorder final : public IJsonEvents {
 public:
  // The default of -1 never ends the read, since the first event already counts as 1.
  explicit Recorder(int stopAt = -1) : m_stopAt(stopAt) {}
  std::string events;
  int count = 0;

  int32_t nVersion() noexcept override { return 1; }
  int32_t bBeginObject(int32_t n) noexcept override { return Add("{" + std::to_string(n) + " "); }
  int32_t bMemberName(const char16_t* name, int32_t length) noexcept override {
    const std::string narrow = Narrow(name);
    // A "=" means that the reported length matches the zero-terminated name; a "?" makes the
    // comparison with the expected text fail.
    return Add(narrow + (int32_t(std::u16string(name).size()) == length ? "=" : "?"));
  }
  int32_t bEndObject() noexcept override { return Add("} "); }
  int32_t bBeginArray(int32_t n) noexcept override { return Add("[" + std::to_string(n) + " "); }
  int32_t bEndArray() noexcept override { return Add("] "); }
  int32_t bScalar(CTypedValue* value) noexcept override { return Add(Describe(*value) + " "); }

 private:
  int32_t Add(const std::string& event) {
    // The event is written down before the stop is decided, so the event that ends the read still
    // appears in the text.
    events += event;
    return ++count != m_stopAt;
  }
  int m_stopAt;
};

// The same notation from a tree of the tree reader.
std::string Walk(IJsonValue* value) {
  std::string out;
  // The value is tried as an object, then as an array, and what is left is a scalar. The
  // containers, members and elements handed out are released after use.
  if (IJsonObject* object = value->pObject(nullptr)) {
    out += "{" + std::to_string(object->nCount()) + " ";
    for (int32_t i = 0; i < object->nCount(); ++i) {
      IJsonValue* member = object->pValueAt(i);
      out += Narrow(object->pszNameAt(i)) + "=" + Walk(member);
      member->Release();
    }
    object->Release();
    return out + "} ";
  }
  if (IJsonArray* array = value->pArray()) {
    out += "[" + std::to_string(array->nCount()) + " ";
    for (int32_t i = 0; i < array->nCount(); ++i) {
      IJsonValue* element = array->pElementAt(i);
      out += Walk(element);
      element->Release();
    }
    array->Release();
    return out + "] ";
  }
  CTypedValue scalar;
  // A value without a scalar and a scalar with the null flag both come out as "null", just as the
  // event side writes them.
  return (value->pScalar(&scalar, 0) ? Describe(scalar) : "null") + " ";
}

// The size is passed along, so a text with a zero byte inside reaches the reader whole.
int32_t Read(const std::string& text, Recorder* recorder, CXError* error = nullptr) {
  return JsonReadEvents(text.data(), uint32_t(text.size()), recorder, error);
}

TEST(JsonEvents, ValuesComeInOrderWithTheirCounts) {
  Recorder recorder;
  // The number of members or elements arrives before the contents. The repeated name "a" counts
  // again, hence 3 for the outer object.
  ASSERT_EQ(Read(" {\"a\": [1, -2.5, \"x\\ty\", true, null, {}], \"b\": {\"c\": []}, \"a\": false} ", &recorder),
            kJsonEventsDone);
  EXPECT_EQ(recorder.events,
            "{3 a=[6 8:1 12:-2.5 16:x\ty 1:1 null {0 } ] b={1 c=[0 ] } a=1:0 } ");
}

// Both readers give the same values by the same rules, for every kind of
// scalar and nesting.
TEST(JsonEvents, AgreeWithTheTreeReader) {
  // The number texts cover different scalar types: "123456789" has 9 characters and gives a 32-bit
  // value, while "-123456789" has 10 with its sign and gives a 64-bit one. The last text has names
  // that are equal once unescaped or once case is ignored.
  const std::string texts[] = {
      "\"" + std::string(64, 'x') + "\"", "{\"" + std::string(65, 'n') + "\": \"" + std::string(300, 'y') + "\"}",
      "123456789",  "-123456789",      "1234567890123456789", "123.5",          "12345678.123",
      "1.1234567890", "1.5e3",          "-0",                  "\"caf\\u00e9\"",  "\"\\ud83d\\ude00\"",
      "\"a\\qb\"" /* not JSON */,      "\"\xc3\xa9t\xc3\xa9\"", "null",            "[[], {}, [[1]]]",
      "{\"k\": {\"k\": {\"k\": [true, false, \"\"]}}}",     "{\"\\u0041\": 1, \"A\": 2, \"a\": 3}",
  };
  for (const std::string& text : texts) {
    CXError treeError, eventError;
    Recorder recorder;
    IJsonValue* root = JsonParseText(text.c_str(), &treeError);
    const int32_t result = Read(text, &recorder, &eventError);
    // A text that the tree reader refuses must be refused here too, with the same error code;
    // there is no tree to walk then.
    if (!root) {
      EXPECT_EQ(result, kJsonEventsUnreadable) << text;
      EXPECT_EQ(eventError.nCode, treeError.nCode) << text;
      continue;
    }
    EXPECT_EQ(result, kJsonEventsDone) << text;
    EXPECT_EQ(recorder.events, Walk(root)) << text;
    root->Release();
  }
}

TEST(JsonEvents, DamagedTextSendsNoEvent) {
  // In many of these the damage follows values that could be read, as in "[1, 2, 3", so a reader
  // that sent events while still checking would fail. "[1, \0 2]" is built with its length of 8,
  // as the string would otherwise end at the zero.
  const std::string texts[] = {"",           "   ",        "[1 x]",       "01",        "[1,]",
                               "{\"a\":1,}", "1 2",        "{a:1}",       "[1, 2, 3",  "{\"a\": [1, {\"b\": 2}]}}",
                               "[\"a\"]x",   "{\"a\" 1}", "[\"\x01\"]", std::string("[1, \0 2]", 8),
                               "{1: 2}",     "{\"a\":: 1}", "[, 1]",       "{,}",       "[1,, 2]",
                               "{\"a\": 1 \"b\": 2}", std::string("{\"a\"\0: 1}", 8)};
  for (const std::string& text : texts) {
    CXError error;
    Recorder recorder;
    EXPECT_EQ(Read(text, &recorder, &error), kJsonEventsUnreadable) << text;
    EXPECT_EQ(error.nCode, int32_t(kErrJsonUnreadable)) << text;
    EXPECT_EQ(recorder.events, "") << text;
  }
}

// Each cut of a valid text ends inside a container: refused, and never read
// past the bytes given (each cut is copied into a buffer of its own length).
TEST(JsonEvents, EveryCutOfAValidTextIsRefused) {
  const std::string text = R"({ "a" : [1, -2.5e3, "x\"y"], "b": {"c": null, "d": [] }, "e": true })";
  Recorder whole;
  ASSERT_EQ(Read(text, &whole), kJsonEventsDone);
  // The longest cut lacks just the closing brace, and even that one must be refused.
  for (size_t n = 0; n < text.size(); ++n) {
    // The buffer ends where the cut ends, so a memory checker can notice a read beyond it. For n =
    // 0 one byte is allocated, but the length passed stays 0.
    const std::unique_ptr<char[]> cut(new char[n ? n : 1]);
    std::memcpy(cut.get(), text.data(), n);
    Recorder recorder;
    EXPECT_EQ(JsonReadEvents(cut.get(), uint32_t(n), &recorder, nullptr), kJsonEventsUnreadable) << text.substr(0, n);
    EXPECT_EQ(recorder.events, "") << text.substr(0, n);
  }
}

TEST(JsonEvents, ReadsOnlyTheGivenLength) {
  const char buffer[] = {'[', '1', ',', '2', ']', 'x', '"'};  // no terminating zero
  Recorder recorder;
  // Five bytes end right after the bracket, so the stray x and quote are not looked at. With four
  // the array stays open and is refused.
  ASSERT_EQ(JsonReadEvents(buffer, 5, &recorder, nullptr), kJsonEventsDone);
  EXPECT_EQ(recorder.events, "[2 8:1 8:2 ] ");
  Recorder cut;
  EXPECT_EQ(JsonReadEvents(buffer, 4, &cut, nullptr), kJsonEventsUnreadable);
  Recorder scalar;
  // The length ends a bare word as well: the x after "true" is outside the text.
  EXPECT_EQ(JsonReadEvents("truex", 4, &scalar, nullptr), kJsonEventsDone);
  EXPECT_EQ(scalar.events, "1:1 ");
}

TEST(JsonEvents, ACallbackEndsTheRead) {
  // The third event is the start of the inner array, after the outer start and the 1. No end
  // events follow for the two open arrays, so a receiver that stops must not wait for them.
  Recorder recorder(3);
  EXPECT_EQ(Read("[1, [2, 3], 4]", &recorder), kJsonEventsStopped);
  EXPECT_EQ(recorder.events, "[3 8:1 [2 ");
}

TEST(JsonEvents, NestingIsBoundedAsForTheTree) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  Recorder deep;
  ASSERT_EQ(Read(nested(9000), &deep), kJsonEventsDone);
  // Each of the 9000 arrays sends a start and an end event.
  EXPECT_EQ(deep.count, 18000);
  CXError error;
  Recorder tooDeep;
  EXPECT_EQ(Read(nested(10001), &tooDeep, &error), kJsonEventsUnreadable);
  EXPECT_EQ(error.nCode, int32_t(kErrJsonUnreadable));
  EXPECT_EQ(tooDeep.count, 0);
  // Objects take three parser states each.
  std::string objects;
  // 3400 objects at three states each need about 10200, which is over the bound, although 9000
  // nested arrays still fit.
  for (int i = 0; i < 3400; ++i) objects += "{\"a\":";
  objects += "1" + std::string(3400, '}');
  EXPECT_EQ(Read(objects, &tooDeep), kJsonEventsUnreadable);
  // The tree reader refuses the same text, so the bound is shared.
  EXPECT_EQ(JsonParseText(objects.c_str(), nullptr), nullptr);
}

}  // namespace
