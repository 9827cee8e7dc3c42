// A component element called as a method of a native instance by the
// native-class instruction's sub-operations 5 (the current object) and 7
// (the object below the arguments): the request reaches the action
// handlers with the instance, the element and the slots of the call.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/NativeClassDouble.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/types/classes/Instance.h"

namespace {

using namespace elementcalls;

// Answers method calls: 40 plus the first argument into the result slot.
class CMethodFilter final : public IActionHandler {
 public:
  // The arguments lie on top of the stack with the result slot just below them: with nArgCount 1
  // the argument is at top[-1] and the result at top[-2]. The handler leaves the stack top where
  // it was.
  uint32_t CallMethod(CExecContext* p, SActionRequest* pHeader) noexcept override {
    const auto* pRequest = reinterpret_cast<SElementCallRequest*>(pHeader);
    ++nCalls;
    pThis = pRequest->pThis;
    nSlots = pRequest->nArgCount;
    CStackEntry& result = p->m_pStackTop[-pRequest->nArgCount - 1];
    const int32_t nFirst = p->m_pStackTop[-1].Get<int32_t>();
    // An owning slot must give up its value before the number overwrites it, or a count held there
    // would be lost and the check in TearDown would fail.
    if (result.m_nOwns) result.Clear(p);
    result.SetInt32(40 + nFirst);
    return kActionDone;
  }
  int nCalls = 0;
  void* pThis = nullptr;
  // Starts at -1 so that a handler that was not called differs from one called without arguments.
  int32_t nSlots = -1;
};

class NativeElementMethods : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // The registered function does nothing, so a result such as 42 or 45 can only come from
    // CMethodFilter.
    m_harness.component.Add({{{0, 8}, 1}}, [](CElementCallRecord*, CComponentBase*, void**) {});
    m_pInstance = CInstance::pNew(m_class.pDescription);
    // The instance becomes local 0, which the test programs name in OP_LOCAL_TO_CURRENT_OBJECT 0
    // and OP_PUSH_LOCAL 0.
    m_harness.h.AddObjectLocal(111, m_pInstance);
  }
  void TearDown() override {
    m_harness.h.context.m_pActionHandlers = nullptr;
    // The count has to be read before the release below, which gives up the last one.
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "every count taken was given back";
    CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    CRaisedErrorsTest::TearDown();
  }
  // The appended OP_RETURN_VALUE hands the top of the stack to h.result, which is where the tests
  // read what the call left behind.
  bool bRun(const std::string& code) {
    m_harness.h.Load(code + "\nOP_RETURN_VALUE", 600);
    return m_harness.h.bRun();
  }
  static std::string Call(int nSub, uint32_t nClassId, int nComponent, uint32_t nFlags) {
    return "OP_NATIVE_CLASS b:" + std::to_string(nSub) + " d:" + std::to_string(nClassId) + " d:0 b:" +
           std::to_string(nComponent) + " w:0 b:0 d:" + std::to_string(nFlags);
  }

  nativeclass::CCountedClass m_class{u"Counter", 14, 5};
  SElementCallHarness m_harness;
  CMethodFilter m_filter;
  CInstance* m_pInstance = nullptr;
};

// The top byte holds 14 and the low bits 5, the numbers m_class is made with: 0x0E000005.
constexpr uint32_t kIdentity = 14u << 24 | 5u;
// Leaves, from the bottom, the marker 99, an empty result slot, the argument 2 and the argument
// count 1.
constexpr const char* kOnCurrent = "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_INT32 99\nOP_PUSH_EMPTY\nOP_PUSH_INT32 2\n"
                                   "OP_PUSH_INT32 1\n";

TEST_F(NativeElementMethods, TheCurrentObjectsMethodIsSent) {
  // Flags 2 keep the result, 40 + 2 = 42. Flags 0 drop it, so the marker 99 below is returned
  // although the handler ran. A class id of 0 is accepted for this instance just as its real
  // identity is.
  struct Case {
    uint32_t nClassId;
    uint32_t nFlags;
    int32_t nTop;
  } cases[] = {{kIdentity, 2, 42}, {0, 2, 42}, {kIdentity, 0, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nClassId << " " << c.nFlags);
    m_filter = CMethodFilter{};
    m_harness.h.context.m_pActionHandlers = &m_filter;
    ASSERT_TRUE(bRun(kOnCurrent + Call(5, c.nClassId, kTestComponent, c.nFlags))) << gRaised.nCode;
    EXPECT_EQ(m_harness.h.result.Get<int32_t>(), c.nTop);
    EXPECT_EQ(m_filter.nCalls, 1);
    EXPECT_EQ(m_filter.pThis, m_pInstance);
    EXPECT_EQ(m_filter.nSlots, 1);
    EXPECT_EQ(m_harness.h.context.m_CurrentObject.pObject, nullptr);
  }
}

// The instance lies where the other form has its empty slot, so it is both the object of the call
// and the place of the result: 40 + 5 = 45.
TEST_F(NativeElementMethods, TheObjectBelowTheArgumentsIsUsed) {
  m_harness.h.context.m_pActionHandlers = &m_filter;
  ASSERT_TRUE(bRun("OP_PUSH_INT32 99\nOP_PUSH_LOCAL 0\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n" +
                   Call(7, kIdentity, kTestComponent, 2)))
      << gRaised.nCode;
  EXPECT_EQ(m_filter.pThis, m_pInstance);
  EXPECT_EQ(m_harness.h.result.Get<int32_t>(), 45) << "the object's slot receives the result";
}

TEST_F(NativeElementMethods, FailuresAreRaised) {
  struct Case {
    const char* pszName;
    uint32_t nClassId;
    int nComponent;
    bool bHandler;
    int32_t nError;
  } cases[] = {
      {"another class", kIdentity + 1, kTestComponent, true, 1056},
      {"unknown component", kIdentity, kTestComponent + 1, true, 3005},
      {"no handler takes method calls", kIdentity, kTestComponent, false, 5005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // gRaised is shared by the rows; without the reset, a code left by the previous row could be
    // taken for this one's.
    gRaised = SRaised{};
    m_filter = CMethodFilter{};
    m_harness.h.context.m_pActionHandlers = c.bHandler ? &m_filter : nullptr;
    EXPECT_FALSE(bRun(kOnCurrent + Call(5, c.nClassId, c.nComponent, 2)));
    EXPECT_EQ(gRaised.nCode, c.nError);
    // Each failure is found before a handler is called, even in the rows that have one installed.
    EXPECT_EQ(m_filter.nCalls, 0);
  }
}

}  // namespace
