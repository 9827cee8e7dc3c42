// Reading a built-in function's arguments from the evaluation stack:
// addressing, type tests, conversions in place, typed values, texts, joins,
// formats, lists, copies and averages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotList.h"

namespace {

class ContextArguments : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  // Pushes the arguments 42, "12", the 8-bit "7" and a null integer
  // (arguments 1 to 4 of 4).
  void PushMixed() {
    ASSERT_TRUE(context.bPushInt32(42, &error));
    ASSERT_TRUE(context.bPushString(u"12", &error));
    ASSERT_TRUE(context.bPushAnsiString("7", &error));
    context.m_pStackTop->SetNullInt32();
    ++context.m_pStackTop;
  }
  // An error object holding an error, to see whether an operation resets it.
  void MarkError() { error.nLevel = kLevelFatal; }

  CExecContext context;
  CXError error;
};

std::u16string Text(const CRefString& text) { return text.bIsNull() ? u"" : text.pszGet(); }

TEST_F(ContextArguments, TypeTestsAddressArgumentsFromTheTop) {
  PushMixed();
  struct {
    uint32_t i, n;
    int32_t nType;
    bool bFlag, bString;
  } rows[] = {
      {1, 4, kTypeInt32, false, false},        {2, 4, kTypeString, false, true},
      {3, 4, kTypeAnsiString, false, false},   {4, 4, kTypeInt32, true, false},  // null bit masked off
      {1, 1, kTypeInt32 | 0, true, false},     // n = 1: the top slot
      {0, 4, 0, false, false},                 {5, 4, 0, false, false},
      {1, 5, 0, false, false},                 // more arguments than slots
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.i << " of " << row.n);
    EXPECT_EQ(context.nArgType(row.i, row.n), row.nType);
    EXPECT_EQ(context.bArgumentFlagged(row.i, row.n), row.bFlag);
    EXPECT_EQ(context.bArgIsString(row.i, row.n), row.bString);
  }
}

TEST_F(ContextArguments, ConversionsInPlaceForEachKindAndAskedType) {
  struct {
    uint32_t i;
    uint16_t nAsked;
    bool bDone;
    int32_t nValue;  // for integers
  } rows[] = {
      {1, kTypeInt32, true, 42},  {2, kTypeInt32, true, 12}, {3, kTypeInt32, true, 7},
      {1, kTypeInt64, true, 42},  {1, kTypeString, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.i << " as " << row.nAsked);
    PushMixed();
    void* pValue = context.pGetArgAs(row.i, 4, row.nAsked, &error);
    ASSERT_EQ(pValue != nullptr, row.bDone);
    EXPECT_EQ(context.nArgType(row.i, 4), row.nAsked);
    if (row.nAsked == kTypeInt32) {
      EXPECT_EQ(*static_cast<int32_t*>(pValue), row.nValue);
    } else if (row.nAsked == kTypeInt64) {
      EXPECT_EQ(*static_cast<int64_t*>(pValue), row.nValue);
    } else {
      EXPECT_EQ(Text(*static_cast<CRefString*>(pValue)), u"42");
    }
    context.PopN(4);
  }
}

TEST_F(ContextArguments, AFailedConversionLeavesTheErrorForTheCaller) {
  ASSERT_TRUE(context.bPushString(u"no font", &error));
  EXPECT_EQ(context.pGetArgAs(1, 1, kTypeFont, &error), nullptr);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(context.nArgType(1, 1), kTypeString);  // the slot is unchanged
}

TEST_F(ContextArguments, BadAddressesResetTheCallersErrorAndTouchNothing) {
  PushMixed();
  const uint32_t nDepth = context.nStackDepth();
  CTypedValue value;
  CRefString text;
  using Check = bool (*)(CExecContext&, CXError&, CTypedValue&, CRefString&);
  const Check checks[] = {
      [](CExecContext& c, CXError& e, CTypedValue&, CRefString&) { return c.pGetArgAs(0, 4, 8, &e) != nullptr; },
      [](CExecContext& c, CXError& e, CTypedValue& v, CRefString&) { return c.bGetArgValue(5, 4, &v, &e); },
      [](CExecContext& c, CXError& e, CTypedValue& v, CRefString&) { return c.bGetArgTyped(0, 4, 8, &v, &e); },
      [](CExecContext& c, CXError& e, CTypedValue&, CRefString&) { return c.pszGetArgW(5, 4, &e) != nullptr; },
      [](CExecContext& c, CXError& e, CTypedValue&, CRefString& s) { return c.bJoinArgsW(0, 4, u",", &s, &e); },
      [](CExecContext& c, CXError& e, CTypedValue&, CRefString& s) { return c.bFormatArgsW(5, 4, &s, &e); },
      [](CExecContext& c, CXError& e, CTypedValue& v, CRefString&) { return c.bGetArgsAsList(0, 4, &v, &e); },
  };
  for (Check check : checks) {
    MarkError();
    EXPECT_FALSE(check(context, error, value, text));
    EXPECT_FALSE(error.bIsError());
    EXPECT_EQ(context.nStackDepth(), nDepth);
  }
  EXPECT_EQ(context.nArgType(2, 4), kTypeString);
}

