// Calls of a procedure into its context from any thread: the caller's
// argument slots themselves are given, so parameters passed by reference
// change them and parameters passed by value do not.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeEntry.h"
#include "platform/Threads.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

constexpr uint32_t kChange = 1;

// Change(n by reference, t by reference, v by value): n + 1, t + t, v + 1.
SProcedureSpec Change() {
  SProcedureSpec spec;
  spec.name = u"Change";
  spec.nObjectLow = kChange;
  spec.nMandatory = spec.nDeclared = 3;
  spec.locals = {{8, 0}, {16, 0}, {8, 0}};
  spec.byReference = {0, 1};
  spec.text =
      "OP_INC_LOCAL_INT32 0\nOP_PUSH_LOCAL_STRING 1\nOP_PUSH_LOCAL_STRING 1\nOP_ADD_STR\nOP_STORE_LOCAL 1\n"
      "OP_INC_LOCAL_INT32 2\nOP_RETURN\n";
  return spec;
}

std::u16string TextOf(const CStackEntry& slot) {
  CRefString text;
  if (slot.nKind() != 16 || slot.nToRefString(&text, 0) != 0 || !text.pszGet()) return u"?";
  return text.pszGet();
}

// The caller's argument slots: a number, a text and a number.
struct SCallerSlots {
  SCallerSlots() {
    before.nAssignWideZ(u"before");
    slots[0].SetInt32(10);
    slots[1].SetString(before);
    slots[2].SetInt32(20);
  }
  ~SCallerSlots() {
    for (CStackEntry& slot : slots) slot.Clear(nullptr);
  }
  CRefString before;
  CStackEntry slots[3]{};
};

class CallsFromAnyThreadTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Change());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    own.m_nThreadId = platform::CurrentThreadId();
    h.context.m_pThread = &own;
    record.pContext = &h.context;
    record.pProcedure = project.pEntry(kChange);
  }
  void TearDown() override {
    h.context.m_pThread = nullptr;
    CRaisedErrorsTest::TearDown();
  }
  // Calls Change with the slots, on this thread or from another one.
  bool bCall(SCallerSlots& caller, bool bOtherThread, CXError* pError) {
    CStackEntry result{};
    result.SetEmpty();
    bool bAnswer = false;
    const auto call = [&] {
      bAnswer = CExecContext::bCallFromAnyThread(record, caller.slots, 3, &result, 0, nullptr, pError);
    };
    if (bOtherThread)
      std::thread(call).join();
    else
      call();
    result.Clear(nullptr);
    return bAnswer;
  }

  CInterpreterHarness h;
  CProcedureProject project;
  SThreadRecord own;
  SProcedureReference record;
};

TEST_F(CallsFromAnyThreadTest, ByReferenceArgumentsChangeTheCallersSlots) {
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  for (bool bOtherThread : {false, true}) {
    SCOPED_TRACE(bOtherThread ? "from another thread" : "on the context's thread");
    SCallerSlots caller;
    CXError error;
    ASSERT_TRUE(bCall(caller, bOtherThread, &error)) << error.nCode;
    EXPECT_EQ(caller.slots[0].Get<int32_t>(), 11);
    EXPECT_EQ(TextOf(caller.slots[1]), u"beforebefore");
    EXPECT_EQ(caller.slots[2].Get<int32_t>(), 20) << "a value given by value stays";
    EXPECT_EQ(caller.before.nRefCount(), 1) << "the slot's old text is given back";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
  }
  EXPECT_EQ(gRaised.nCount, 0);
}

// An empty slot is an argument not given, as in any call: a mandatory
// parameter without one is refused.
TEST_F(CallsFromAnyThreadTest, AnEmptySlotIsAnArgumentNotGiven) {
  SCallerSlots caller;
  caller.slots[0].SetEmpty();
  CXError error;
  EXPECT_FALSE(bCall(caller, false, &error));
  EXPECT_EQ(error.nCode, 1083);
  EXPECT_EQ(caller.slots[0].nKind(), 0);
  EXPECT_EQ(TextOf(caller.slots[1]), u"before");
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  gRaised = {};
}

// A context that is no longer usable (its project ended) calls nothing:
// the caller's slots stay as they were.
TEST_F(CallsFromAnyThreadTest, ARefusedCallLeavesTheCallersSlotsAsTheyWere) {
  const int32_t nSavedState = h.context.m_nState;
  h.context.m_nState = kStateStopped;
  for (bool bOtherThread : {false, true}) {
    SCOPED_TRACE(bOtherThread ? "from another thread" : "on the context's thread");
    SCallerSlots caller;
    CXError error;
    EXPECT_TRUE(bCall(caller, bOtherThread, &error));
    EXPECT_EQ(error.nCode, 0);
    EXPECT_EQ(caller.slots[0].Get<int32_t>(), 10);
    EXPECT_EQ(TextOf(caller.slots[1]), u"before");
    EXPECT_EQ(caller.before.nRefCount(), 2);
    EXPECT_EQ(caller.slots[2].Get<int32_t>(), 20);
  }
  h.context.m_nState = nSavedState;
}

}  // namespace
