// FOR EACH over the places where one text starts inside another: the
// positions forward and from the end, the count of each, texts of either
// width, operands that have no text and slots that are missing.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loops/ForEachIterator.h"
#include "vm/interpreter/loops/PositionLoops.h"

namespace {

class PositionIteration : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  void PushText(const std::string& text, bool bAnsi) {
    CRefString value;
    if (bAnsi)
      ASSERT_EQ(value.nAssignAnsi(text.data(), int32_t(text.size())), 0);
    else
      ASSERT_EQ(value.nAssignWide(std::u16string(text.begin(), text.end()).data(), int32_t(text.size())), 0);
    context.m_pStackTop->SetString(value, bAnsi ? kTypeAnsiString : kTypeString);
    ++context.m_pStackTop;
  }

  // Every position followed by ","; the second values must count 1, 2...
  std::string Walk(IIterator* pIterator) {
    std::string positions;
    int32_t nExpectedCount = 1;
    for (int32_t n = pIterator->nFirst(&context); n == kStepElement; n = pIterator->nNext(&context)) {
      CStackEntry value, count;
      value.SetEmpty();
      count.SetEmpty();
      EXPECT_TRUE(pIterator->bGetValue(&value, &context));
      EXPECT_EQ(value.nKind(), kTypeInt32);
      EXPECT_TRUE(pIterator->bGetSecondValue(&count, &context));
      EXPECT_EQ(count.Get<int32_t>(), nExpectedCount++);
      positions += std::to_string(value.Get<int32_t>()) + ",";
    }
    // Past the end the walk stays over.
    EXPECT_EQ(pIterator->nNext(&context), kStepOver);
    return positions;
  }

  CExecContext context;
};

TEST_F(PositionIteration, PlacesOfTheTextLookedFor) {
  struct SCase {
    const char* pszName;
    std::string text, sought;
    bool bAnsi;
    int32_t nOption;  // -1: the option slot is empty
    bool bForward;
    std::string expected;
  };
  const SCase cases[] = {
      {"several, forward", "abcabcab", "ab", false, -1, true, "1,4,7,"},
      {"several, 8-bit", "abcabcab", "ab", true, -1, true, "1,4,7,"},
      {"from the end by the option", "abcabcab", "ab", false, 1, true, "7,4,1,"},
      {"a backward loop", "abcabcab", "ab", true, 0, false, "7,4,1,"},
      {"the option on a backward loop", "a-a", "a", false, 1, false, "1,3,"},
      {"places do not overlap", "aaaaa", "aa", false, -1, true, "1,3,"},
      {"at the very end", "xyab", "ab", true, -1, true, "3,"},
      {"the whole text", "ab", "ab", false, -1, true, "1,"},
      {"one unit short of the whole", "a", "ab", false, -1, true, ""},
      {"nowhere", "abc", "x", false, -1, true, ""},
      {"an empty text looked for", "abc", "", false, -1, true, ""},
      {"an empty text", "", "a", true, -1, true, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    PushText(c.text, c.bAnsi);
    PushText(c.sought, c.bAnsi);
    if (c.nOption < 0)
      ASSERT_TRUE(context.bPushEmpty(nullptr));
    else
      context.bPushInt32(c.nOption, nullptr);
    SIterationDescriptor descriptor;
    descriptor.anWords[0] = c.bForward ? 1 : 0;
    IIterator* pIterator = pNewPositionIterator(&context, &descriptor);
    ASSERT_NE(pIterator, nullptr);
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_EQ(Walk(pIterator), c.expected);
    pIterator->Delete();
  }
}

TEST_F(PositionIteration, MissingSlotsAndReadOnlyPositionsFail) {
  SIterationDescriptor descriptor;
  // Two slots of three: nothing is popped.
  PushText("ab", false);
  PushText("a", false);
  EXPECT_EQ(pNewPositionIterator(&context, &descriptor), nullptr);
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNotIterable));
  EXPECT_EQ(context.nStackDepth(), 2u);
  // Numbers are texts of their digits; a position cannot be assigned.
  context.PopN(2);
  context.m_clError.Reset();
  context.bPushInt32(1020, nullptr);
  context.bPushInt32(2, nullptr);
  ASSERT_TRUE(context.bPushEmpty(nullptr));
  descriptor.anWords[0] = 1;
  IIterator* pIterator = pNewPositionIterator(&context, &descriptor);
  ASSERT_NE(pIterator, nullptr);
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_EQ(Walk(pIterator), "3,");
  ASSERT_EQ(pIterator->nFirst(&context), kStepElement);
  CStackEntry value;
  value.SetInt32(1);
  EXPECT_FALSE(pIterator->bAssign(value, &context));
  pIterator->Delete();
}

}  // namespace
