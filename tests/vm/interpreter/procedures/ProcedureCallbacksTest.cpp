// Callbacks of procedures handed to native code, event handlers attached by
// running code, position objects and the special levels the listener hears.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/events/EventHandlers.h"
#include "vm/interpreter/instances/PositionObjects.h"
#include "vm/interpreter/procedures/ProcedureCallbacks.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/code/codestore/CodeEntry.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/state/CurrentExecContext.h"
#include "platform/Threads.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;

using TwoWords = uint32_t (*)(uint32_t, uint32_t);
using OneWord = uint32_t (*)(uint32_t);

// Doubled(t by reference, as text): t + t.
sourcetest::SProcedureSpec Doubled() {
  sourcetest::SProcedureSpec spec = Procedure(
      u"Doubled", u"", 2, "OP_PUSH_LOCAL_STRING 0\nOP_PUSH_LOCAL_STRING 0\nOP_ADD_STR\nOP_STORE_LOCAL 0\nOP_RETURN\n", 1);
  spec.locals = {{16, 0}};
  spec.byReference = {0};
  return spec;
}

class ProcedureCallbackTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InstallProcedureCallbackRunner();
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    project.Add(Doubled());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  // Runs code that pushes the callback of the name (sub-operation 2, or 16
  // with its wide operand) and answers the address it gave.
  uint32_t nCallbackOf(const std::string& name, bool bWide = false) {
    h.Load(std::string("OP_SERVICE b:") + (bWide ? "16" : "2") + " t:\"" + name + "\"" + (bWide ? " d:0" : "") +
               "\nOP_RETURN_VALUE\n",
           600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    return h.result.Get<uint32_t>();
  }

  CInterpreterHarness h;
  CProcedureProject project;
};

TEST_F(ProcedureCallbackTest, NativeCodeCallsTheProcedureThroughItsAddress) {
  for (bool bWide : {false, true}) {
    SCOPED_TRACE(bWide);
    const uint32_t nAddress = nCallbackOf("Sum", bWide);
    ASSERT_NE(nAddress, 0u);
    const auto pfnSum = reinterpret_cast<TwoWords>(uintptr_t(nAddress));
    EXPECT_EQ(pfnSum(4, 5), 9u);
    EXPECT_EQ(pfnSum(uint32_t(-7), 2), uint32_t(-5));
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

TEST_F(ProcedureCallbackTest, OneProcedureKeepsOneAddressPerContext) {
  const uint32_t nFirst = nCallbackOf("Sum");
  EXPECT_EQ(nCallbackOf("Sum"), nFirst);
  // Another context makes a callback of its own.
  CInterpreterHarness other;
  project.Attach(other.context);
  EXPECT_NE(uintptr_t(pNewProcedureCallback(&other.context, u"Sum")), uintptr_t(0));
  EXPECT_NE(pNewProcedureCallback(&other.context, u"Sum"), uintptr_t(nFirst));
}

TEST_F(ProcedureCallbackTest, UnknownProcedureRaisesAndGivesZero) {
  h.Load("OP_SERVICE b:2 t:\"Missing\"\nOP_RETURN_VALUE\n", 600);
  h.bRun();
  EXPECT_EQ(gRaised.nCode, int32_t(kErrProcedureNotFound));
}

// A call from another thread runs on that thread, in a context of its own
// that shares the project: the context of the callback is left alone.
TEST_F(ProcedureCallbackTest, ACallFromAnotherThreadRunsInAContextOfThatThread) {
  const auto pfnSum = reinterpret_cast<TwoWords>(uintptr_t(nCallbackOf("Sum")));
  SThreadRecord own;
  own.m_nThreadId = platform::CurrentThreadId();
  h.context.m_pThread = &own;
  uint32_t nAnswer = 1;
  uint32_t nCallerThread = 0;
  std::thread caller([&] {
    nCallerThread = platform::CurrentThreadId();
    nAnswer = pfnSum(1, 2);
  });
  caller.join();
  h.context.m_pThread = nullptr;
  EXPECT_EQ(nAnswer, 3u);
  EXPECT_NE(nCallerThread, own.m_nThreadId);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gRaised.nCount, 0);
}

// Native code cannot take a value back: what a parameter passed by
// reference ends with is let go with the call's argument slots.
TEST_F(ProcedureCallbackTest, AByReferenceTextOfACallFromAnotherThreadIsLetGo) {
  const auto pfnDoubled = reinterpret_cast<OneWord>(uintptr_t(nCallbackOf("Doubled")));
  SThreadRecord own;
  own.m_nThreadId = platform::CurrentThreadId();
  h.context.m_pThread = &own;
  std::thread([&] { pfnDoubled(4); }).join();
  h.context.m_pThread = nullptr;
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gRaised.nCount, 0);
}