TEST_F(ContextArguments, TypedValuesCarryTheArgumentNumberOnFailure) {
  ASSERT_TRUE(context.bPushInt32(5, &error));
  ASSERT_TRUE(context.bPushString(u"x", &error));
  CTypedValue value;
  ASSERT_TRUE(context.bGetArgValue(1, 2, &value, &error));
  int32_t n = 0;
  EXPECT_EQ(value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 5);
  ASSERT_TRUE(context.bGetArgValueResolved(2, 2, &value, &error));
  EXPECT_EQ(value.nType(), kTypeString);
  ASSERT_TRUE(context.bGetArgAsTypedValue(1, 2, &value, &error));
  EXPECT_EQ(value.nType(), kTypeInt32);
  ASSERT_TRUE(context.bGetArgTyped(1, 2, kTypeString, &value, &error));
  EXPECT_EQ(value.nType(), kTypeString);

  EXPECT_FALSE(context.bGetArgTyped(2, 2, kTypeFont, &value, &error));
  ASSERT_TRUE(error.bIsError());
  EXPECT_EQ(error.nMessageId(0), 1190u);  // the argument's number in front
}

TEST_F(ContextArguments, TextsInWideAndAnsiForm) {
  struct {
    const char16_t* pszPushed;  // null: the integer 42
    const char16_t* pszWide;
    const char* pszAnsi;
  } rows[] = {
      {u"abc", u"abc", "abc"},
      {u"", u"", ""},  // a null string gives an empty text, not null
      {nullptr, u"42", "42"},
  };
  for (const auto& row : rows) {
    for (bool bWide : {true, false}) {
      if (row.pszPushed)
        ASSERT_TRUE(context.bPushString(row.pszPushed, &error));
      else
        ASSERT_TRUE(context.bPushInt32(42, &error));
      if (bWide) {
        const char16_t* p = context.pszGetArgW(1, 1, &error);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::u16string(p), row.pszWide);
        EXPECT_EQ(context.nArgType(1, 1), kTypeString);
      } else {
        const char* p = context.pszGetArgA(1, 1, &error);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p, row.pszAnsi);
        EXPECT_EQ(context.nArgType(1, 1), kTypeAnsiString);
      }
      context.Pop();
    }
  }
}

TEST_F(ContextArguments, HandleOfAStringIsItsTextAddress) {
  ASSERT_TRUE(context.bPushString(u"", &error));
  ASSERT_TRUE(context.bPushString(u"h", &error));
  ASSERT_TRUE(context.bPushInt32(3, &error));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(context.nGetArgHandle(1, 3))), u"");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(context.nGetArgHandle(2, 3))), u"h");
  EXPECT_EQ(context.nGetArgHandle(3, 3), 0u);
}

TEST_F(ContextArguments, NativeBuffersTakeTheConvertedValue) {
  ASSERT_TRUE(context.bPushString(u"250", &error));
  int32_t n = 0;
  EXPECT_TRUE(context.bGetArgNativeW(1, 1, kTypeInt32, &n, &error));
  EXPECT_EQ(n, 250);
  CRefString text;
  EXPECT_TRUE(context.bGetArgNativeA(1, 1, kTypeString, &text, &error));
  EXPECT_STREQ(text.pszGetA(), "250");  // the 8-bit convention
  ASSERT_TRUE(context.bPushString(u"x", &error));
  alignas(8) uint8_t abFont[32] = {};
  EXPECT_FALSE(context.bGetArgNativeW(2, 2, kTypeFont, abFont, &error));
  EXPECT_EQ(error.nMessageId(0), 1190u);
}

TEST_F(ContextArguments, JoinsPutTheSeparatorBetweenArgumentsOnly) {
  PushMixed();
  context.Pop();  // 42, "12", "7"
  struct {
    uint32_t i;
    const char16_t* pszStart;
    const char16_t* pszSeparator;
    const char16_t* pszWide;
  } rows[] = {
      {1, u"", u", ", u"42, 12, 7"},
      {2, u"", u"", u"127"},
      {3, u"", u"-", u"7"},
      {2, u"x", u"-", u"x-12-7"},  // a text not empty gets the separator first
  };
  for (const auto& row : rows) {
    CRefString wide;
    wide.nAssignWideZ(row.pszStart);
    ASSERT_TRUE(context.bJoinArgsW(row.i, 3, row.pszSeparator, &wide, &error));
    EXPECT_EQ(Text(wide), row.pszWide);

    CRefString ansi, expected;
    std::string start(row.pszStart, row.pszStart + std::char_traits<char16_t>::length(row.pszStart));
    std::string separator(row.pszSeparator, row.pszSeparator + std::char_traits<char16_t>::length(row.pszSeparator));
    ansi.nAssignAnsi(start.c_str(), -1);
    ASSERT_TRUE(context.bJoinArgsA(row.i, 3, separator.c_str(), &ansi, &error));
    const std::u16string want = row.pszWide;
    EXPECT_EQ(std::string(ansi.pszGetA() ? ansi.pszGetA() : ""), std::string(want.begin(), want.end()));
  }
}

