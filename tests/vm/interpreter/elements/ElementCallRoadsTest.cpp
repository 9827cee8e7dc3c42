// The roads into built-ins other than the plain element call share its
// loop: a component element called as a method of an instance (the
// native-class instruction's sub-operation 5) runs as the current element
// call with the component's context record, under the component-variable
// lock in multithreaded mode, and a new look-up is sent again along the
// action-handler chain; a method of the machine's own types gets the
// status handling of element calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/NativeClassDouble.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"

namespace {

using namespace elementcalls;

constexpr uint32_t kInt = 8;
constexpr uint32_t kIdentity = 14u << 24 | 5u;
constexpr uint32_t kKeepsResult = 2;

// What the test's method does besides its sum (the object's number plus
// its argument into the result slot).
std::function<void(SAccessRecord*, CXError*)> gOnMethod;
void AddToObject(void* pObject, void** ppArguments, SAccessRecord* pAccess, CXError* pError) {
  pAccess->pResult->SetInt32(*static_cast<int32_t*>(pObject) + Int32Argument(ppArguments, 0));
  if (gOnMethod) gOnMethod(pAccess, pError);
}
void AddHundred(void* pObject, void** ppArguments, SAccessRecord* pAccess, CXError*) {
  pAccess->pResult->SetInt32(*static_cast<int32_t*>(pObject) + Int32Argument(ppArguments, 0) + 100);
}

SSyntax MethodSyntax(MethodFormFn fn) {
  SSyntax syntax{{0, kInt, kInt}, 2 | kSyntaxMethod};
  syntax.methodForm = reinterpret_cast<uintptr_t>(fn);
  return syntax;
}

int gnLocks = 0;
int gnUnlocks = 0;
bool bCountLock(CExecContext*) noexcept { return ++gnLocks, true; }
void CountUnlock(CExecContext*) noexcept { ++gnUnlocks; }

class ElementCallRoads : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gOnMethod = nullptr;
    m_pInstance = CInstance::pNew(m_class.pDescription);
    ASSERT_NE(m_pInstance, nullptr);
    ++nativeclass::gnLiveObjects;
    ASSERT_TRUE(m_class.bAdoptNativeObject(m_pInstance, new int32_t(40)));
    e.h.AddObjectLocal(111, m_pInstance);
  }
  void TearDown() override {
    gOnMethod = nullptr;
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "every count taken was given back";
    CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    CRaisedErrorsTest::TearDown();
  }
  // Element nElement called as a method of the current object (local 0)
  // with the object slot and the argument 2; the kept result is returned.
  bool bCallMethod(uint32_t nElement) {
    e.h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 2\n"
             "OP_NATIVE_CLASS b:5 d:" +
                 std::to_string(kIdentity) + " d:0 b:" + std::to_string(kTestComponent) + " w:" +
                 std::to_string(nElement) + " b:0 d:" + std::to_string(kKeepsResult) + "\nOP_RETURN_VALUE",
             600);
    return e.h.bRun();
  }
  int32_t nResult() const { return e.h.result.Get<int32_t>(); }

  nativeclass::CCountedClass m_class{u"Counter", 14, 5};
  SElementCallHarness e;
  CInstance* m_pInstance = nullptr;
};

TEST_F(ElementCallRoads, AMethodRunsAsTheCurrentElementCallWithTheComponentsRecord) {
  const uint32_t nMethod = e.component.Add({MethodSyntax(&AddToObject)}, [](auto...) { ADD_FAILURE(); });
  CExecContext& context = e.h.context;
  int nSeen = 0;
  gOnMethod = [&](SAccessRecord* pAccess, CXError*) {
    ++nSeen;
    const CElementCallRecord* pRecord = context.m_pCurrentElementCall;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pAccess->pContext, &context);
    EXPECT_EQ(pRecord->pContext, &context);
    EXPECT_EQ(pRecord->nComponent, uint32_t(kTestComponent));
    EXPECT_EQ(pRecord->nElement, nMethod);
    EXPECT_EQ(pRecord->nArgCount, 2u);
    EXPECT_EQ(e.component.library.context(), pRecord) << "the component's context record";
  };
  ASSERT_TRUE(bCallMethod(nMethod)) << gRaised.nCode;
  EXPECT_EQ(nResult(), 42);
  EXPECT_EQ(nSeen, 1);
  EXPECT_EQ(context.m_pCurrentElementCall, nullptr) << "put back after the call";
  EXPECT_EQ(e.component.library.context(), nullptr);
}

