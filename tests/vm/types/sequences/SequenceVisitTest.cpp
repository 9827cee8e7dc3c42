// The value visit of stacks, queues and lists: each kind reaches its own
// visitor slot, and what that slot leaves falls back to the plain value visit.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/types/sequences/SequenceFixtures.h"

namespace {

using sequencefixtures::Sequence;
const CValueType kInt32(8, 0);

// Records the slots called and answers what the case asks.
struct SSlotLog final : IVariableVisitor {
  // This answer becomes the result of the whole visit only when the kind's own slot left the value
  // unhandled.
  bool bVisitValue(const char16_t*, IVariable* pValue, void* pArgument) noexcept override {
    calls += "0";
    valueSeen = pValue;
    argumentSeen = pArgument;
    return valueAnswer;
  }
  int32_t nVisitQueue(IVariable& value, void* pArgument) noexcept override { return nTell("6", value, pArgument); }
  int32_t nVisitStack(IVariable& value, void* pArgument) noexcept override { return nTell("7", value, pArgument); }
  int32_t nVisitOwnForm(IVariable& value, void* pArgument) noexcept override {
    return nTell("8", value, pArgument);
  }
  // Shared by the three kind slots. Each call appends its digit, so calls records the order: a
  // stack whose slot declines gives "70".
  int32_t nTell(const char* pszSlot, IVariable& value, void* pArgument) noexcept {
    calls += pszSlot;
    valueSeen = &value;
    argumentSeen = pArgument;
    return slotAnswer;
  }

  std::string calls;
  IVariable* valueSeen = nullptr;
  void* argumentSeen = nullptr;
  int32_t slotAnswer = kVisitorNotHandled;
  bool valueAnswer = true;
};

TEST(SequenceVisit, EachKindReachesItsSlotAndLeftOversFallBackToTheValue) {
  const struct {
    int32_t kind;
    char slot;
  } kinds[] = {{kSequenceStack, '7'}, {kSequenceQueue, '6'}, {kSequenceList, '8'}};
  // Only kVisitorNotHandled goes on to the plain value visit, whose answer is then the result. In
  // the other rows valueAnswer is the opposite of the expected result, so an unwanted fallback
  // would show there too.
  const struct {
    int32_t slotAnswer;
    bool valueAnswer;
    bool visited;
    const char* tail;  // what follows the kind's slot
  } answers[] = {
      {kVisitorDone, false, true, ""},
      {kVisitorNotHandled, true, true, "0"},
      {kVisitorNotHandled, false, false, "0"},
      {kVisitorFailed, true, false, ""},
      {kVisitorStop, true, false, ""},
  };
  for (const auto& k : kinds) {
    for (const auto& a : answers) {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << ", slot answer " << a.slotAnswer);
      // The kind constants are also the kind numbers the fixture takes, hence the plain cast.
      Sequence sequence(uint32_t(k.kind), kInt32);
      ASSERT_NE(sequence.p, nullptr);
      IVariable* pVariable = sequence.p;
      SSlotLog log;
      log.slotAnswer = a.slotAnswer;
      log.valueAnswer = a.valueAnswer;
      // Only the address counts: the visitor must receive this very pointer.
      int argument = 0;
      EXPECT_EQ(pVariable->bVisit(&log, &argument), a.visited);
      // For a queue whose slot declines this compares with "6" followed by "0", so both the slot
      // chosen and the order are checked.
      EXPECT_EQ(log.calls, std::string(1, k.slot) + a.tail);
      EXPECT_EQ(log.valueSeen, pVariable);
      EXPECT_EQ(log.argumentSeen, &argument);
      EXPECT_EQ(sequence->nRefCount(), 1) << "the visit keeps no reference";
    }
  }
}

TEST(SequenceVisit, NoVisitorIsAFailure) {
  Sequence stack(kSequenceStack, kInt32);
  // A null visitor is a valid argument that yields false.
  EXPECT_FALSE(static_cast<IVariable*>(stack.p)->bVisit(nullptr, nullptr));
}

}  // namespace
