#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/procedures/CallbackProcedures.h"
#include "vm/interpreter/collections/CollectionHostServices.h"
#include "vm/variables/collections/CollectionProtocol.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

const fixture::CodeBytes kInt = {8, 0};

SProcedureSpec Procedure(const char16_t* name, uint32_t number, std::string text) {
  SProcedureSpec spec;
  spec.name = name;
  spec.nObjectLow = number;
  spec.nMandatory = spec.nDeclared = 2;
  spec.locals = {kInt, kInt};
  spec.text = std::move(text);
  return spec;
}

TEST(CallbackProceduresTest, ACallbackMustAnswerAnInteger) {
  // The integer operators answer 64-bit integers.
  CProcedureProject project;
  project.Add(Procedure(u"Compare", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_RETURN_VALUE"));
  project.Add(Procedure(u"Truth", 2, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_LT_INT\nOP_RETURN_VALUE"));
  project.Add(Procedure(u"Silent", 3, "OP_RETURN"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  struct SCase {
    uint32_t nProcedure;
    bool bDone;
    int32_t nAnswer;
    int32_t nError;
  } const cases[] = {{1, true, -4, 0}, {2, false, 0, 2319}, {3, false, 0, 2319}};
  for (const SCase& c : cases) {
    CExecContext& context = h.context;
    context.m_clError.Reset();
    ASSERT_TRUE(context.bPushEmpty(nullptr));
    ASSERT_TRUE(context.bPushInt32(3, nullptr));
    ASSERT_TRUE(context.bPushInt32(7, nullptr));
    int32_t nAnswer = 0;
    EXPECT_EQ(context.bCallIntProcedure(nullptr, project.pEntry(c.nProcedure), 2, &nAnswer), c.bDone);
    EXPECT_EQ(nAnswer, c.nAnswer);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    EXPECT_EQ(context.nStackDepth(), 0u);
  }
  int32_t nAnswer = 0;
  EXPECT_FALSE(h.context.bCallCompareProcedure(nullptr, nullptr, nullptr, &nAnswer));
  EXPECT_EQ(h.context.m_clError.nCode, 2319);
}

TEST(CallbackProceduresTest, AComparisonOnValuesTakesTheValuesIntoItsFrame) {
  CProcedureProject project;
  project.Add(Procedure(u"Compare", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_SUB_INT\nOP_RETURN_VALUE"));
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  SCallbackProcedure record;
  record.pProcedure = project.pEntry(1);
  CStackEntry first, second;
  first.SetInt32(3);
  second.SetInt32(7);
  int32_t nAnswer = 0;
  ASSERT_TRUE(bCallCompareProcedureOnValues(h.context, &record, first, second, &nAnswer));
  EXPECT_EQ(nAnswer, -4);
  EXPECT_EQ(first.nKind(), second.nKind()) << "both moved out";
  EXPECT_NE(first.nKind(), kTypeInt32);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  SCallbackProcedure none;
  EXPECT_FALSE(bCallCompareProcedureOnValues(h.context, &none, first, second, &nAnswer));
  EXPECT_EQ(h.context.m_clError.nCode, 2319);
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  // Through the collection services: the answer, or the error moved into
  // the caller's error object.
  ICollectionHost* pOldHost = pCollectionHost();
  InstallCollectionHost();
  h.context.m_clError.Reset();
  first.SetInt32(9);
  second.SetInt32(2);
  CStackEntry result;
  result.SetEmpty();
  CXError error;
  ASSERT_TRUE(pCollectionHost()->bCallComparisonOnValues(&record, first, second, &result, &h.context, &error));
  EXPECT_EQ(result.Get<int32_t>(), 7);
  EXPECT_FALSE(pCollectionHost()->bCallComparisonOnValues(&none, first, second, &result, &h.context, &error));
  EXPECT_EQ(error.nCode, 2319);
  EXPECT_FALSE(h.context.m_clError.bIsError());
  SetCollectionHost(pOldHost);
}

}  // namespace
