// What a context takes at its creation, holds while it lives and gives up
// when its use ends and when it goes: the code it holds for its handlers,
// the key handler and host callback of the virtual machine, the objects it
// owns, the language threads it waits for; and the message frames that put
// its per-call state aside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/context/ContextOwnedObjects.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/events/KeyHandlers.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using sourcetest::CTestProject;

// Counts references but never deletes itself, so a test can keep it on the stack and still read
// nRefs after the context has let go. It starts at 1, the reference handed to the context; 0
// afterwards means it was released exactly once.
class CCounted final : public IValueInterface {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nRefs = 1;
};

// Shared log of CFilter and CDeferred, in the order of their calls. It is global, so SetUp clears
// it or entries of an earlier test would stay in it.
std::vector<std::string> gEvents;

class CFilter final : public IActionHandler {
 public:
  void ContextEnds(CExecContext*) noexcept override { gEvents.push_back("chain told"); }
};
class CDeferred final : public IDeferredCall {
 public:
  void Discard() noexcept override { gEvents.push_back("call discarded"); }
};

SKeyHandlerRecord* gpPendingKeys = nullptr;
// Hands the record over once: the pointer is cleared as it is read, so a second caller gets null.
// The count is not touched, so the pending reference passes to whoever takes the record.
SKeyHandlerRecord* pTakeKeys() noexcept {
  SKeyHandlerRecord* p = gpPendingKeys;
  gpPendingKeys = nullptr;
  return p;
}
bool gbHostPending = false;
int gHostRecord, gHostCallback, gHostData, gDefaultExtra, gCallback;
// Answers true once for each time gbHostPending is set. The record it hands out is null, which is
// why a child that takes the callback is expected to show gHostRecord, the default from the hooks,
// in that place.
bool bTakeHost(SHostCallback* pOut) noexcept {
  if (!gbHostPending) return false;
  gbHostPending = false;
  *pOut = {nullptr, &gHostCallback, &gHostData};
  return true;
}
bool gbCompatPending = false;
int gChannel, gCompatCallback;
// Unlike the host callback this one brings a record of its own, gChannel. The user data 9 is only
// compared as a pointer and must not be dereferenced.
bool bTakeCompat(SHostCallback* pOut) noexcept {
  if (!gbCompatPending) return false;
  gbCompatPending = false;
  *pOut = {&gChannel, &gCompatCallback, reinterpret_cast<void*>(uintptr_t(9))};
  return true;
}
std::vector<uint32_t> gWaited;
// Notes the thread number and returns at once, so tests can list the waits without real threads.
void Wait(SThreadRecord*, uint32_t nThread) noexcept { gWaited.push_back(nThread); }
std::vector<std::u16string> gKeys;
// Stands in for the run of a key handler. The key text is copied into gKeys, so it need not
// outlive the call, and it must not be null.
void RunKey(CExecContext*, void*, const SKeyHandler& handler, const char16_t* pszKey) noexcept {
  EXPECT_EQ(handler.pfnCallback, &gCallback);
  gKeys.push_back(pszKey);
}

