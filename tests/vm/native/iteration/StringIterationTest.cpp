// FOR EACH over the parts and the characters of 8-bit and wide texts: the
// operands read from the stack in the iterator's width, the option value's
// direction, the index values, and the call-site numbers of operands that
// have no text.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loops/TextLoops.h"

namespace {

class StringIteration : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  void PushAnsi(const std::string& text) {
    CRefString value;
    ASSERT_EQ(value.nAssignAnsi(text.data(), int32_t(text.size())), 0);
    context.m_pStackTop->SetString(value, kTypeAnsiString);
    ++context.m_pStackTop;
  }
  void PushWide(const std::u16string& text) {
    CRefString value;
    ASSERT_EQ(value.nAssignWide(text.data(), int32_t(text.size())), 0);
    context.m_pStackTop->SetString(value, kTypeString);
    ++context.m_pStackTop;
  }
  void PushList(const CValueArray& list) {
    context.m_pStackTop->SetRaw(kTypeValueArray, &list, sizeof list, 0);
    ++context.m_pStackTop;
  }

  // Walks the loop: every value followed by "|"; every value must be of the
  // code, and the index values must count 1, 2, 3...
  std::u16string Walk(IIterator* pIterator, uint16_t nCode) {
    std::u16string parts;
    int32_t nExpectedIndex = 1;
    for (int32_t n = pIterator->nFirst(&context); n == kStepElement; n = pIterator->nNext(&context)) {
      CStackEntry value;
      value.SetEmpty();
      EXPECT_TRUE(pIterator->bGetValue(&value, &context));
      EXPECT_EQ(value.nKind(), nCode);
      CRefString wide;
      EXPECT_EQ(value.nToRefString(&wide, 0), 0);
      parts += std::u16string(wide.pszGet() ? wide.pszGet() : u"", wide.nWideLength()) + u"|";
      value.Clear(&context);
      CStackEntry index;
      index.SetEmpty();
      EXPECT_TRUE(pIterator->bGetSecondValue(&index, &context));
      EXPECT_EQ(index.nKind(), kTypeInt32);
      EXPECT_EQ(index.Get<int32_t>(), nExpectedIndex++);
    }
    return parts;
  }

  CExecContext context;
};

struct SOperands {
  bool bAnsi;              // the text is 8-bit (else wide)
  std::string text;        // 8-bit bytes, or ASCII for a wide text
  std::u16string separator;
  int32_t nOption;
};

TEST_F(StringIteration, PartsInTheWidthOfTheText) {
  struct SCase {
    const char* pszName;
    SOperands operands;
    bool bForward;
    bool bCharacters;
    std::u16string expected;
  };
  const SCase cases[] = {
      {"empty wide text", {false, "", u",", 0}, true, false, u""},
      {"empty 8-bit text", {true, "", u",", 0}, true, false, u""},
      {"one character, wide", {false, "a", u",", 0}, true, false, u"a|"},
      {"one character, 8-bit", {true, "a", u",", 0}, true, false, u"a|"},
      {"many, wide", {false, "ab,c,de", u",", 0}, true, false, u"ab|c|de|"},
      {"many, 8-bit", {true, "ab,c,de", u",", 0}, true, false, u"ab|c|de|"},
      {"separator alone", {false, ",", u",", 0}, true, false, u"||"},
      {"separators at both ends", {true, ",a,", u",", 0}, true, false, u"|a||"},
      {"8-bit text, wide separator in 8-bit", {true, "x\xe9y", u"\u00e9", 0}, true, false, u"x|y|"},
      {"8-bit text, a separator it cannot hold matches nothing", {true, "a?b", u"\u4e00", 0}, true, false, u"a?b|"},
      {"option bit 0: from the end", {false, "a,b,c", u",", 1}, true, false, u"c|b|a|"},
      {"option bit 0 on a backward loop", {true, "a,b,c", u",", 1}, false, false, u"a|b|c|"},
      {"other option bits: no change", {false, "a,b", u",", 6}, true, false, u"a|b|"},
      {"backward loop", {true, "a,b", u",", 0}, false, false, u"b|a|"},
      {"no character, wide", {false, "", u"", 0}, true, true, u""},
      {"no character, 8-bit", {true, "", u"", 0}, true, true, u""},
      {"one character", {true, "\xe9", u"", 0}, true, true, u"\u00e9|"},
      {"many characters, from the end", {false, "abc", u"", 1}, true, true, u"c|b|a|"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    const SOperands& o = c.operands;
    if (o.bAnsi) PushAnsi(o.text);
    else PushWide(std::u16string(o.text.begin(), o.text.end()));
    PushWide(c.operands.separator);
    context.bPushInt32(o.nOption, nullptr);
    SIterationDescriptor descriptor;
    descriptor.anWords[0] = c.bForward ? 1 : 0;
    IIterator* pIterator = c.bCharacters ? pNewCharacterIterator(&context, &descriptor)
                                         : pNewSeparatedTextIterator(&context, &descriptor);
    ASSERT_NE(pIterator, nullptr);
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_EQ(Walk(pIterator, o.bAnsi ? kTypeAnsiString : kTypeString), c.expected);
    pIterator->Delete();
  }
}

TEST_F(StringIteration, ValuesWithoutTextAreConvertedOrReported) {
  // A number is a text of its digits; an empty option slot keeps the loop's
  // direction; a list of separators is read in the text's width.
  context.bPushInt32(1020, nullptr);
  context.bPushInt32(2, nullptr);
  ASSERT_TRUE(context.bPushEmpty(nullptr));
  SIterationDescriptor forward;
  forward.anWords[0] = 1;
  IIterator* pIterator = pNewSeparatedTextIterator(&context, &forward);
  ASSERT_NE(pIterator, nullptr);
  EXPECT_EQ(Walk(pIterator, kTypeString), u"10|0|");
  pIterator->Delete();

  CTypedValue separators[2];
  separators[0].SetString(u";");
  separators[1].SetInt32(7);
  PushAnsi("a7b;c");
  PushList({separators, 2});
  context.bPushInt32(0, nullptr);
  pIterator = pNewSeparatedTextIterator(&context, &forward);
  ASSERT_NE(pIterator, nullptr);
  EXPECT_EQ(Walk(pIterator, kTypeAnsiString), u"a|b|c|");
  pIterator->Delete();
}

TEST_F(StringIteration, FailedConversionsNameTheOperand) {
  // A list gives no text and no integer: the failed operand is named by its
  // call-site number, and the three slots are popped.
  CTypedValue element;
  element.SetString(u"x");
  const CValueArray list{&element, 1};
  struct SCase {
    int nListSlot;  // 0 the text, 2 the option value
    const char16_t* pszLine;
  } cases[] = {{0, u"UEL = 105"}, {2, u"UEL = 104"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nListSlot);
    context.m_clError.Reset();
    for (int i = 0; i < 3; ++i) {
      if (i == c.nListSlot) PushList(list);
      else if (i == 0) PushWide(u"a,b");
      else if (i == 1) PushWide(u",");
      else context.bPushInt32(0, nullptr);
    }
    SIterationDescriptor descriptor;
    EXPECT_EQ(pNewSeparatedTextIterator(&context, &descriptor), nullptr);
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_NE(context.m_clError.nCode, 0);
    const std::u16string detail = context.m_clError.pszDebug ? context.m_clError.pszDebug : u"";
    EXPECT_NE(detail.find(c.pszLine), std::u16string::npos) << std::string(detail.begin(), detail.end());
  }
}

}  // namespace
