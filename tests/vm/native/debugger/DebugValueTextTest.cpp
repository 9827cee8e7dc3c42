// Values as debugger text, texts given back as values, and the records
// named by captions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/native/debugger/DebugInspection.h"
#include "vm/native/debugger/DebugRecords.h"
#include "vm/native/debugger/DebugValueText.h"

namespace {

using namespace debuglink;

// Stands on its own check: a result code of 100 or more from nGetRefString fails the test. A null
// text pointer is read as an empty string, so an empty value compares equal to u"".
std::u16string Text(const CTypedValue& value) {
  CRefString text;
  EXPECT_LT(value.nGetRefString(&text), 100);
  return text.pszGet() ? text.pszGet() : u"";
}

// The maximum counts characters and is inclusive: 12345 fits in 5 and keeps kRawCut clear, while 4
// gives 1234 with kRawCut set. Detailed mode puts quotes around a text.
TEST(DebugValueText, ValuesAreShownWithinTheMaximum) {
  struct Case {
    const char16_t* text;  // null: a number
    uint32_t maximum;
    uint32_t mode;
    const char16_t* shown;
    uint32_t flags;
  } cases[] = {
      {nullptr, 5, kDisplayPlain, u"12345", kEvaluated},
      {nullptr, 4, kDisplayPlain, u"1234", kEvaluated | kRawCut},  // one character short
      {u"abc", 3, kDisplayPlain, u"abc", kEvaluated},
      {u"abc", 2, kDisplayPlain, u"ab", kEvaluated | kRawCut},
      {u"abc", 100, kDisplayDetailed, u"\"abc\"", kEvaluated},
      {u"", 10, kDisplayPlain, u"", kEvaluated},
  };
  for (const Case& c : cases) {
    CTypedValue value;
    if (c.text) value.SetString(c.text);
    else value.SetInt32(12345);
    std::u16string shown;
    // Starting with kRawCut set shows that a fitting text clears it; kEvaluated starts clear, so
    // the call has to set it.
    uint32_t flags = kRawCut | kExpandable;  // bits 0 and 2 are the answer's, bit 1 is kept
    EXPECT_EQ(FormatValueForDebugger(value, &shown, c.maximum, &flags, c.mode), 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(flags, c.flags | kExpandable);
  }
}

TEST(DebugValueText, ANullValueShowsNull) {
  CTypedValue value;
  value.SetInt32(3);
  // The integer 3 is stored first and then marked, so kNullText must come from the null bit and
  // not from a value that was never set.
  value.SetMarkerBits(kTypeNullBit);
  ASSERT_TRUE(value.bIsNull());
  std::u16string shown;
  uint32_t flags = 0;
  EXPECT_EQ(FormatValueForDebugger(value, &shown, 100, &flags, kDisplayDetailed), 1);
  EXPECT_EQ(shown, kNullText);
  EXPECT_EQ(flags, kEvaluated);
}

// For hexadecimal text the number of digits picks the width, not the size of the number:
// 0x000000001 has nine digits and gives code 9 although it is 1. Texts that cannot be read that
// way come back unchanged with code 16.
TEST(DebugValueText, TextsBecomeValuesByTheTypeAsked) {
  struct Case {
    const char16_t* text;
    uint16_t type;
    uint16_t code;  // the value's code
    int64_t number;
    const char16_t* asText;  // for the text results
  } cases[] = {
      {u"0", 1, 1, 0, nullptr},
      {u"FALSE", 1, 1, 0, nullptr},
      {u"false", 1, 1, 0, nullptr},
      {u"Fals", 1, 1, 1, nullptr},  // one character short of the false word
      {u"1", 1, 1, 1, nullptr},
      {u"", 1, 1, 1, nullptr},
      {u"0x1f", 8, 8, 31, nullptr},
      {u"0X1F", 4, 8, 31, nullptr},
      {u"0xffffffff", 2, 8, -1, nullptr},             // eight digits: 32 bits
      {u"0x100000000", 14, 9, 0x100000000ll, nullptr},  // nine digits: 64 bits
      {u"0x000000001", 9, 9, 1, nullptr},
      {u"0xffffffffffffffff", 9, 9, -1, nullptr},
      {u"0x10000000000000000", 9, 16, 0, u"0x10000000000000000"},  // past 64 bits
      {u"0x", 8, 16, 0, u"0x"},                                    // no digit
      {u"0xg1", 8, 16, 0, u"0xg1"},
      {u"12", 8, 16, 0, u"12"},
      {u"0x1f", 12, 16, 0, u"0x1f"},  // not an integer type
      {u"0x1f", 10, 16, 0, u"0x1f"},
      {u"texte", 26, 16, 0, u"texte"},
  };
  for (const Case& c : cases) {
    CTypedValue value;
    // The result is 1 even when the text stays a text, so a caller learns what it got from nType()
    // alone.
    ASSERT_EQ(ParseDebuggerValue(&value, c.text, c.type), 1);
    EXPECT_EQ(value.nType(), c.code);
    if (c.asText) {
      EXPECT_EQ(Text(value), c.asText);
    } else if (c.code == 9) {
      int64_t n = 0;
      std::memcpy(&n, value.pData(), sizeof n);
      EXPECT_EQ(n, c.number);
    } else {
      // Codes 1 and 8 both go through the 32-bit getter, which gives the boolean cases as 0 or 1.
      int32_t n = 0;
      ASSERT_LT(value.nGetInt32(&n), 100);
      EXPECT_EQ(n, c.number);
    }
  }
}

TEST(DebugValueText, TextTypesAreRefusedOrTakenAsText) {
  for (uint16_t type : {uint16_t(16), uint16_t(19), uint16_t(28)}) {
    CTypedValue value;
    // A known integer goes in first, so a refusal that touched the value would show as a changed
    // type code.
    value.SetInt32(4);
    EXPECT_EQ(ParseDebuggerValue(&value, u"0x10", type), 0);
    EXPECT_EQ(value.nType(), 8);  // left as it was
    EXPECT_EQ(ParseDebuggerValueText(&value, u"0x10", type), 1);
    EXPECT_EQ(value.nType(), 16);
    EXPECT_EQ(Text(value), u"0x10");
  }
}

// Both ends of the caption range are tried, and one step past each end gives a record with an
// empty text.
TEST(DebugExpressionCaptions, CaptionsNameTheirRecords) {
  const SDebugExpression record = CDebugExpressionFromCaption(7, kFirstCaption);
  EXPECT_EQ(record.projectWord, 7u);
  EXPECT_FALSE(record.text.empty());
  EXPECT_EQ(record.text, record.name);
  EXPECT_NE(CDebugExpressionFromCaption(7, kLastCaption).text, record.text);
  EXPECT_TRUE(CDebugExpressionFromCaption(7, kFirstCaption - 1).text.empty());
  EXPECT_TRUE(CDebugExpressionFromCaption(7, kLastCaption + 1).text.empty());
}

}  // namespace