class ContextLifeTest : public ::testing::Test {
 protected:
  // The hook table is global to the process. It is copied before the first change and put back by
  // TearDown; without that, later tests would call into the fakes above.
  void SetUp() override {
    m_saved = InterpreterHooks();
    gEvents.clear();
    gWaited.clear();
    gKeys.clear();
    SInterpreterHooks& hooks = InterpreterHooks();
    hooks.pTakePendingKeyHandler = pTakeKeys;
    hooks.pDefaultKeyExtra = &gDefaultExtra;
    hooks.bTakePendingHostCallback = bTakeHost;
    hooks.pDefaultHostRecord = &gHostRecord;
    hooks.bTakePendingCompatCallback = bTakeCompat;
    hooks.WaitForThread = Wait;
    hooks.RunKeyHandler = RunKey;
    ASSERT_TRUE(root.bReserveStack());
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

  // Makes a child of root for code of the given kind, with a new project link for each child. The
  // caller owns the context returned and ends it with Release().
  CExecContext* pChild(int32_t nKind) { return root.pNewChildContextFor(nullptr, nKind, pNewProjectLink(&project)); }

  // Declared before root and so destroyed after it, because members go in reverse order; the links
  // made by pChild() point to this project.
  CTestProject project;
  CExecContext root;
  SCodeBlock block;

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(ContextLifeTest, HeldCodeKeepsAReferenceUntilTheUseEnds) {
  auto* pFirst = new CRunningCode(&block);
  auto* pSecond = new CRunningCode(&block);
  // Any non-null pointer would do here: it lets the test see that setting a held instance clears
  // m_pChild.
  root.m_pChild = &root;
  root.SetHeldCodeInstance(pFirst);
  // One reference belongs to the test, from the creation, and one to the context.
  EXPECT_EQ(pFirst->nRefCount(), 2);
  EXPECT_EQ(root.m_pChild, nullptr);
  root.SetHeldCodeInstance(pSecond);
  EXPECT_EQ(pFirst->nRefCount(), 1) << "the replaced handler is released";
  // Null is ignored and does not clear the field: pSecond stays held with its two references until
  // ResetAfterRun().
  root.SetHeldCodeInstance(nullptr);
  EXPECT_EQ(root.m_pHeldInstance, pSecond) << "no handler is kept in place of one";
  // Each of the three fields gets a reference of its own, so pFirst goes from 1 to 4. The reset
  // must release every field once to bring it back to the test's single reference.
  for (CRunningCode** ppHeld : {&root.m_pPendingException, &root.m_pPendingErrorHandler, &root.m_pSavedInstance}) {
    pFirst->AddRef();
    *ppHeld = pFirst;
  }
  root.m_aChildThreads = {4, 9};
  // Set to a state other than running, to show that the reset leaves the state alone.
  root.m_nState = kStateThreadEnding;
  root.ResetAfterRun();
  EXPECT_EQ(pFirst->nRefCount(), 1);
  EXPECT_EQ(pSecond->nRefCount(), 1);
  EXPECT_EQ(root.m_pHeldInstance, nullptr);
  EXPECT_EQ(gWaited, (std::vector<uint32_t>{}));  // the context has no thread record to wait with
  EXPECT_EQ(root.m_nState, kStateThreadEnding);
  pFirst->Release();
  pSecond->Release();

  SThreadRecord thread;
  // The same reset with a thread record present: now both child threads are waited for, in the
  // order of the list, and the list is emptied.
  CExecContext withThread(nullptr, nullptr, nullptr, &thread, 5, nullptr);
  withThread.m_aChildThreads = {4, 9};
  withThread.ResetAfterRun();
  EXPECT_EQ(gWaited, (std::vector<uint32_t>{4, 9}));
  EXPECT_TRUE(withThread.m_aChildThreads.empty());
}

TEST_F(ContextLifeTest, KeyHandlerAndHostCallbackComeFromTheMachineForSomeKinds) {
  // The parent's handler has no extra pointer, and neither has the pending one below, so
  // gDefaultExtra in a child can only come from the hooks.
  root.m_KeyHandler = {&gCallback, nullptr, nullptr};
  struct SCase {
    int32_t nKind;
    bool bTakes;
  } const cases[] = {{1, true}, {2, true}, {4, true}, {8, true}, {11, true}, {5, false}, {3, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    // The new record starts with one reference, which belongs to the pending slot. pRecord
    // remembers the address, as taking the record clears gpPendingKeys.
    gpPendingKeys = new SKeyHandlerRecord;
    gpPendingKeys->handler = {&gCallback, &gHostData, nullptr};
    SKeyHandlerRecord* pRecord = gpPendingKeys;
    gbHostPending = true;
    gbCompatPending = true;
    CExecContext* p = pChild(c.nKind);
    ASSERT_TRUE(p);
    EXPECT_EQ(gbCompatPending, !c.bTakes) << "the pending compatibility callback moves in";
    EXPECT_EQ(p->m_CompatCallback.pfnCallback, c.bTakes ? &gCompatCallback : nullptr);
    EXPECT_EQ(p->m_CompatCallback.pUserData, c.bTakes ? reinterpret_cast<void*>(uintptr_t(9)) : nullptr);
    EXPECT_EQ(p->m_CompatCallback.pHostRecord, c.bTakes ? &gChannel : nullptr);
    EXPECT_EQ(p->m_pKeyHandlers, c.bTakes ? pRecord : nullptr);
    EXPECT_EQ(p->m_nKeyFlags & kKeyHandlerFromMachine, c.bTakes ? kKeyHandlerFromMachine : 0u);
    EXPECT_EQ(p->m_KeyHandler.pExtra, c.bTakes ? &gDefaultExtra : nullptr) << "the machine's default extra";
    EXPECT_EQ(p->m_HostCallback.pfnCallback, c.bTakes ? &gHostCallback : nullptr);
    EXPECT_EQ(p->m_HostCallback.pHostRecord, c.bTakes ? &gHostRecord : nullptr);
    if (c.bTakes) {
      // A second reference keeps the record readable after the context has gone: the count goes
      // from 1 to 2, and the context's release brings it back to 1.
      pRecord->AddRef();
      p->Release();
      EXPECT_EQ(pRecord->nRefs.load(), 1) << "the context released its record";
    } else {
      p->Release();
    }
    // Drops the last reference in both cases: the one added above, or the pending one that no
    // context took. The global is then cleared so that it does not point to a freed record.
    pRecord->Release();
    gpPendingKeys = nullptr;
  }
  // Without a record from the machine the parent's handler is copied, and
  // without a pending host callback the parent's; a compatibility callback
  // is never copied.
  int nParentRecord = 0;
  gbHostPending = false;
  gbCompatPending = false;
  // The address of nParentRecord differs from both gHostRecord and gChannel, so a copy from the
  // parent cannot be mistaken for a hook's answer.
  root.m_HostCallback = {&nParentRecord, &gCallback, &gHostData};
  root.m_CompatCallback = {&nParentRecord, &gCompatCallback, &gHostData};
  CExecContext* p = pChild(1);
  EXPECT_EQ(p->m_CompatCallback.pfnCallback, nullptr);
  EXPECT_EQ(p->m_KeyHandler.pfnCallback, &gCallback);
  EXPECT_EQ(p->m_pKeyHandlers, nullptr);
  EXPECT_EQ(p->m_HostCallback.pfnCallback, &gCallback);
  EXPECT_EQ(p->m_HostCallback.pUserData, &gHostData);
  EXPECT_EQ(p->m_HostCallback.pHostRecord, &nParentRecord);
  p->Release();
}

TEST_F(ContextLifeTest, OwnedObjectsAreGivenUpWhenTheContextGoes) {
  // The filter, the deferred calls and the counted objects are locals: the context may notify or
  // release them, but must not delete them.
  CFilter filter;
  CDeferred deferred[2];
  CCounted host, interfaces[2];
  CExecContext* p = pChild(1);
  ASSERT_TRUE(p);
  p->m_pActionHandlers = &filter;
  // Stored without AddRef(), so the context takes over the single reference each object starts
  // with; the counts are expected to end at 0.
  p->m_pHost = &host;
  p->m_apInterfaces[0] = &interfaces[0];
  p->m_apInterfaces[7] = &interfaces[1];
  p->m_aDeferredCalls[0].push_back(&deferred[0]);
  p->m_aDeferredCalls[2].push_back(&deferred[1]);
  p->Release();
  // The action handlers are told first, while the deferred calls still wait. The two discards log
  // the same text, so this does not fix the order between the lists.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"chain told", "call discarded", "call discarded"}));
  EXPECT_EQ(host.nRefs, 0);
  EXPECT_EQ(interfaces[0].nRefs, 0);
  EXPECT_EQ(interfaces[1].nRefs, 0);
}

TEST_F(ContextLifeTest, MessageFramesPutTheCallStateAsideUpTo400) {
  SThreadRecord thread;
  CExecContext context(nullptr, nullptr, nullptr, &thread, 5, nullptr);
  ASSERT_TRUE(context.bReserveStack());
  CRunningCode code(&block);
  context.m_pCodeInstance = &code;
  // Taken before the first push, so it is the stack top that every frame below saves.
  CStackEntry* pTop = context.m_pStackTop;
  // Kinds without a text of their own are told apart by their number.
  for (int i = 0; i < kMaxMessageFrames; ++i) ASSERT_TRUE(context.bPushMessageFrame(100 + i, nullptr)) << i;
  EXPECT_EQ(thread.m_pCurrentContext, &context);
  // Changes the code and the stack top after the last push, so that the pop has something to bring
  // back.
  context.m_pCodeInstance = nullptr;
  context.bPushEmpty(nullptr);
  // Frame 401 is refused: the depth stays at 400 and the context's error is set.
  EXPECT_FALSE(context.bPushMessageFrame(kFrameRunInstance, nullptr));
  EXPECT_EQ(context.m_nMessageDepth, kMaxMessageFrames);
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrStackExhausted));
  // The refused frame, then the 20 newest only.
  const std::u16string details = context.m_clError.pszDebug ? context.m_clError.pszDebug : u"";
  EXPECT_NE(details.find(u"Probleme d'empilement de messages Windows"), std::u16string::npos);
  // The pushed frames carry the numbers 100 to 499. The text lists the newest first, so 499
  // follows the refused frame, 480 is the twentieth and 479 is left out.
  EXPECT_LT(details.find(u"Execution LE"), details.find(u"Contexte 499"));
  EXPECT_NE(details.find(u"Contexte 480"), std::u16string::npos);
  EXPECT_EQ(details.find(u"Contexte 479"), std::u16string::npos);
  context.m_clError.Reset();
  context.m_nState = kStateIsolatedStop;
  context.PopMessageFrame();
  EXPECT_EQ(context.m_nMessageDepth, kMaxMessageFrames - 1);
  EXPECT_EQ(context.m_nState, kStateRunning) << "a nested stop of code kinds 23-26 ends with its frame";
  EXPECT_EQ(context.m_pCodeInstance, &code);
  EXPECT_EQ(context.m_pStackTop, pTop) << "the stack top of the push comes back; the slot is not cleared";
  while (context.m_nMessageDepth) context.PopMessageFrame();
  // The first push made this context the thread's current one; popping the last frame brings back
  // the null from before.
  EXPECT_EQ(thread.m_pCurrentContext, nullptr);
  // The code is a local declared after the context and goes first, so the pointer must not stay
  // behind.
  context.m_pCodeInstance = nullptr;
}

TEST_F(ContextLifeTest, ARunAnswersItsResultOrTheTopAndHandsOnAPendingKey) {
  CInterpreterHarness h;
  // The code pushes 1 and 2 and returns without naming a value, so the run has to answer with the
  // top slot, 2.
  h.Load("OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_RETURN", 600);
  h.context.m_bKeyPending = true;
  h.context.m_KeyHandler = {&gCallback, nullptr, nullptr};
  // A state and a run flag left over from outside: the run must execute in spite of them and put
  // both back afterwards.
  h.context.m_nState = kStateReturn;
  h.context.m_bRun = false;
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 2) << "the slot left on top";
  // The handler ran once, with an empty text as its key.
  EXPECT_EQ(gKeys, std::vector<std::u16string>{u""});
  EXPECT_FALSE(h.context.m_bKeyPending);
  EXPECT_EQ(h.context.m_nState, kStateReturn) << "the state comes back";
  EXPECT_FALSE(h.context.m_bRun);
  // A stop of code kinds 23-26 ends with the frame: the run around goes on.
  h.context.m_nState = kStateIsolatedStop;
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.context.m_nState, kStateRunning);
  EXPECT_TRUE(h.context.m_bRun);
  // Neither of the two runs kept a reference to the code.
  EXPECT_EQ(h.code->nRefCount(), 1);
  EXPECT_EQ(h.context.m_nMessageDepth, 0);

  h.context.ResetState();
  // Only the counter is raised; no frames exist behind it. It is therefore set back to 0 by hand
  // below, and not by popping.
  h.context.m_nMessageDepth = kMaxMessageFrames;
  EXPECT_FALSE(h.bRun()) << "no frame, no run";
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrStackExhausted));
  h.context.m_nMessageDepth = 0;
  h.context.m_clError.Reset();
}