TEST_F(ElementCallRoads, AMethodTakesTheComponentVariableLockInMultithreadedMode) {
  struct SCase {
    const char* pszWhy;
    bool bMultiThreaded;
    uint32_t nElementFlags;
    int nLocks;
  } const cases[] = {
      {"multithreaded: the lock is held around the call", true, 0, 1},
      {"an element that runs without lock", true, kElementWithoutLock, 0},
      {"one thread: no lock", false, 0, 0},
  };
  // Elements are added before the first call loads the component.
  const uint32_t nLocked = e.component.Add({MethodSyntax(&AddToObject)}, [](auto...) {});
  const uint32_t nWithout = e.component.Add({MethodSyntax(&AddToObject)}, [](auto...) {}, kElementWithoutLock);
  CExecContext& context = e.h.context;
  context.m_pfnLockComponentVariables = bCountLock;
  context.m_pfnUnlockComponentVariables = CountUnlock;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    const uint32_t nMethod = c.nElementFlags ? nWithout : nLocked;
    gnLocks = gnUnlocks = 0;
    int nHeldInCall = -1;
    gOnMethod = [&](SAccessRecord*, CXError*) {
      nHeldInCall = gnLocks - gnUnlocks;
      EXPECT_EQ(context.m_pCurrentElementCall->bLockHeld, uint32_t(c.nLocks));
    };
    InterpreterHooks().bMultiThreaded = c.bMultiThreaded;
    const bool bDone = bCallMethod(nMethod);
    InterpreterHooks().bMultiThreaded = false;
    ASSERT_TRUE(bDone) << gRaised.nCode;
    EXPECT_EQ(nResult(), 42);
    EXPECT_EQ(nHeldInCall, c.nLocks);
    EXPECT_EQ(gnLocks, c.nLocks);
    EXPECT_EQ(gnUnlocks, c.nLocks) << "every lock taken is given back";
  }
}

// Counts the calls that travel along the chain and hands them on to the
// context.
class CCountingFilter final : public IActionHandler {
 public:
  uint32_t ExecuteElementCall(CExecContext* p, SActionRequest* pRequest) noexcept override {
    ++nElementCalls;
    return pContextActionHandler()->ExecuteElementCall(p, pRequest);
  }
  uint32_t CallMethod(CExecContext* p, SActionRequest* pRequest) noexcept override {
    ++nMethodCalls;
    return pContextActionHandler()->CallMethod(p, pRequest);
  }
  int nElementCalls = 0;
  int nMethodCalls = 0;
};

TEST_F(ElementCallRoads, ALookUpAskedByAMethodIsSentAgainAlongTheChain) {
  const uint32_t nOther = e.component.Add({MethodSyntax(&AddHundred)}, [](auto...) { ADD_FAILURE(); });
  // A plain element takes the object slot (here the integer 0) and the
  // argument as its two arguments.
  const uint32_t nPlain = e.component.Add({{{0, kInt, kInt}, 2}}, [](CElementCallRecord* pCall, CComponentBase*,
                                                                         void** ppArguments) {
    ResultSlot(pCall).SetInt32(1000 + Int32Argument(ppArguments, 0) + Int32Argument(ppArguments, 1));
  });
  const uint32_t nMissing = nPlain + 100;
  const uint32_t nMethod = e.component.Add({MethodSyntax(&AddToObject)}, [](auto...) { ADD_FAILURE(); });
  struct SCase {
    const char* pszWhy;
    uint32_t nTarget;
    bool bDone;
    int32_t nResult;
    int nMethodSends;
    int nElementSends;
  } const cases[] = {
      {"another method element: a method call", nOther, true, 142, 2, 0},
      {"an element whose syntax is no method: an element call", nPlain, true, 1002, 1, 1},
      {"an element the component has not: nothing is sent", nMissing, false, 0, 1, 0},
  };
  CExecContext& context = e.h.context;
  CCountingFilter filter;
  context.m_pActionHandlers = &filter;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    gRaised = SRaised{};
    filter = CCountingFilter{};
    int nCalls = 0;
    gOnMethod = [&](SAccessRecord*, CXError* pError) {
      ++nCalls;
      context.m_pCurrentElementCall->nElement = c.nTarget;
      pError->nLevel = kLevelLookUpAgain;
    };
    EXPECT_EQ(bCallMethod(nMethod), c.bDone) << gRaised.nCode;
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(filter.nMethodCalls, c.nMethodSends);
    EXPECT_EQ(filter.nElementCalls, c.nElementSends);
    if (c.bDone) {
      EXPECT_EQ(nResult(), c.nResult);
    } else {
      EXPECT_EQ(gRaised.nCount, 1);
    }
    EXPECT_EQ(context.m_clError3.nLevel, kLevelNone);
  }
  context.m_pActionHandlers = nullptr;
}

