// The error setters and small answers of the context services.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/context/ContextErrorSetters.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

TEST(ContextErrorSetters, IndexErrorByIndex) {
  struct SCase {
    int32_t nIndex, nMaximum;
    int32_t nError;
  } cases[] = {
      {0, 2, 1129},   // no index
      {-1, 2, 1129},
      {1, 2, 1153},   // every index above 0 names itself and the maximum
      {3, 2, 1153},
  };
  for (const SCase& c : cases) {
    CXError error;
    EXPECT_EQ(SetIndexError(&error, c.nIndex, c.nMaximum), nullptr);
    EXPECT_EQ(error.nCode, c.nError) << c.nIndex;
  }
  EXPECT_EQ(SetIndexError(nullptr, 3, 2), nullptr);
}

TEST(ContextErrorSetters, FixedNumbersAndNoErrorObject) {
  CXError unresolved;
  EXPECT_EQ(SetError1059(&unresolved, u"Name"), nullptr);
  EXPECT_EQ(unresolved.nCode, 1059);
  CXError unnamed;
  SetError1059(&unnamed, nullptr);
  EXPECT_EQ(unnamed.nCode, 1059);
  CXError member;
  EXPECT_EQ(SetError1151(&member), nullptr);
  EXPECT_EQ(member.nCode, 1151);
  EXPECT_EQ(SetError1059(nullptr, u"x"), nullptr);
  EXPECT_EQ(SetError1151(nullptr), nullptr);
}

// Components reach the setters through the context's table: the error they
// give is set, the context's own error is left alone.
TEST(ContextErrorSetters, ComponentsSetThemThroughTheContextsTable) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  CXError index, name, member;
  EXPECT_EQ(table.SetIndexError(&index, 3, 2), nullptr);
  EXPECT_EQ(table.SetError1059(&name, u"Name"), nullptr);
  EXPECT_EQ(table.SetError1151(&member), nullptr);
  EXPECT_EQ(index.nCode, 1153);
  EXPECT_EQ(name.nCode, 1059);
  EXPECT_EQ(member.nCode, 1151);
  EXPECT_EQ(table.SetIndexError(nullptr, 0, 2), nullptr);
  EXPECT_FALSE(h.context.m_clError.bIsError());
}

TEST(ContextSmallAnswers, SumsEqualityAndConstant) {
  const uint16_t words[] = {1, 2, 0xffff, 0, 7};  // the 7 lies after the end
  EXPECT_EQ(nSumOfWords(words), 0x10002u);
  EXPECT_EQ(nSumOfWords(nullptr), 0u);
  const uint16_t empty[] = {0};
  EXPECT_EQ(nSumOfWords(empty), 0u);
  struct SCase {
    const char16_t* pszA;
    const char16_t* pszB;
    int32_t bEqual;
  } cases[] = {{u"abc", u"abc", 1}, {u"abc", u"ABC", 0}, {u"abc", u"ab", 0}, {u"", nullptr, 1}, {nullptr, nullptr, 1}};
  for (const SCase& c : cases) EXPECT_EQ(bTextsEqual(c.pszA, c.pszB), c.bEqual) << &c - cases;
  uint32_t nOut = 0;
  EXPECT_EQ(nAnswer255(&nOut), 1);
  EXPECT_EQ(nOut, 255u);
}

TEST(ContextSmallAnswers, FirstOperationGetsBothWordsAndTheObjectIsAnswered) {
  struct CRecorder final : IFirstOperation {
    void FirstOperation(uintptr_t nFirst, uintptr_t nSecond) noexcept override {
      calls.push_back({nFirst, nSecond});
    }
    std::vector<std::pair<uintptr_t, uintptr_t>> calls;
  } recorder;
  EXPECT_EQ(CallFirstOperation(&recorder, 3, 0xffffffffu), &recorder);
  EXPECT_EQ(CallFirstOperation(&recorder, 0, 7), &recorder);
  EXPECT_EQ(recorder.calls, (std::vector<std::pair<uintptr_t, uintptr_t>>{{3, 0xffffffffu}, {0, 7}}));
  EXPECT_EQ(CallFirstOperation(nullptr, 1, 2), nullptr);
}

TEST(ContextSmallAnswers, ComponentsReachTheConstantThroughTheContextsTable) {
  CInterpreterHarness h;
  IExecContext& table = h.context;
  uint32_t nOut = 0;
  EXPECT_EQ(table.nAnswer255(&nOut), 1);
  EXPECT_EQ(nOut, 255u);
  EXPECT_EQ(table.nAnswer255(nullptr), 1);
}

// A component hands another context an error: the target keeps a copy, stops
// running and is left for its error handler; the giver's error and state are
// untouched. Without a target or an error nothing changes.
TEST(ContextErrorSetters, PendingErrorIsCopiedIntoTheTargetAndStopsIt) {
  CInterpreterHarness h, target;
  IExecContext& table = h.context;
  CXError given;
  SetError1059(&given, u"Name");
  target.context.m_pErrorContext = &h.context;  // left by an earlier search
  table.SetPendingError(&target.context, &given);
  EXPECT_EQ(target.context.m_clError.nCode, 1059);
  EXPECT_EQ(target.context.m_nState, kStatePendingError);
  EXPECT_FALSE(target.context.m_bRun);
  EXPECT_EQ(target.context.m_pErrorContext, nullptr);
  EXPECT_EQ(given.nCode, 1059);
  EXPECT_FALSE(h.context.m_clError.bIsError());
  EXPECT_EQ(h.context.m_nState, kStateRunning);

  CInterpreterHarness untouched;
  table.SetPendingError(&untouched.context, nullptr);
  table.SetPendingError(nullptr, &given);
  EXPECT_FALSE(untouched.context.m_clError.bIsError());
  EXPECT_EQ(untouched.context.m_nState, kStateRunning);
  EXPECT_TRUE(untouched.context.m_bRun);
}

}  // namespace