// Element 0 of the test component answers the sum of its two integer
// arguments; element 1 fails fatally and stops its nested run.
TEST(ContextElementCalls, TakeTheirPushedArgumentsAndGiveTheResult) {
  using namespace elementcalls;
  SElementCallHarness e;
  CExecContext& root = e.h.context;
  // The argument types follow the leading 0, and the number after the list counts them: two here,
  // one for the failing element.
  const std::vector<uint32_t> twoInts = {0, 8, 8};
  const uint32_t nSum = e.component.Add({{twoInts, 2}}, [](CElementCallRecord* pCall, CComponentBase*,
                                                           void** ppArguments) {
    EXPECT_EQ(pCall->pContext->m_nRunFlags & 3u, 3u) << "a nested run";
    ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + Int32Argument(ppArguments, 1));
  });
  const uint32_t nFails = e.component.Add({{{0, 8}, 1}}, [](CElementCallRecord* pCall, CComponentBase* pInterface,
                                                           void**) {
    EXPECT_EQ(pCall->pContext->m_nRunFlags & 4u, 0u) << "the block's flag is clear";
    pInterface->pGetError()->nLevel = kLevelFatal;
    pInterface->pGetError()->nCode = 1085;
    // Stops the nested run only; the caller's state is checked after the call and must still be
    // running.
    pCall->pContext->m_nState = kStateIsolatedStop;
  });
  root.m_nRunFlags = 0x10;
  // The caller's own slot, below the arguments. It must outlast every call, which is why the depth
  // is compared with 1 throughout.
  root.bPushInt32(99, nullptr);
  root.bPushInt32(3, nullptr);
  root.bPushInt32(4, nullptr);
  CStackEntry result{};
  // Two arguments, 3 and 4, give 7. The three slots pushed shrink to the caller's one.
  SElementArgs args{2, 0, &result, 1};
  ASSERT_TRUE(root.bCallElementWithArgs(kTestComponent, nSum, 0, &args)) << root.m_clError.nCode;
  EXPECT_EQ(result.Get<int32_t>(), 7);
  EXPECT_EQ(root.nStackDepth(), 1u) << "the arguments and the result slot are gone";
  EXPECT_EQ(root.m_nRunFlags, 0x10u);

  root.bPushInt32(5, nullptr);
  args = {1, 0, &result, 0};
  EXPECT_FALSE(root.bCallElementWithArgs(kTestComponent, nFails, 0, &args));
  EXPECT_EQ(root.m_clError.nCode, 1085);
  EXPECT_EQ(root.nStackDepth(), 1u);
  EXPECT_EQ(root.m_nState, kStateRunning) << "a stop of the nested call does not stop the caller";
  root.m_clError.Reset();

  // Three arguments are asked for with one slot on the stack. The call is refused before anything
  // is popped, so the 99 stays.
  args = {3, 0, &result, 0};
  EXPECT_FALSE(root.bCallElementWithArgs(kTestComponent, nSum, 0, &args)) << "fewer slots than arguments";
  EXPECT_EQ(root.nStackDepth(), 1u);
  EXPECT_EQ(root.m_nRunFlags, 0x10u);

  // The argument is popped even though no such component exists: the depth goes from 2 back to 1.
  root.bPushInt32(5, nullptr);
  args = {1, 0, &result, 0};
  EXPECT_FALSE(root.bCallElementWithArgs(kTestComponent + 1, 0, 0, &args)) << "an unknown component";
  EXPECT_NE(root.m_clError.nCode, 0);
  EXPECT_EQ(root.nStackDepth(), 1u);
  root.m_clError.Reset();
  root.PopN(1);
}

}  // namespace