// An element call whose component asks to call another element instead:
// a method element is sent along the chain as a method call on the
// instance of the call's first slot (the method form is never called as
// an element's handler); a plain element is called within the same call.
TEST_F(ElementCallRoads, ALookUpAskedByAnElementCallForAMethodIsSentAsAMethodCall) {
  // Its object parameter takes any counted object (the instance slot).
  SSyntax method{{0, 50, kInt}, 2 | kSyntaxMethod};
  method.methodForm = reinterpret_cast<uintptr_t>(&AddHundred);
  const uint32_t nOther = e.component.Add({method}, [](auto...) { ADD_FAILURE(); });
  const uint32_t nPlainInt = e.component.Add({{{0, kInt}, 1}}, [](CElementCallRecord* pCall, CComponentBase*,
                                                                    void** ppArguments) {
    ResultSlot(pCall).SetInt32(1000 + Int32Argument(ppArguments, 0));
  });
  uint32_t nTarget = 0;
  int nForwards = 0;
  // Takes its slots as they are (no declared parameter, open list).
  const uint32_t nForwarder = e.component.Add({{{0}, 0x80}}, [&](CElementCallRecord* pCall, CComponentBase* pLibrary,
                                                                  void**) {
    ++nForwards;
    pCall->nElement = nTarget;
    pLibrary->pGetError()->nLevel = kLevelLookUpAgain;
  });
  struct SCase {
    const char* pszWhy;
    uint32_t nTarget;
    int32_t nArgCount;
    int32_t nResult;
    int nMethodSends;
    int nElementSends;
  } const cases[] = {
      {"a method element: a method call on the instance", nOther, 2, 142, 1, 1},
      {"a plain element: called within the element call", nPlainInt, 1, 1002, 0, 1},
  };
  CExecContext& context = e.h.context;
  CCountingFilter filter;
  context.m_pActionHandlers = &filter;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    filter = CCountingFilter{};
    nTarget = c.nTarget;
    nForwards = 0;
    ASSERT_TRUE(context.bPushEmpty(nullptr));
    if (c.nArgCount == 2) {
      ASSERT_TRUE(context.bPushEmpty(nullptr));
      SetInstanceEntry(context.m_pStackTop - 1, m_pInstance, nullptr, kSlotInstanceReference);
    }
    ASSERT_TRUE(context.bPushInt32(2, nullptr));
    int32_t nArgs = c.nArgCount;
    EXPECT_EQ(context.SendElementCall(kTestComponent, nForwarder, 0, &nArgs, 0), 1) << context.m_clError.nCode;
    EXPECT_EQ(nForwards, 1);
    EXPECT_EQ(filter.nMethodCalls, c.nMethodSends);
    EXPECT_EQ(filter.nElementCalls, c.nElementSends);
    EXPECT_EQ(context.m_pStackTop[-c.nArgCount - 1].Get<int32_t>(), c.nResult);
    EXPECT_EQ(context.m_clError3.nLevel, kLevelNone);
    context.PopN(uint32_t(c.nArgCount) + 1);
    EXPECT_EQ(context.nStackDepth(), 0u);
  }
  context.m_pActionHandlers = nullptr;
}

