// An element's method called by number at the end of a context's chain:
// only the element's own methods (access kind 0) are called, with the
// request's method number, argument accessor and error object.
#include <gtest/gtest.h>

#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/elements/ElementMethodCalls.h"
#include "vm/interpreter/slots/SlotAccessor.h"

namespace {

// An accessor over one argument slot, as a sender makes one.
class CArgumentAccessor final : public CSlotAccessor {
 public:
  using CSlotAccessor::CSlotAccessor;
};

TEST(ElementMethodCallsTest, TheEndOfTheChainCallsTheElementsOwnMethod) {
  struct SCase {
    const char* pszWhy;
    bool bElement;
    int32_t nAccessKind;
    bool bAnswers;
    uint32_t nStatus;
    int32_t nCalls;
  } const cases[] = {
      {"the method answers", true, 0, true, kActionDone, 1},
      {"the method fails", true, 0, false, kActionFailed, 1},
      {"access kind 1", true, 1, true, kActionUnsupported, 0},
      {"access kind 2", true, 2, true, kActionUnsupported, 0},
      {"no element", false, 0, true, kActionUnsupported, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    FakeTarget element(u"Bouton", 1, 4);
    element.methodAnswers = c.bAnswers;
    CStackEntry slot{};
    slot.SetInt32(5);
    CArgumentAccessor arguments(nullptr, &slot);
    CXError error;
    SElementMethodRequest request{};
    InitActionRequest(&request, nullptr, false);
    request.pElement = c.bElement ? &element : nullptr;
    request.nAccessKind = c.nAccessKind;
    request.nMethod = 17;
    request.pArguments = &arguments;
    request.pError = &error;
    EXPECT_EQ(pContextActionHandler()->CallElementMethod(nullptr, &request), c.nStatus);
    EXPECT_EQ(element.methodCalls, c.nCalls);
    if (c.nCalls) {
      EXPECT_EQ(element.calledMethod, 17);
      EXPECT_EQ(element.calledArguments, static_cast<CSlotAccessor*>(&arguments));
      EXPECT_EQ(element.calledError, &error);
    }
    EXPECT_EQ(error.bIsError(), c.nStatus == kActionFailed);
  }
}

}  // namespace
