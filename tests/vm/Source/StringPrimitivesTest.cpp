#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/Source/InterpreterHarness.h"
#include "vm/Source/ForLoops.h"
#include "vm/Source/StringPrimitives.h"

namespace {

CRefString Wide(const char16_t* psz) {
  CRefString s;
  s.nAssignWideZ(psz);
  return s;
}

std::u16string Text(const CStackEntry& slot) {
  const auto& s = *static_cast<const CRefString*>(slot.pValue());
  return s.pszGet() ? std::u16string(s.pszGet()) : std::u16string();
}

struct SPositionOption {
  explicit SPositionOption(bool b) : m_bSaved(InterpreterHooks().bStartBelowOneIsOne) {
    InterpreterHooks().bStartBelowOneIsOne = b;
  }
  ~SPositionOption() { InterpreterHooks().bStartBelowOneIsOne = m_bSaved; }
  bool m_bSaved;
};

TEST(StringPrimitivesTest, PartsAreExtractedByKind) {
  struct SCase {
    uint8_t nKind;
    int32_t x, y;
    bool bClamp;
    const char16_t* pszExpected;
  };
  const SCase cases[] = {
      {kPartChar, 2, 0, false, u"b"},     {kPartChar, 0, 0, true, u""},       {kPartFrom, 0, 0, false, u""},
      {kPartFrom, 0, 0, true, u"abcd"},   {kPartFrom, 3, 0, false, u"cd"},    {kPartFirst, 9, 0, false, u"abcd"},
      {kPartFirst, 0, 0, false, u""},     {kPartCount, -1, 4, true, u"ab"},   {kPartCount, -1, 4, false, u""},
      {kPartCount, 2, 2, false, u"bc"},   {kPartRange, 2, 3, false, u"bc"},   {kPartRange, 3, 2, false, u""},
      {kPartRange, 5, 9, false, u""},
  };
  const CRefString source = Wide(u"abcd");
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.nKind) << " " << c.x << " " << c.y << " " << c.bClamp);
    SPositionOption option(c.bClamp);
    CStackEntry part{};
    ExtractPart(&part, 16, source, c.nKind, c.x, c.y);
    EXPECT_EQ(part.nKind(), 16);
    EXPECT_EQ(Text(part), c.pszExpected);
    part.Clear(nullptr);
  }
}

TEST(StringPrimitivesTest, ValuesAreAssignedIntoParts) {
  struct SCase {
    uint8_t nKind;
    int32_t x, y;
    const char16_t* pszExpected;
  };
  const SCase cases[] = {
      {kPartChar, 2, 0, u"aXc"}, {kPartChar, 0, 0, u"Xabc"}, {kPartFrom, 10, 0, u"abcX"},
      {kPartFirst, 2, 0, u"Xc"}, {kPartCount, 2, 1, u"aXc"}, {kPartRange, 1, 2, u"Xc"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.nKind) << " " << c.x << " " << c.y);
    CRefString target = Wide(u"abc");
    CStackEntry value{};
    value.SetString(Wide(u"X"), 16);
    CXError error;
    ASSERT_TRUE(bAssignPart(&target, 16, value, c.nKind, c.x, c.y, &error));
    EXPECT_EQ(std::u16string(target.pszGet()), c.pszExpected);
    value.Clear(nullptr);
  }
}

TEST(StringPrimitivesTest, ComparisonsExactLooseAndVeryLoose) {
  EXPECT_LT(nCompareWideExact(Wide(u"ab"), Wide(u"abc"), -1), 0);
  EXPECT_EQ(nCompareWideExact(Wide(u"ab"), Wide(u"abc"), 2), 0);
  const std::u16string hello = u"  Hello ";
  EXPECT_EQ(nCompareWideLoose(hello.data(), int32_t(hello.size()), u"hello", 5, 0), 0);
  const std::u16string world = u"Hello world";
  EXPECT_EQ(nCompareWideLoose(world.data(), int32_t(world.size()), u"hello", 5, 1), 0);
  const std::u16string accented = u"\u00e9l\u00e8ve!";
  EXPECT_EQ(nCompareWideVeryLoose(u"Eleve", 5, accented.data(), int32_t(accented.size()), 0), 0);
  EXPECT_LT(nCompareWideOrdered(true, Wide(u"\u0100"), Wide(u"\u00ff")), 1) << "raw order compares code units";
}

TEST(StringPrimitivesTest, CountedPassesReevaluateTheLimit) {
  CInterpreterHarness h;
  CExecContext& c = h.context;
  c.m_clLoopState = SLoopState{};
  c.m_clLoopState.nCounter = 1;
  c.bPushInt32(2, nullptr);
  EXPECT_EQ(nLoopPassWithLimit(&c), 1) << "the first pass keeps the start value";
  c.bPushInt32(2, nullptr);
  EXPECT_EQ(nLoopPassWithLimit(&c), 1);
  c.bPushInt32(2, nullptr);
  EXPECT_EQ(nLoopPassWithLimit(&c), 0);
  EXPECT_EQ(c.m_clLoopState.nCounter, 3);

  c.m_clLoopState = SLoopState{};
  c.m_clLoopState.nCounter = 5;
  c.bPushInt32(3, nullptr);   // limit
  c.bPushInt32(-2, nullptr);  // step
  EXPECT_EQ(nLoopPassWithStepAndLimit(&c), 1);
  c.bPushInt32(3, nullptr);
  c.bPushInt32(-2, nullptr);
  EXPECT_EQ(nLoopPassWithStepAndLimit(&c), 1);
  c.bPushInt32(3, nullptr);
  c.bPushInt32(-2, nullptr);
  EXPECT_EQ(nLoopPassWithStepAndLimit(&c), 0);
  EXPECT_EQ(c.nStackDepth(), 0u);
}

}  // namespace
