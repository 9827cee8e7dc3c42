// A procedure that its error or exception handling leaves with a value
// gives that value to its caller as its result.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;
using sourcetest::SProcedureSpec;

constexpr uint32_t kInner = 1;

int nShowNothing(CExecContext*, CXError*, bool, bool) noexcept { return 1; }

// An exception (modulo by zero) after the records are set.
const char* const kFailure = "OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_MOD_INT\n";

class HandledResultTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InterpreterHooks().bHandleEmbeddedErrors = true;
    InterpreterHooks().nShowFatalError = nShowNothing;
  }
};

TEST_F(HandledResultTest, TheValueOfTheRecordInForceIsTheCallersResult) {
  struct SCase {
    const char* pszWhy;
    std::string setUp;  // sets the handling records
    // Decides three things for a row: whether the inner procedure takes an argument and declares a
    // local for it, whether the main code pushes a text for the call, and which check the result
    // gets.
    bool bText;         // the procedure takes a text and leaves with it
    // Compared only in the integer rows; the 0 of the text row is never read.
    int32_t nResult;
  } const cases[] = {
      {"left with an integer", "OP_PUSH_INT32 12\nOP_SERVICE b:15 d:274\n", false, 12},
      {"left with a text", "OP_PUSH_LOCAL 0\nOP_SERVICE b:15 d:274\n", true, 0},
      {"the newest record decides", "OP_PUSH_INT32 3\nOP_SERVICE b:15 d:274\nOP_PUSH_INT32 4\nOP_SERVICE b:15 d:274\n",
       false, 4},
      {"an error record does not take an exception", "OP_PUSH_INT32 5\nOP_SERVICE b:13 d:274\n"
       "OP_PUSH_INT32 6\nOP_SERVICE b:15 d:274\n", false, 6},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // gRaised is global, so without this reset a failing row could print the code an earlier row
    // raised.
    gRaised = SRaised{};
    CProcedureProject project;
    // The 99 after the failure is no row's expected result: getting it back would show that the
    // procedure ran on past the modulo by zero instead of leaving with its record's value.
    SProcedureSpec inner = Procedure(u"Inner", u"", kInner, c.setUp + kFailure + "OP_PUSH_INT32 99\nOP_RETURN_VALUE\n",
                                     c.bText ? 1 : 0);
    // OP_PUSH_LOCAL 0 in the text row reads this local, which the call's one argument fills.
    if (c.bText) inner.locals = {fixture::CodeBytes{16, 0}};
    project.Add(inner);
    ASSERT_TRUE(project.bBuild());
    CInterpreterHarness h;
    SThreadRecord thread;
    h.context.m_pThread = &thread;
    project.Attach(h.context);
    // The main code returns whatever the call left, so h.result shows the value the caller
    // received. In the text row "left" goes in as the argument, into the handling record, and
    // comes back as the result.
    h.Load((c.bText ? CallText("OP_PUSH_TEXT t:\"left\" d:0\n", 1, kInner) : CallText("", 0, kInner)) +
               "OP_RETURN_VALUE\n",
           600);
    // The run has to succeed even though the inner procedure failed, because a handled exception
    // must not reach the caller as an error.
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    if (c.bText) {
      // The kind is asserted first because the static_cast below checks nothing; a failed ASSERT
      // ends the test before the cast.
      ASSERT_EQ(h.result.nKind(), 16);
      EXPECT_EQ(std::u16string(static_cast<const CRefString*>(h.result.pValue())->pszGet()), u"left");
    } else {
      ASSERT_EQ(h.result.nKind(), 8);
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
    h.context.m_pCodeInstance = nullptr;
    h.context.m_pCallSave = nullptr;
  }
}

// The resume kind the handler search left picks the list whose record in
// force gives the value; the other kinds leave the result slot alone.
TEST(HandledResultKinds, TheResumeKindPicksTheRecordList) {
  struct SCase {
    const char* pszWhy;
    int32_t nResumeKind;
    int32_t nAnswer;
    // -1 can serve as the mark because the records below hold 30 and 40.
    int32_t nResult;  // -1: the slot stays empty
  } const cases[] = {
      {"an error left with its value", kResumeErrorValue, 1, 30},
      {"an exception left with its value", kResumeExceptionValue, 1, 40},
      {"an unwound code keeps its slot", kResumeErrorUnwind, 1, -1},
      {"a normal end without a result", kResumeNormal, 0, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CInterpreterHarness h;
    h.Load("OP_RETURN\n", 600);
    auto* pError = new CHandlingRecord;
    // The two records hold different values, so the number found in the slot tells which list was
    // read.
    pError->m_Value.SetInt32(30);
    auto* pException = new CHandlingRecord;
    pException->m_Value.SetInt32(40);
    SCodeHandling::Push(&h.code->m_handling.pErrorRecords, pError);
    SCodeHandling::Push(&h.code->m_handling.pExceptionRecords, pException);
    h.code->m_handling.nResumeKind = c.nResumeKind;
    // Starts out zeroed, so a kind of 0 after the call means nothing was written to it.
    CStackEntry slot{};
    h.context.m_pArgBase = &slot;
    EXPECT_EQ(h.context.bCheckProcedureResult(*h.code, nullptr, true), c.nAnswer);
    if (c.nResult < 0) {
      EXPECT_EQ(slot.nKind(), 0);
    } else {
      EXPECT_EQ(slot.nKind(), 8);
      EXPECT_EQ(slot.Get<int32_t>(), c.nResult);
    }
    // Only the kResumeNormal row answers 0, and it must leave error 1005; the rows that answer 1
    // leave no error.
    EXPECT_EQ(h.context.m_clError.nCode, c.nAnswer ? 0 : 1005);
    h.context.m_clError.Reset();
    // slot is declared after h and so is destroyed before it; clearing the pointer keeps the
    // context from holding the address of a dead local.
    h.context.m_pArgBase = nullptr;
  }
}

}  // namespace