// A method of the machine's types (here a native class's object with a
// handler given by address), its result put in a slot that is not below
// its arguments: the status of its error object is handled as an element
// call's, with the error-handling record of the running code.
class TypeMethodStatus : public ElementCallRoads {
 protected:
  void SetUp() override {
    ElementCallRoads::SetUp();
    e.h.Load("OP_RETURN\n", 600);
    e.h.context.m_pCodeInstance = e.h.code.get();
    e.h.context.m_pThread = &m_thread;
  }
  void TearDown() override {
    SCodeHandling::FreeList(&e.h.code->m_handling.pErrorRecords);
    e.h.context.m_pCodeInstance = nullptr;
    e.h.context.m_pThread = nullptr;
    ElementCallRoads::TearDown();
  }
  SThreadRecord m_thread;
};

int gnTypeCalls = 0;
int32_t gnFirstLevel = kLevelNone;
constexpr int32_t kWarningCode = 1234;
void CountedTypeMethod(void*, void**, SAccessRecord* pAccess, CXError* pError) {
  ++gnTypeCalls;
  if (gnTypeCalls == 1 && gnFirstLevel != kLevelNone) {
    pAccess->pResult->SetInt32(-1);
    pError->nCode = kWarningCode;
    pError->nLevel = gnFirstLevel;
    return;
  }
  pAccess->pResult->SetInt32(40 + gnTypeCalls);
}

TEST_F(TypeMethodStatus, TheMethodsStatusIsHandledAsAnElementCalls) {
  struct SCase {
    const char* pszWhy;
    int32_t nLevel;
    bool bRetryRecord;
    uint32_t nFlags;
    bool bDone;
    int nCalls;
    int32_t nResult;  // 0: not checked
    bool bWarningAfter;  // the flag of the last warning (cleared by a new try)
    bool bKept;          // the warning is kept as the last one
  } const cases[] = {
      {"a success clears the last warning's flag", kLevelNone, false, 0, true, 1, 41, false, false},
      {"a warning with no handling record goes on", kLevelNonFatal, false, 0, true, 1, -1, true, true},
      {"the handling record asks for a retry", kLevelNonFatal, true, 0, true, 2, 42, false, true},
      {"the caller's own error object: the warning fails", kLevelNonFatal, false, kCallOwnErrorObject, false, 1, 0,
       false, false},
      {"a retry asked by the method", kLevelRetryCall, false, 0, true, 2, 42, false, false},
      {"a fatal error fails", kLevelFatal, false, 0, false, 1, 0, false, false},
  };
  CExecContext& context = e.h.context;
  e.h.block.elementName = u"PROC_Typed";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    SCodeHandling::FreeList(&e.h.code->m_handling.pErrorRecords);
    if (c.bRetryRecord) {
      auto* pRecord = new CHandlingRecord;
      pRecord->m_nAction = kActionRetry;
      SCodeHandling::Push(&e.h.code->m_handling.pErrorRecords, pRecord);
    }
    context.ResetState();
    context.m_clError.Reset();
    context.m_clError2.Reset();
    context.m_bErrorWarning = true;
    gnTypeCalls = 0;
    gnFirstLevel = c.nLevel;
    // The result slot, then a slot of the caller on top.
    ASSERT_TRUE(context.bPushEmpty(nullptr) && context.bPushInt32(7, nullptr));
    CStackEntry* pResult = context.m_pStackTop - 2;
    EXPECT_EQ(bCallTypeMethodInto(&context, m_pInstance, reinterpret_cast<uintptr_t>(&CountedTypeMethod), 0, pResult,
                                  c.nFlags),
              c.bDone);
    EXPECT_EQ(gnTypeCalls, c.nCalls);
    if (c.nResult) {
      EXPECT_EQ(pResult->Get<int32_t>(), c.nResult);
    }
    EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 7) << "the caller's slot is not the result slot";
    EXPECT_EQ(context.m_bErrorWarning, c.bWarningAfter);
    EXPECT_EQ(context.m_clError2.nCode, c.bKept ? kWarningCode : 0) << "kept as the last warning";
    if (c.bKept) {
      ASSERT_NE(context.m_clError2.pszPosition, nullptr) << "kept with the running code's name";
      EXPECT_EQ(std::u16string(context.m_clError2.pszPosition), u"PROC_Typed");
    }
    EXPECT_EQ(context.m_clError.nCode, c.bDone ? 0 : kWarningCode);
    EXPECT_EQ(context.m_clError3.nLevel, kLevelNone);
    context.PopN(2);
  }
}

}  // namespace
