// Putting values into queues and stacks and taking them back, by element
// number from byte code.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using namespace builtincalls;
using arraytest::CHeldArray;

// Two element numbers put and two take. The tests mix them on the same container, which shows that
// both numbers of a pair work on the same values.
enum : uint32_t { kPutSecond = 206, kTakeSecond = 207, kTake = 208, kPut = 209 };

// Runs the functions on a real container and looks at it directly between calls. Each test must
// call Use before the helpers, since they refer to locals 0 and 1.
class QueueFunctionsTest : public CBuiltinCallTest {
 protected:
  // Local 0: the container; local 1: an integer target.
  void Use(int32_t nKind) {
    // The container holds integers (type 8), the same type as the target, so a value taken can be
    // compared directly.
    m_pContainer = CSequenceContainer::pCreate(nKind, CValueType(8, 0));
    ASSERT_NE(m_pContainer, nullptr);
    h.AddObjectLocal(kSequenceValueCode, m_pContainer);
    m_pTarget = h.AddLocal(8);
  }
  void TearDown() override {
    // The result is released before the container's count is checked, as it could still hold a
    // reference.
    ReleaseResult();
    if (m_pContainer) {
      EXPECT_EQ(m_pContainer->Release(), 0) << "every reference the calls took is given back";
    }
    CBuiltinCallTest::TearDown();
  }
  bool bPut(uint32_t nElement, int32_t nValue) {
    return bRunReturning(CallCode("OP_REF_LOCAL 0\nOP_PUSH_INT32 " + std::to_string(nValue), 2, nElement, 0));
  }
  // Takes into the target; the boolean answer.
  bool bTaken(uint32_t nElement, const std::string& more = "", int nMore = 0) {
    // The extra code is appended directly to the last instruction, so it must begin with a line
    // break. The syntax number grows with the arguments: a target alone is syntax 1 with 2
    // arguments, and an option and a time make it syntax 3 with 4. The call must succeed even when
    // nothing is taken; only the answer tells the difference.
    EXPECT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 0\nOP_REF_LOCAL 1" + more, 2 + nMore, nElement, 1 + nMore)));
    return h.result.Get<int32_t>() != 0;
  }
  int32_t nTarget() {
    int32_t value = 0;
    // Copies the bytes out of the variable's storage, so the target is seen as the call left it
    // and not through another conversion.
    std::memcpy(&value, m_pTarget->pGetData(), sizeof value);
    return value;
  }

  CSequenceContainer* m_pContainer = nullptr;
  CVariable* m_pTarget = nullptr;
};

TEST_F(QueueFunctionsTest, AQueueGivesItsValuesBackInTheOrderTheyWerePut) {
  Use(kSequenceQueue);
  ASSERT_TRUE(bPut(kPut, 4));
  ASSERT_TRUE(bPut(kPutSecond, 5));
  EXPECT_EQ(m_pContainer->nCount(), 2u);
  EXPECT_TRUE(bTaken(kTake));
  EXPECT_EQ(nTarget(), 4);
  // An option word of 0 is passed without a time, which covers the syntax between the plain take
  // and the one with a wait.
  EXPECT_TRUE(bTaken(kTakeSecond, "\nOP_PUSH_INT32 0", 1));
  EXPECT_EQ(nTarget(), 5);
  EXPECT_FALSE(bTaken(kTake, "\nOP_PUSH_INT32 0\nOP_PUSH_INT32 0", 2)) << "empty: nothing taken, no wait";
  EXPECT_EQ(nTarget(), 5) << "the target keeps its value";
}

TEST_F(QueueFunctionsTest, AStackGivesItsLastValueFirst) {
  Use(kSequenceStack);
  ASSERT_TRUE(bPut(kPut, 1));
  ASSERT_TRUE(bPut(kPut, 2));
  EXPECT_TRUE(bTaken(kTakeSecond));
  EXPECT_EQ(nTarget(), 2);
  // Without a target the value is taken and dropped.
  ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 0", 1, kTake, 0)));
  EXPECT_TRUE(h.result.Get<int32_t>());
  EXPECT_EQ(m_pContainer->nCount(), 0u);
}

TEST_F(QueueFunctionsTest, TheOptionWordAsksForAWaitOfAtMostTheGivenTime) {
  Use(kSequenceQueue);
  // A steady clock is used because a change of the system time must not alter the measured wait.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(bTaken(kTake, "\nOP_PUSH_INT32 1\nOP_PUSH_INT32 60", 2)) << "nothing came in the time";
  // The bound is 50 ms for a wait of 60, which leaves room for timer granularity. Only a lower
  // bound is checked, so a slow machine does not fail the test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "the take waited";
  ASSERT_TRUE(bPut(kPut, 3));
  EXPECT_TRUE(bTaken(kTake, "\nOP_PUSH_INT32 1\nOP_PUSH_INT32 60", 2)) << "a waiting value is taken at once";
  EXPECT_EQ(nTarget(), 3);
}

TEST_F(QueueFunctionsTest, ATargetThatIsNoVariableTakesNothing) {
  Use(kSequenceQueue);
  ASSERT_TRUE(bPut(kPut, 7));
  // Syntax 1 announces a target, but an integer constant stands in its place. The call still
  // succeeds and answers false, and the value 7 stays in the queue.
  ASSERT_TRUE(bRunReturning(CallCode("OP_REF_LOCAL 0\nOP_PUSH_INT32 3", 2, kTake, 1)));
  EXPECT_FALSE(h.result.Get<int32_t>());
  EXPECT_EQ(m_pContainer->nCount(), 1u) << "the queue is not asked";
}

TEST_F(QueueFunctionsTest, CollectionsThatAreNoQueueReportTheirType) {
  Use(kSequenceList);
  CHeldArray array(8, {2});
  // Becomes local 2, because Use has already added the container and the target as locals 0 and 1.
  h.AddObjectLocal(4130, array.get());
  const struct {
    const char* what;
    std::string code;
    int nArguments;
    uint32_t nElement;
    int nSyntax;
  } cases[] = {
      {"a list is put into", "OP_REF_LOCAL 0\nOP_PUSH_INT32 1", 2, kPut, 0},
      {"a list is taken from", "OP_REF_LOCAL 0\nOP_REF_LOCAL 1", 2, kTake, 1},
      {"an array is put into", "OP_REF_LOCAL 2\nOP_PUSH_INT32 1", 2, kPutSecond, 0},
      {"an array is taken from", "OP_REF_LOCAL 2", 1, kTakeSecond, 0},
  };
  for (const auto& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(c.code, c.nArguments, c.nElement, c.nSyntax))) << c.what;
    EXPECT_EQ(gRaised.nCode, 1162) << c.what;
  }
  // The refused put did not enlarge the array.
  EXPECT_EQ(array->nCount(), 2u);
}

}  // namespace