TEST_F(ContextArguments, AnEmptyFirstArgumentKeepsItsSeparator) {
  for (const char16_t* pszText : {u"", u"b", u"c"}) ASSERT_TRUE(context.bPushString(pszText, &error));
  CRefString wide, ansi;
  ASSERT_TRUE(context.bJoinArgsW(1, 3, u",", &wide, &error));
  EXPECT_EQ(Text(wide), u",b,c");
  ASSERT_TRUE(context.bJoinArgsA(1, 3, ",", &ansi, &error));
  EXPECT_EQ(std::string(ansi.pszGetA() ? ansi.pszGetA() : ""), ",b,c");
}

TEST_F(ContextArguments, LongJoinsAndFormatsGrowWithTheirInput) {
  const std::u16string longText(300, u'a');
  ASSERT_TRUE(context.bPushString(longText.c_str(), &error));
  ASSERT_TRUE(context.bPushString(longText.c_str(), &error));
  CRefString joined;
  ASSERT_TRUE(context.bJoinArgsW(1, 2, u"|", &joined, &error));
  EXPECT_EQ(joined.nWideLength(), 601u);
  CRefString formatted;
  ASSERT_TRUE(context.bFormatArgsA(1, 2, &formatted, &error));
  EXPECT_EQ(formatted.nByteLength(), 300u);
}

TEST_F(ContextArguments, FormatsReplaceNumberedMarks) {
  struct {
    const char16_t* pszFormat;
    const char16_t* pszWide;
    const char16_t* pszAnsi;
  } rows[] = {
      {u"%1 and %2", u"x and 5", u"x and 5"},
      {u"%2%1", u"5x", u"5x"},
      {u"100% %3 %0 %", u"100%   %", u"100%   %"},  // no such argument: nothing; a lone mark stays
      {u"100%%", u"100%", u"100%"},                  // two marks give one
      {u"\uff051!", u"x!", u"?1!"},                  // the full-width mark in wide texts only
      {u"%12", u"", u""},                            // every digit belongs to the number
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(context.bPushString(row.pszFormat, &error));
    ASSERT_TRUE(context.bPushString(u"x", &error));
    ASSERT_TRUE(context.bPushInt32(5, &error));
    CRefString wide, ansi;
    ASSERT_TRUE(context.bFormatArgsW(1, 3, &wide, &error));
    EXPECT_EQ(Text(wide), row.pszWide);
    ASSERT_TRUE(context.bFormatArgsA(1, 3, &ansi, &error));
    CRefString back;
    ASSERT_EQ(nWideFromAnsiString(ansi, 1252, &back), 0);
    if (row.pszFormat[0] != u'\uff05') {
      EXPECT_EQ(Text(back), row.pszAnsi);
    }
    context.PopN(3);
  }
}

TEST_F(ContextArguments, ArgumentsAsOneList) {
  PushMixed();
  context.Pop();
  CTypedValue none, one, several;
  ASSERT_TRUE(context.bGetArgsAsList(4, 3, &none, &error));
  EXPECT_TRUE(none.bIsEmpty());
  ASSERT_TRUE(context.bGetArgsAsList(3, 3, &one, &error));
  EXPECT_EQ(one.nType(), kTypeAnsiString);
  ASSERT_TRUE(context.bGetArgsAsList(1, 3, &several, &error));
  ASSERT_EQ(several.nType(), kTypeSharedData);
  CSlotList* pList = nullptr;
  std::memcpy(&pList, several.pData(), sizeof pList);
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(pList->nCount(), 3u);
  EXPECT_EQ(pList->pSlots()[0].Get<int32_t>(), 42);
  EXPECT_EQ(pList->pSlots()[1].nKind(), kTypeString);
  // The arguments stay where they are.
  EXPECT_EQ(context.nStackDepth(), 3u);
  EXPECT_EQ(context.nArgType(2, 3), kTypeString);
}