// A thread that already has a context of its own (a language thread, a
// host's thread) runs the call there and keeps it as its context.
TEST_F(ProcedureCallbackTest, ACallFromAThreadWithAContextRunsThereAndKeepsIt) {
  const auto pfnSum = reinterpret_cast<TwoWords>(uintptr_t(nCallbackOf("Sum")));
  SThreadRecord own;
  own.m_nThreadId = platform::CurrentThreadId();
  h.context.m_pThread = &own;
  CInterpreterHarness other;
  project.Attach(other.context);
  uint32_t nAnswer = 0;
  CExecContext* pAfter = nullptr;
  std::thread caller([&] {
    SetThreadExecContext(&other.context);
    nAnswer = pfnSum(1, 2);
    pAfter = pGetCurrentExecContext(nullptr);
    SetThreadExecContext(nullptr);
  });
  caller.join();
  h.context.m_pThread = nullptr;
  EXPECT_EQ(nAnswer, 3u);
  EXPECT_EQ(pAfter, &other.context);
  EXPECT_EQ(other.context.nStackDepth(), 0u);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

// The call of a procedure into its context from any thread: the result
// comes back to the caller's slot; a context that is no longer usable
// calls nothing and answers success; code that cannot run fails with the
// error in the caller's error object.
TEST_F(ProcedureCallbackTest, CallsFromAnyThreadReachTheirContext) {
  SThreadRecord own;
  own.m_nThreadId = platform::CurrentThreadId();
  h.context.m_pThread = &own;
  const int32_t nSavedState = h.context.m_nState;
  struct SCase {
    const char* pszWhat;
    bool bOtherThread;
    bool bUsable;
    bool bSwitchedOff;
    bool bAnswer;
    int32_t nResult;  // -1: the slot stays empty
  } const cases[] = {
      {"own thread", false, true, false, true, 9},
      {"other thread", true, true, false, true, 9},
      {"unusable context", false, false, false, true, -1},
      {"unusable, other thread", true, false, false, true, -1},
      {"switched off", false, true, true, false, -1},
      {"switched off, other thread", true, true, true, false, -1},
  };
  CCodeEntry* pSum = project.pEntry(1);
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    h.context.m_nState = t.bUsable ? kStateRunning : kStateStopped;
    SProcedureReference record;
    record.pContext = &h.context;
    record.pProcedure = pSum;
    pSum->nFlags = t.bSwitchedOff ? kEntrySwitchedOff : 0;
    CStackEntry arguments[2]{};
    const int32_t values[2] = {4, 5};
    for (int i = 0; i < 2; ++i) arguments[i].SetRaw(kTypeInt32, &values[i], 4, 0);
    CStackEntry result{};
    result.SetEmpty();
    CXError error;
    bool bAnswer = !t.bAnswer;
    const auto call = [&] {
      bAnswer = CExecContext::bCallFromAnyThread(record, arguments, 2, &result, 0, nullptr, &error);
    };
    if (t.bOtherThread)
      std::thread(call).join();
    else
      call();
    EXPECT_EQ(bAnswer, t.bAnswer);
    EXPECT_EQ(error.nCode, t.bAnswer ? 0 : int32_t(kErrCodeCannotRun));
    if (t.nResult < 0) {
      EXPECT_EQ(result.nKind(), 0);
    } else {
      EXPECT_EQ(result.Get<int32_t>(), t.nResult);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    result.Clear(nullptr);
  }
  pSum->nFlags = 0;
  h.context.m_nState = nSavedState;
  h.context.m_pThread = nullptr;
}

// Elements with sub-elements 1 (an event source) and 2 (none); counts the
// references taken and given back and keeps the registered records.
struct SElementEventsDouble final : IElementEvents {
  void* pSubElement(void*, uint32_t n) noexcept override {
    if (n != 1 && n != 2) return nullptr;
    ++nHeld;
    return n == 1 ? &sub1 : &sub2;
  }
  void* pEventSource(void* pElement) noexcept override {
    if (pElement != &sub1) return nullptr;
    ++nHeld;
    return &source;
  }
  void ReleaseElement(void*) noexcept override { --nHeld; }
  bool bRegister(void* pSource, uint16_t nEvent, CEventHandlerRecord* pRecord) noexcept override {
    if (pSource != &source || bRefuse) return false;
    pRecord->AddRef();
    events.push_back(nEvent);
    records.push_back(pRecord);
    return true;
  }
  uint32_t nReleaseSource(void*) noexcept override {
    --nHeld;
    return 1;
  }
  ~SElementEventsDouble() {
    for (CEventHandlerRecord* pRecord : records) pRecord->Release();
  }
  int sub1 = 0, sub2 = 0, source = 0;
  int nHeld = 0;
  bool bRefuse = false;
  std::vector<uint16_t> events;
  std::vector<CEventHandlerRecord*> records;
};

int32_t PushTwo(CExecContext* pContext, void* pData) noexcept {
  const auto* pn = static_cast<const int32_t*>(pData);
  pContext->bPushInt32(pn[0], nullptr);
  pContext->bPushInt32(pn[1], nullptr);
  return 2;
}

class EventHandlerTest : public ProcedureCallbackTest {
 protected:
  void SetUp() override {
    ProcedureCallbackTest::SetUp();
    SetElementEvents(&events);
  }
  void TearDown() override {
    SetElementEvents(nullptr);
    ProcedureCallbackTest::TearDown();
  }
  // Runs sub-operation 3 for the sub-element on the element.
  void Attach(uint32_t nSubElement) {
    h.Load("OP_SERVICE b:3 d:" + std::to_string(nSubElement) + " t:\"Sum\" d:7\nOP_RETURN\n", 600);
    int element = 0;
    EXPECT_TRUE(h.context.bRunInstance(h.code.get(), &element, &h.result, false));
    EXPECT_FALSE(h.context.m_bLineCheck);
  }
  SElementEventsDouble events;
};

TEST_F(EventHandlerTest, AttachedHandlerRunsTheProcedureWhenFired) {
  Attach(1);
  ASSERT_EQ(events.records.size(), 1u);
  CEventHandlerRecord& record = *events.records[0];
  EXPECT_EQ(events.events[0], 7u);
  EXPECT_EQ(record.nElement(), 1u);
  EXPECT_EQ(record.nEvent(), 7u);
  EXPECT_EQ(record.pContext(), &h.context);
  const int32_t an[] = {20, 22};
  EXPECT_EQ(record.nFire({PushTwo, const_cast<int32_t*>(an)}), 42u);
  EXPECT_EQ(events.nHeld, 0);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(EventHandlerTest, NothingIsAttachedWhenAStepFails) {
  struct SCase {
    uint32_t nSubElement;
    bool bRefuse;
  } const cases[] = {{3, false}, {2, false}, {1, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nSubElement);
    events.bRefuse = c.bRefuse;
    Attach(c.nSubElement);
    EXPECT_TRUE(events.records.empty());
    EXPECT_EQ(events.nHeld, 0);
  }
  EXPECT_EQ(bAttachEventHandler(&h.context, 1, 0, 7), 0u);  // no current element
}

// Opcode 155 of the base table attaches the same record as the service
// sub-operation; in the other tables the opcode is the power operator.
TEST_F(EventHandlerTest, TheBaseTablesInstructionAttachesTheHandler) {
  struct SCase {
    uint32_t nSubElement;
    bool bRefuse;
    size_t nRecords;
  } const cases[] = {{1, false, 1}, {3, false, 0}, {2, false, 0}, {1, true, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nSubElement);
    events.bRefuse = c.bRefuse;
    h.Load("OP_ADD_ELEMENT_HANDLER d:" + std::to_string(c.nSubElement) + " t:\"Sum\" d:7\nOP_RETURN\n", 100);
    int element = 0;
    const size_t nBefore = events.records.size();
    EXPECT_TRUE(h.context.bRunInstance(h.code.get(), &element, &h.result, false));
    ASSERT_EQ(events.records.size() - nBefore, c.nRecords);
    EXPECT_EQ(events.nHeld, 0);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  const CEventHandlerRecord& record = *events.records[0];
  EXPECT_EQ(events.events[0], 7u);
  EXPECT_EQ(record.nElement(), 1u);
  EXPECT_EQ(record.nEvent(), 7u);
  EXPECT_EQ(record.pContext(), &h.context);
}

TEST_F(EventHandlerTest, AHandlerWhoseProcedureIsGoneRaises) {
  CEventHandlerRecord* pRecord = CEventHandlerRecord::pNew(&h.context, 1, 0, 7);
  ASSERT_NE(pRecord, nullptr);
  const int32_t an[] = {1, 2};
  EXPECT_EQ(pRecord->nFire({PushTwo, const_cast<int32_t*>(an)}), 0u);
  EXPECT_EQ(gRaised.nCode, int32_t(kErrProcedureNotFound));
  pRecord->Release();
}

using PositionObjectTest = CRaisedErrorsTest;

TEST_F(PositionObjectTest, CurrentPositionOfTheRunningCodeOrOfTheProject) {
  CInterpreterHarness h;
  EXPECT_EQ(pNewCurrentPosition(&h.context), nullptr);  // neither
  SProjectExtraRecord extra{u"Proj", 5, 9};
  h.context.m_pProjectExtra = &extra;
  CPositionObject* pText = pNewCurrentPosition(&h.context);
  ASSERT_NE(pText, nullptr);
  EXPECT_FALSE(pText->bInCode());
  EXPECT_EQ(pText->name, u"Proj");
  EXPECT_EQ(pText->nFirst, 5);
  EXPECT_EQ(pText->nA, -1);
  EXPECT_EQ(pText->nB, -1);
  EXPECT_EQ(pText->nSecond, 9);
  pText->Release();

  auto* pNamed = static_cast<CPositionObject*>(h.context.pNewTextPosition(u"Here", 3, 4));
  ASSERT_NE(pNamed, nullptr);
  EXPECT_EQ(pNamed->name, u"Here");
  EXPECT_EQ(pNamed->nA, 3);
  EXPECT_EQ(pNamed->nB, 4);
  pNamed->Release();

  h.Load("OP_RETURN\n", 600);
  h.context.m_pCodeInstance = h.code.get();
  CPositionObject* pCode = pNewCurrentPosition(&h.context);
  ASSERT_NE(pCode, nullptr);
  EXPECT_TRUE(pCode->bInCode());
  EXPECT_EQ(pCode->code.pBlock, &h.block);
  pCode->Release();
  h.context.m_pCodeInstance = nullptr;
  h.context.m_pProjectExtra = nullptr;
}

// Special levels reported to the project's listener through the context's
// operations, with a record of reported positions standing in for the
// machine's.
std::set<std::tuple<const void*, uint32_t, int32_t>> gSeen;
bool bFirstSeen(const void* pBlock, uint32_t nCode, int32_t nLine, bool bRecord) noexcept {
  const auto key = std::make_tuple(pBlock, nCode, nLine);
  const bool bFirst = !gSeen.count(key);
  if (bRecord) gSeen.insert(key);
  return bFirst;
}

class SpecialLevelTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gSeen.clear();
    InterpreterHooks().bFirstAtPosition = bFirstSeen;
    SProjectLink* pLink = pNewProjectLink(&project);
    ASSERT_NE(pLink, nullptr);
    TakeProjectLink(pLink);
    h.context.m_pProjectLink = pLink;
    h.Load("OP_RETURN\n", 600);
    h.context.m_pCodeInstance = h.code.get();
  }
  void TearDown() override {
    h.context.m_pCodeInstance = nullptr;
    CRaisedErrorsTest::TearDown();
  }
  bool bReport(int32_t nLevel, int32_t nCode, void* pPosition = nullptr) {
    CXError error;
    error.nCode = nCode;
    error.nLevel = nLevel;
    return h.context.bReportSpecialLevel(&error, pPosition);
  }
  sourcetest::CTestProject project;
  CInterpreterHarness h;
};

TEST_F(SpecialLevelTest, LevelsReachTheListenerOnlyThroughTheirBit) {
  struct SCase {
    int32_t nLevel;
    uint32_t nListening;
    bool bReported;
  } const cases[] = {
      {0x10001, 0x80000, true},    {0x10001, 0x100000, false}, {0x10002, 0x100000, true},
      {0x10003, 0x400000, true},   {0x10004, 0x200000, true},  {0x10006, 0x100000, true},
      {0x20001, 0x1000010, true},  {0x20001, 0x1000000, false}, {2, 0xffffffff, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nLevel);
    project.nListening = c.nListening;
    project.reports.clear();
    EXPECT_EQ(bReport(c.nLevel, 5), c.bReported);
    EXPECT_EQ(project.reports.size(), c.bReported ? 1u : 0u);
  }
}

TEST_F(SpecialLevelTest, LevelReportedOncePerPositionReachesTheListenerOnce) {
  project.nListening = 0x80000;
  EXPECT_TRUE(bReport(0x10005, 7));
  EXPECT_FALSE(bReport(0x10005, 7));
  EXPECT_TRUE(bReport(0x10005, 8));  // another code
  EXPECT_TRUE(bReport(0x10001, 7));  // an ordinary warning every time
  EXPECT_TRUE(bReport(0x10001, 7));
  EXPECT_EQ(project.reports.size(), 4u);
  // The error handed on by an operation is reported and emptied.
  CXError error;
  error.nCode = 9;
  error.nLevel = 0x10001;
  h.context.HandleSpecialLevel(&error);
  EXPECT_EQ(project.reports.size(), 5u);
  EXPECT_EQ(error.nCode, 0);
}

TEST_F(SpecialLevelTest, TheReportedErrorTakesTheLineOfTheNextOpcode) {
  project.nListening = 0x80000;
  h.Load("OP_PUSH_INT32 1\nOP_RETURN\n", 600);
  h.block.elementName = u"PROC_Warn";
  h.block.lines = {{0, 3}, {2, 4}};
  h.code->SetPosition(2);  // the opcode read stands at 1, the next one at 2
  h.context.m_pCodeInstance = h.code.get();
  CXError error;
  error.nCode = 5;
  error.nLevel = 0x10001;
  EXPECT_TRUE(h.context.bReportSpecialLevel(&error, nullptr));
  EXPECT_EQ(error.wLine, 4);
  ASSERT_NE(error.pszPositionOwner, nullptr);
}

TEST_F(SpecialLevelTest, AGivenCodePositionIsTheOneReported) {
  project.nListening = 0x80000;
  auto* pThere = static_cast<CPositionObject*>(h.context.pNewCodePosition());
  ASSERT_NE(pThere, nullptr);
  pThere->code.nLine = 42;  // a line the running code is not at
  auto* pText = static_cast<CPositionObject*>(h.context.pNewTextPosition(u"Outside", 1, 2));
  ASSERT_NE(pText, nullptr);
  EXPECT_TRUE(bReport(0x10005, 7, pThere));
  EXPECT_FALSE(bReport(0x10005, 7, pThere));
  EXPECT_EQ(gSeen.count(std::make_tuple(static_cast<const void*>(&h.block), 7u, 42)), 1u);
  // The running code's own position is another one; a position outside
  // compiled code stands for the running code's.
  EXPECT_TRUE(bReport(0x10005, 7, pText));
  EXPECT_FALSE(bReport(0x10005, 7));
  EXPECT_EQ(project.reports.size(), 2u);
  pThere->Release();
  pText->Release();
}

TEST_F(SpecialLevelTest, ListenerQueriesOfTheTable) {
  struct SCase {
    uint32_t nListening;
    bool b217, b218, b219, b220;
  } const cases[] = {
      {0, false, false, false, false},
      {0x80000, true, false, false, false},
      {0x100000, false, true, false, false},
      {0x400000, false, false, true, false},
      {0x1000010, false, false, false, true},
      {0x1000000, false, false, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nListening);
    project.nListening = c.nListening;
    EXPECT_EQ(h.context.bListens(0, 0), c.b217);
    EXPECT_EQ(h.context.nContextServiceOperation218() != 0, c.b218);
    EXPECT_EQ(h.context.nContextServiceOperation219() != 0, c.b219);
    EXPECT_EQ(h.context.nContextServiceOperation220() != 0, c.b220);
  }
}

// 286 and 287 ask whether a warning of that code would still reach the
// listener at the current position: the bit must be subscribed and the
// position not yet told; asking does not record the position.
TEST_F(SpecialLevelTest, TheTableAsksWhetherAWarningIsNewAtThePosition) {
  IExecContext* pTable = &h.context;
  struct SCase {
    uint32_t nListening;
    bool b286, b287;
  } const cases[] = {
      {0, false, false},
      {0x80000, true, false},
      {0x100000, false, true},
      {0x180000, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nListening);
    project.nListening = c.nListening;
    for (int nAsked = 0; nAsked < 2; ++nAsked) {
      EXPECT_EQ(pTable->nContextServiceOperation286(7) != 0, c.b286);
      EXPECT_EQ(pTable->nContextServiceOperation287(7) != 0, c.b287);
    }
  }
  project.nListening = 0x80000;
  EXPECT_TRUE(bReport(0x10005, 7));  // the position is recorded for code 7
  EXPECT_EQ(pTable->nContextServiceOperation286(7), 0u);
  EXPECT_NE(pTable->nContextServiceOperation286(8), 0u) << "another code at the same position";
}

}  // namespace
