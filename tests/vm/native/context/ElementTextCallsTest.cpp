// Texts fetched from language elements: string results copied, other
// results ignored, the result slot popped, a failed call reported.
#include "vm/native/context/ElementTextCalls.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace elementcalls;

constexpr uint32_t kErrElementFailed = 1129;
constexpr int32_t kComponent = 7;

// The order of the Add calls fixes the element numbers the tests pass, so a new element belongs at
// the end.
class ElementTextCalls : public ::testing::Test {
 protected:
  ElementTextCalls() : e(kComponent) {
    // Element 0 gives a title, 1 an empty text, 2 a number; 3 fails.
    const SSyntax noArgument = {{0}, 0};
    e.component.Add({noArgument}, [](CElementCallRecord* pCall, CComponentBase*, void**) {
      CRefString text;
      text.nAssignWideZ(u"Orders");
      ResultSlot(pCall).SetString(text);
    });
    e.component.Add({noArgument}, [](CElementCallRecord* pCall, CComponentBase*, void**) {
      ResultSlot(pCall).SetString(CRefString());
    });
    e.component.Add({noArgument}, [](CElementCallRecord* pCall, CComponentBase*, void**) {
      ResultSlot(pCall).SetInt32(12);
    });
    // The failure is written to the component interface's error, not to the call record, and no
    // result is set; the tests then expect the same code in the caller's error.
    e.component.Add({noArgument}, [](CElementCallRecord*, CComponentBase* pInterface, void**) {
      pInterface->pGetError()->nLevel = kLevelFatal;
      pInterface->pGetError()->nCode = kErrElementFailed;
    });
  }
  // The tests leave their last text in pszText, so it is freed here once for all of them.
  ~ElementTextCalls() override { HStrFree(&pszText); }

  SElementCallHarness e;
  // Bound to a part of e, so e must stay declared before it.
  CExecContext& context = e.h.context;
  char16_t* pszText = nullptr;
};

TEST_F(ElementTextCalls, StringResultsBecomeTheText) {
  // An empty string still replaces "old", while the number 12 leaves "old" in place.
  struct SCase {
    uint32_t nElement;
    const char16_t* pszBefore;
    std::u16string expected;
  } cases[] = {
      {0, nullptr, u"Orders"},
      {1, u"old", u""},
      {2, u"old", u"old"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nElement);
    // pszText outlives each pass: without this, case 1 would start from "Orders" instead of "old".
    HStrAssign(&pszText, c.pszBefore);
    CXError error;
    EXPECT_TRUE(bCallElementForText(&context, &pszText, kComponent, c.nElement, 0, &error)) << error.nCode;
    // A null text and an empty one compare equal here, so case 1 accepts either.
    EXPECT_EQ(std::u16string(pszText ? pszText : u""), c.expected);
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_FALSE(error.bIsError());
  }
}

TEST_F(ElementTextCalls, AFailedCallGivesTheContextsError) {
  HStrAssign(&pszText, u"old");
  CXError error;
  EXPECT_FALSE(bCallElementForText(&context, &pszText, kComponent, 3, 0, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrElementFailed));
  EXPECT_EQ(std::u16string(pszText), u"old");
  EXPECT_EQ(context.nStackDepth(), 0u);
  // Clears the first failure so that the second call, which passes no error object, starts from a
  // clean context and must still return false.
  context.m_clError.Reset();
  EXPECT_FALSE(bCallElementForText(&context, &pszText, kComponent, 3, 0, nullptr));
  context.m_clError.Reset();
}

}  // namespace
