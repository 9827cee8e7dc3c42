// A language element called by a built-in function with one text: the
// first word of the result comes back and the stack is left as it was.
#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"

namespace {

using namespace elementcalls;

class ContextElementCall : public CRaisedErrorsTest {
 protected:
  SElementCallHarness e;
  CExecContext& context = e.h.context;
};

TEST_F(ContextElementCall, TheTextGoesInAndTheResultsFirstWordComesBack) {
  const uint32_t nLength = e.component.Add({{{0, 16}, 1}}, [](CElementCallRecord* pCall, CComponentBase*,
                                                           void** ppArguments) {
    const auto* pText = static_cast<const CRefString*>(ppArguments[0]);
    ResultSlot(pCall).SetInt32(int32_t(pText->nWideLength()));
  });
  ASSERT_TRUE(context.bPushInt32(99, nullptr));  // a slot of the caller's
  uint32_t nOut = 0;
  ASSERT_TRUE(context.bCallElementWithText(u"hello", &nOut, kTestComponent, nLength, 0));
  EXPECT_EQ(nOut, 5u);
  EXPECT_EQ(context.nStackDepth(), 1u);
  ASSERT_TRUE(context.bCallElementWithText(nullptr, &nOut, kTestComponent, nLength, 0));
  EXPECT_EQ(nOut, 0u);

  nOut = 7;
  EXPECT_FALSE(context.bCallElementWithText(u"x", &nOut, kTestComponent, nLength + 5, 0));  // no such element
  EXPECT_EQ(nOut, 0u);
  EXPECT_EQ(context.nStackDepth(), 1u);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 99);
  context.Pop();
}

}  // namespace