TEST_F(ContextArguments, CopiesGoOntoTheOtherContextsStack) {
  CExecContext other;
  ASSERT_TRUE(other.bReserveStack());
  PushMixed();
  EXPECT_TRUE(context.bCopyArgTo(2, 4, &other, &error));
  EXPECT_EQ(context.nCopyArgsTo(1, 3, &other, &error), 3);
  EXPECT_EQ(context.nCopyArgsTo(0, 3, &other, &error), -1);
  // Arguments 1 to 3 of 3 are the three topmost slots.
  ASSERT_EQ(other.nStackDepth(), 4u);
  EXPECT_EQ(other.nArgType(1, 4), kTypeString);
  EXPECT_EQ(other.nArgType(2, 4), kTypeString);
  EXPECT_EQ(other.nArgType(3, 4), kTypeAnsiString);
  EXPECT_TRUE(other.bArgumentFlagged(4, 4));
  // A duplicate: the string is shared by both stacks.
  EXPECT_EQ(static_cast<CRefString*>(other.m_pStackBase[0].pValue())->nRefCount(), 3);
  other.PopN(4);
}

TEST_F(ContextArguments, AveragesOfNumbersAndDurations) {
  CTypedValue mean;
  ASSERT_TRUE(context.bAverageArgs(0, &mean, &error));
  int32_t n = -1;
  EXPECT_EQ(mean.nGetInt32(&n), 0);
  EXPECT_EQ(n, 0);

  for (int32_t v : {2, 4, 9}) ASSERT_TRUE(context.bPushInt32(v, &error));
  ASSERT_TRUE(context.bAverageArgs(3, &mean, &error)) << error.nCode;
  CRefString text;
  mean.nGetRefString(&text);
  EXPECT_EQ(Text(text), u"5");
  EXPECT_EQ(context.nStackDepth(), 3u);
  context.PopN(3);

  for (int64_t nDuration : {int64_t(1000), int64_t(3000)}) {
    context.m_pStackTop->SetRaw(kTypeDuration, &nDuration, sizeof nDuration, 0);
    ++context.m_pStackTop;
  }
  ASSERT_TRUE(context.bAverageArgs(2, &mean, &error)) << error.nCode;
  EXPECT_EQ(mean.nLowType(), kTypeDuration);
  int64_t nMean = 0;
  std::memcpy(&nMean, mean.pData(), sizeof nMean);
  EXPECT_EQ(nMean, 2000);
}

TEST_F(ContextArguments, AveragesRefuseOtherKindsAndMixes) {
  ASSERT_TRUE(context.bPushInt32(2, &error));
  ASSERT_TRUE(context.bPushString(u"word", &error));
  CTypedValue mean;
  EXPECT_FALSE(context.bAverageArgs(2, &mean, &error));
  EXPECT_EQ(error.nCode, 2341);
  context.Pop();
  int64_t nDuration = 1000;
  context.m_pStackTop->SetRaw(kTypeDuration, &nDuration, sizeof nDuration, 0);
  ++context.m_pStackTop;
  error.Reset();
  EXPECT_FALSE(context.bAverageArgs(2, &mean, &error));
  EXPECT_EQ(error.nCode, 2342);
  EXPECT_FALSE(context.bAverageArgs(3, &mean, &error));  // more than the stack holds
}

// A list literal's pair is its block of 28-byte typed values and their
// count: the caller reads the items through the block.
TEST_F(ContextArguments, APairOfAListGivesItsBlockOfTypedValuesAndTheirCount) {
  CTypedValue items[3];
  for (int32_t i = 0; i < 3; ++i) items[i].SetInt32(10 + i);
  const CValueArray block{items, 3};
  context.m_pStackTop->SetRaw(kTypeValueArray, &block, sizeof block, 0);
  ++context.m_pStackTop;
  uint32_t nBlock = 0, nCount = 0;
  ASSERT_TRUE(context.bGetArgPair(1, 1, &nBlock, &nCount));
  ASSERT_EQ(nCount, 3u);
  const auto* pItems = reinterpret_cast<const CTypedValue*>(uintptr_t(nBlock));
  ASSERT_EQ(pItems, items);
  int32_t nLast = 0;
  EXPECT_EQ(pItems[2].nGetInt32(&nLast), 0);
  EXPECT_EQ(nLast, 12);
}

TEST_F(ContextArguments, PairsAndArrayRecords) {
  const uint32_t anWords[2] = {7, 9};
  context.m_pStackTop->SetRaw(kTypeValueArray, anWords, sizeof anWords, 0);
  ++context.m_pStackTop;
  ASSERT_TRUE(context.bPushInt32(1, &error));
  uint32_t a = 1, b = 1;
  EXPECT_TRUE(context.bGetArgPair(1, 2, &a, &b));
  EXPECT_EQ(a, 7u);
  EXPECT_EQ(b, 9u);
  EXPECT_FALSE(context.bGetArgPair(2, 2, &a, &b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(context.pGetArgRecord(2, 2), nullptr);
}

}  // namespace
