// The debugger link hears of every element call that running code made and
// that succeeded, with the call's result slot: plain functions of a
// component and methods called on a class instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/NativeClassDouble.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"

namespace {

using namespace elementcalls;

constexpr uint32_t kInt = 8;

struct SNotice {
  uint32_t nComponent;
  uint32_t nElement;
  uint16_t nResultKind;
  int32_t nResult;
};

class CNoticeRecorder final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void ElementCallReturned(const CRunningCode& caller, uint32_t nComponent, uint32_t nElement,
                           const CStackEntry& result) noexcept override {
    EXPECT_EQ(&caller, caller.m_pContext->m_pCodeInstance) << "the code that made the call";
    const uint16_t nKind = result.nKind();
    notices.push_back({nComponent, nElement, nKind, nKind == kInt ? result.Get<int32_t>() : 0});
  }
  std::vector<SNotice> notices;
};

// The level the test's method leaves in its error object.
int32_t gnMethodLevel = kLevelNone;

// The method form of the test's method: the object's number plus the
// argument.
void AddToObject(void* pObject, void** ppArguments, SAccessRecord* pAccess, CXError* pError) {
  pAccess->pResult->SetInt32(*static_cast<int32_t*>(pObject) + Int32Argument(ppArguments, 0));
  pError->nLevel = gnMethodLevel;
}

class ElementCallNoticesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    m_debugger.m_bActive = true;
    SetRunDebuggerLink(&m_debugger);
  }
  void TearDown() override {
    SetRunDebuggerLink(nullptr);
    CRaisedErrorsTest::TearDown();
  }
  // Runs a call of the element with one integer argument and gives the
  // result back.
  bool bRunCall(uint32_t nElement, int32_t nArgument) {
    e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 " + std::to_string(nArgument) + "\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 9 " +
                 std::to_string(nElement) + " 0 1 0\nOP_RETURN_VALUE",
             600);
    const bool bRan = e.h.bRun();
    e.h.result.Clear(&e.h.context);
    return bRan;
  }

  SElementCallHarness e;
  CNoticeRecorder m_debugger;
};

TEST_F(ElementCallNoticesTest, AFunctionThatSucceedsIsNoticedWithItsResult) {
  struct SCase {
    const char* pszWhy;
    int32_t nLevel;  // the error level the function leaves
    bool bActive;
    bool bNoticed;
  } const cases[] = {
      {"a plain success", kLevelNone, true, true},
      {"an inactive link hears nothing", kLevelNone, false, false},
      {"a fatal error: no result to show", kLevelFatal, true, false},
      {"the run is being stopped: no result to show", kLevelStopRun, true, false},
  };
  int32_t nLevel = kLevelNone;
  const uint32_t nTwice = e.component.Add({{{0, kInt}, 1}}, [&](CElementCallRecord* pCall, CComponentBase* pInterface,
                                                                void** ppArguments) {
    ResultSlot(pCall).SetInt32(2 * Int32Argument(ppArguments, 0));
    pInterface->pGetError()->nLevel = nLevel;
    if (nLevel != kLevelNone) pInterface->pGetError()->nCode = 1234;
  });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    m_debugger.notices.clear();
    m_debugger.m_bActive = c.bActive;
    nLevel = c.nLevel;
    EXPECT_EQ(bRunCall(nTwice, 21), c.nLevel != kLevelFatal);
    if (!c.bNoticed) {
      EXPECT_TRUE(m_debugger.notices.empty());
      continue;
    }
    ASSERT_EQ(m_debugger.notices.size(), 1u);
    const SNotice& notice = m_debugger.notices[0];
    EXPECT_EQ(notice.nComponent, uint32_t(kTestComponent));
    EXPECT_EQ(notice.nElement, nTwice);
    EXPECT_EQ(notice.nResultKind, kInt);
    EXPECT_EQ(notice.nResult, 42);
  }
}

// A method of a component class called on an instance from running code:
// the function the code calls makes the method call, so the method's
// notice comes first, then the function's own.
TEST_F(ElementCallNoticesTest, AMethodCalledOnAnInstanceIsNoticedWithItsResult) {
  nativeclass::CCountedClass counted{u"Counter", 14, 5};
  CInstance* pInstance = CInstance::pNew(counted.pDescription);
  ASSERT_NE(pInstance, nullptr);
  ++nativeclass::gnLiveObjects;
  ASSERT_TRUE(counted.bAdoptNativeObject(pInstance, new int32_t(40)));

  SSyntax method{{0, kInt, kInt}, 2 | kSyntaxMethod};
  method.methodForm = reinterpret_cast<uintptr_t>(&AddToObject);
  const uint32_t nMethod = e.component.Add({method}, [](auto...) { ADD_FAILURE(); });
  int32_t nMethodAnswer = 0;
  const uint32_t nCaller = e.component.Add({{{0, kInt}, 1}}, [&](CElementCallRecord* pCall, CComponentBase*,
                                                                  void** ppArguments) {
    CExecContext* p = pCall->pContext;
    ASSERT_TRUE(p->bPushEmpty(nullptr));
    ASSERT_TRUE(p->bPushEmpty(nullptr));
    SetInstanceEntry(p->m_pStackTop - 1, pInstance, nullptr, kSlotInstanceReference);
    ASSERT_TRUE(p->bPushInt32(Int32Argument(ppArguments, 0), nullptr));
    int32_t nArgs = 2;
    EXPECT_EQ(p->SendElementCall(kTestComponent, nMethod, 0, &nArgs, 0), 1) << p->m_clError.nCode;
    nMethodAnswer = p->m_pStackTop[-3].Get<int32_t>();
    p->PopN(3);
    ResultSlot(pCall).SetInt32(nMethodAnswer);
  });
  // The method's notice comes only when its call succeeded; the caller's
  // own call succeeds either way.
  for (const int32_t nLevel : {int32_t(kLevelNone), int32_t(kLevelStopRun)}) {
    SCOPED_TRACE(nLevel);
    m_debugger.notices.clear();
    gnMethodLevel = nLevel;
    EXPECT_TRUE(bRunCall(nCaller, 2));
    EXPECT_EQ(nMethodAnswer, 42);
    const size_t nFirst = nLevel == kLevelNone ? 1 : 0;
    ASSERT_EQ(m_debugger.notices.size(), nFirst + 1);
    if (nFirst) {
      EXPECT_EQ(m_debugger.notices[0].nElement, nMethod);
      EXPECT_EQ(m_debugger.notices[0].nResult, 42);
    }
    EXPECT_EQ(m_debugger.notices[nFirst].nElement, nCaller);
    EXPECT_EQ(m_debugger.notices[nFirst].nResult, 42);
  }
  gnMethodLevel = kLevelNone;
  EXPECT_EQ(pInstance->nObjectCount(), 1) << "every count taken was given back";
  CInstance::Release(pInstance, 0, nullptr, nullptr);
}

}  // namespace
