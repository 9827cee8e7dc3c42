// Expression evaluations: code run to its end in the scope of another code
// instance, the value it leaves on top handed out as a typed value and a
// value object, or given the caller's value when it leaves a member on top;
// the context's state comes back after every run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/PointInstanceTest.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

constexpr uint16_t kObjectReference = 111;

class InstanceEvaluationTest : public CPointInstanceTest {
 protected:
  // The context is as it was before the evaluation.
  static void ExpectContextBack(CInterpreterHarness& h) {
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(h.context.m_pEvalInstance, nullptr);
    EXPECT_EQ(h.context.m_pCodeInstance, nullptr);
    EXPECT_EQ(h.context.m_nState, kStateRunning);
    EXPECT_TRUE(h.context.m_bRun);
    EXPECT_EQ(h.code->nRefCount(), 1) << "the run gives back its reference on the code";
  }
};

TEST_F(InstanceEvaluationTest, TheValueLeftOnTopIsTheResult) {
  struct SCase {
    uint32_t nVersion;
    const char* pszCode;
  } const cases[] = {
      {100, "OP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_ADD\nOP_RETURN\n"},
      {300, "OP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_ADD\nOP_RETURN\n"},
      {600, "OP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_ADD\n"},  // the end of the code ends the run too
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nVersion);
    CInterpreterHarness h;
    h.Load(c.pszCode, c.nVersion);
    CTypedValue result;
    IVariable* pObject = nullptr;
    ASSERT_TRUE(h.context.EvaluateInstance(h.code.get(), nullptr, &result, false, &pObject));
    int32_t n = 0;
    EXPECT_EQ(result.nGetInt32(&n), 0);
    EXPECT_EQ(n, 11);
    ASSERT_NE(pObject, nullptr);
    CStackEntry value{};
    CXError error;
    ASSERT_TRUE(pObject->bGetPropriete(&value, &h.context, &error, 0));
    EXPECT_EQ(value.Get<int32_t>(), 11);
    EXPECT_EQ(pObject->nGetTypeCode(&h.context), 8);
    EXPECT_EQ(pObject->Release(), 0);
    ExpectContextBack(h);
  }
}

TEST_F(InstanceEvaluationTest, CodeThatLeavesNothingGivesNoValue) {
  CInterpreterHarness h;
  h.Load("OP_RETURN\n", 600);
  CTypedValue result;
  IVariable* pObject = reinterpret_cast<IVariable*>(&result);
  EXPECT_TRUE(h.context.EvaluateInstance(h.code.get(), h.code.get(), &result, false, &pObject));
  EXPECT_TRUE(result.bIsEmpty());
  EXPECT_EQ(pObject, nullptr);
  ExpectContextBack(h);
}

TEST_F(InstanceEvaluationTest, AFailureEndsTheRunAndEmptiesTheStack) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_INT32 1\nOP_PUSH_INT32 3\n0x0F t:\"x\" d:0\nOP_PUSH_INT32 2\nOP_RETURN\n", 600);
  CTypedValue result;
  IVariable* pObject = nullptr;
  EXPECT_FALSE(h.context.EvaluateInstance(h.code.get(), nullptr, &result, false, &pObject));
  EXPECT_TRUE(result.bIsEmpty());
  EXPECT_EQ(pObject, nullptr);
  ExpectContextBack(h);
}

TEST_F(InstanceEvaluationTest, AMemberLeftOnTopTakesTheGivenValue) {
  CInterpreterHarness h;
  h.AddObjectLocal(kObjectReference, pInstance);
  h.Load("OP_PUSH_LOCAL 0\n0x0F t:\"x\" d:0\n", 600);
  CTypedValue value;
  value.SetInt32(40);
  EXPECT_TRUE(h.context.EvaluateInstance(h.code.get(), nullptr, &value, true, nullptr));
  EXPECT_EQ(nX(), 40);
  ExpectContextBack(h);
}

// Below the evaluation's own slots lie its count slot and the slots of the
// code it was asked from (one integer here): a count reaching them is
// refused (the evaluation fails with 1001) before any slot is read, and
// the caller's slot is left as it was.
TEST_F(InstanceEvaluationTest, ACountReachingBelowTheEvaluationsOwnSlotsIsRefused) {
  struct SCase {
    const char* pszName;
    const char* pszCode;
    int32_t nAnswer;  // 0: refused
  } const cases[] = {
      {"its own slot", "OP_PUSH_INT32 5\nOP_DUP_AT 0\nOP_ADD\n", 10},
      {"the count slot", "OP_PUSH_INT32 5\nOP_DUP_AT 1\nOP_ADD\n", 0},
      {"the caller's slot", "OP_PUSH_INT32 5\nOP_DUP_AT 2\nOP_ADD\n", 0},
      {"a list reaching the count slot", "OP_PUSH_INT32 5\nOP_MAKE_LIST_146 2\n", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CInterpreterHarness h;
    h.Load(c.pszCode, 600);
    ASSERT_TRUE(h.context.bPushInt32(9, &h.context.m_clError));
    CTypedValue result;
    EXPECT_EQ(h.context.EvaluateInstance(h.code.get(), nullptr, &result, false, nullptr), c.nAnswer != 0);
    int32_t n = 0;
    if (c.nAnswer != 0) {
      EXPECT_EQ(result.nGetInt32(&n), 0);
      EXPECT_EQ(n, c.nAnswer);
      EXPECT_EQ(h.context.m_clError.nCode, 0);
    } else {
      EXPECT_TRUE(result.bIsEmpty());
      EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrInvalidInstruction));
    }
    EXPECT_EQ(h.context.m_pRunFloor, nullptr);
    ASSERT_EQ(h.context.nStackDepth(), 1u);
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 9);
    h.context.Pop();
    ExpectContextBack(h);
  }
}

// An evaluation made while other code runs leaves that code, its result
// slot and its opcode table as they were.
TEST_F(InstanceEvaluationTest, TheRunningCodeComesBackAfterTheEvaluation) {
  CInterpreterHarness running;
  running.Load("OP_RETURN\n", 100);
  CInterpreterHarness h;
  h.Load("OP_PUSH_INT32 5\n", 600);
  CExecContext& context = h.context;
  CStackEntry resultSlot{};
  context.m_pCodeInstance = running.code.get();
  context.m_pEvalInstance = running.code.get();
  context.m_pArgBase = &resultSlot;
  context.m_nCodeVersion = 100;
  context.m_pOpcodeTable = pOpcodeTableForVersion(100);
  CTypedValue result;
  ASSERT_TRUE(context.EvaluateInstance(h.code.get(), running.code.get(), &result, false, nullptr));
  int32_t n = 0;
  EXPECT_EQ(result.nGetInt32(&n), 0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(context.m_pCodeInstance, running.code.get());
  EXPECT_EQ(context.m_pEvalInstance, running.code.get());
  EXPECT_EQ(context.m_pArgBase, &resultSlot);
  EXPECT_EQ(context.m_nCodeVersion, 100u);
  EXPECT_EQ(context.m_pOpcodeTable, pOpcodeTableForVersion(100));
  EXPECT_EQ(h.code->nRefCount(), 1);
  context.m_pCodeInstance = nullptr;
  context.m_pEvalInstance = nullptr;
  context.m_pArgBase = nullptr;
}

}  // namespace
