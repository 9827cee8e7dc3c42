// A call's number locals wait in its parked instance for the next call at
// that depth: what the next call binds must be of its own declarations, at
// their start or from their arguments, whatever ran or was reloaded before,
// and every local that holds a value gives it back when its call returns.
#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;

const fixture::CodeBytes kInt = {8, 0};
const fixture::CodeBytes kReal = {12, 0};
const fixture::CodeBytes kText = {16, 0};
constexpr uint32_t kNext = 20;
constexpr uint32_t kLater = 21;

// Next(n): its local 1 becomes n + 1, which it answers.
SProcedureSpec Next() {
  return sourcetest::Procedure(u"Next", u"", kNext,
                               "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_STORE_LOCAL 1\n"
                               "OP_PUSH_LOCAL 1\nOP_RETURN_VALUE\n",
                               1);
}

class KeptLocalsTest : public CRaisedErrorsTest {
 protected:
  bool bRunMain(const std::string& text) {
    project.Attach(h.context);
    h.Load(text, 600);
    return h.bRun();
  }
  // Every declaration's name is given back once the calls returned.
  void ExpectNamesGivenBack(uint32_t nProcedure) {
    const CCodeModule* pModule = project.pEntry(nProcedure)->pModule;
    ASSERT_NE(pModule, nullptr);
    for (const SCodeVariable& local : pModule->Locals()) EXPECT_EQ(local.name.nRefCount(), 1) << nProcedure;
  }
  CProcedureProject project;
  CInterpreterHarness h;
};

// Reloaded with a real where its integer was, the procedure's local is a
// real at zero, not the integer the earlier call left.
TEST_F(KeptLocalsTest, AProcedureReloadedWithOtherLocalsBindsItsNewOnes) {
  SProcedureSpec next = Next();
  next.locals.push_back(kInt);
  project.Add(next);
  ASSERT_TRUE(project.bBuild());
  const std::string call = CallText("OP_PUSH_INT32 5\n", 1, kNext) + "OP_RETURN_VALUE\n";
  ASSERT_TRUE(bRunMain(call)) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 6);

  SProcedureSpec reloaded = sourcetest::Procedure(u"Next", u"", kNext, "OP_PUSH_LOCAL 1\nOP_RETURN_VALUE\n", 1);
  reloaded.locals = {kInt, kReal, kInt};
  CProcedureProject newer;
  newer.Add(reloaded);
  CBinaryStream directory;
  ASSERT_TRUE(newer.bWriteDirectory(&directory));
  CCodeModule* pModule = project.pEntry(kNext)->pModule;
  ASSERT_NE(pModule, nullptr);
  ASSERT_TRUE(project.store.bReplaceCode(directory, *pModule, false));
  ASSERT_EQ(pModule->Locals().size(), 3u);
  for (int nRun = 0; nRun < 2; ++nRun) {
    SCOPED_TRACE(nRun);
    ASSERT_TRUE(bRunMain(call)) << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), kTypeReal64);
    EXPECT_EQ(h.result.Get<double>(), 0.0);
  }
  ExpectNamesGivenBack(kNext);
}

// Next and Later take turns at one depth; Later's integer is its second
// local, where Next left n + 1, and its first is a real.
TEST_F(KeptLocalsTest, ProceduresOfOtherLocalTypesTakingTurnsStartAtZero) {
  SProcedureSpec next = Next();
  next.locals.push_back(kInt);
  SProcedureSpec later = sourcetest::Procedure(u"Later", u"", kLater,
                                               "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_LOCAL 0\nOP_ADD\n"
                                               "OP_RETURN_VALUE\n");
  later.locals = {kReal, kInt};
  project.Add(next);
  project.Add(later);
  ASSERT_TRUE(project.bBuild());
  const uint32_t nLiveBefore = CCodeInstance::nLiveInstances();
  // Next(5) + Later() + Next(7) + Later() = 6 + 0 + 8 + 0.
  const std::string text = CallText("OP_PUSH_INT32 5\n", 1, kNext) + CallText("", 0, kLater) + "OP_ADD\n" +
                           CallText("OP_PUSH_INT32 7\n", 1, kNext) + "OP_ADD\n" + CallText("", 0, kLater) +
                           "OP_ADD\nOP_RETURN_VALUE\n";
  for (int nRun = 0; nRun < 2; ++nRun) {
    SCOPED_TRACE(nRun);
    ASSERT_TRUE(bRunMain(text)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<double>(), 14.0);
    EXPECT_EQ(CCodeInstance::nLiveInstances(), nLiveBefore);
  }
  ExpectNamesGivenBack(kNext);
  ExpectNamesGivenBack(kLater);
}

// Keep(s) copies its text parameter into a text local beside a number: both
// texts go back when the call returns, on every call.
TEST_F(KeptLocalsTest, ATextLocalGivesItsTextBackWhenTheCallReturns) {
  SProcedureSpec keep = sourcetest::Procedure(u"Keep", u"", kNext,
                                              "OP_PUSH_LOCAL 0\nOP_STORE_LOCAL 1\nOP_PUSH_INT32 3\n"
                                              "OP_STORE_LOCAL 2\nOP_PUSH_LOCAL_INT32 2\nOP_RETURN_VALUE\n",
                                              1);
  keep.locals = {kText, kText, kInt};
  project.Add(keep);
  ASSERT_TRUE(project.bBuild());
  CVariable* pText = h.AddLocal(kTypeString);
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"held by the caller"), 0);
  CStackEntry value{};
  value.SetString(text);
  CXError error;
  ASSERT_TRUE(pText->bSetPropriete(value, &h.context, &error, 0)) << error.nCode;
  value.Clear(nullptr);
  const int32_t nRefsBefore = text.nRefCount();
  for (int nRun = 0; nRun < 2; ++nRun) {
    SCOPED_TRACE(nRun);
    ASSERT_TRUE(bRunMain(CallText("OP_PUSH_LOCAL 0\n", 1, kNext) + "OP_RETURN_VALUE\n")) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 3);
    EXPECT_EQ(text.nRefCount(), nRefsBefore) << "the call's texts are given back";
  }
  ExpectNamesGivenBack(kNext);
}

// Own(n) answers a reference to its local 1, n * 10: the caller reads it
// after the call, then after a call of Next that binds a local at the same
// depth, and finds the value Own left.
TEST_F(KeptLocalsTest, ALocalHeldByTheCallerAfterItsCallKeepsItsValue) {
  SProcedureSpec own = sourcetest::Procedure(u"Own", u"", kLater,
                                             "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 10\nOP_MUL_INT\n"
                                             "OP_STORE_LOCAL 1\nOP_REF_LOCAL 1\nOP_RETURN_VALUE\n",
                                             1);
  own.locals.push_back(kInt);
  SProcedureSpec next = Next();
  next.locals.push_back(kInt);
  project.Add(own);
  project.Add(next);
  ASSERT_TRUE(project.bBuild());
  h.AddLocal(kTypeVariant);
  const std::string text = CallText("OP_PUSH_INT32 4\n", 1, kLater) + "OP_DEREF\nOP_STORE_LOCAL 0\n" +
                           CallText("OP_PUSH_INT32 4\n", 1, kLater) + CallText("OP_PUSH_INT32 77\n", 1, kNext) +
                           "OP_POP\nOP_DEREF\nOP_PUSH_LOCAL 0\nOP_ADD\nOP_RETURN_VALUE\n";
  ASSERT_TRUE(bRunMain(text)) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 80);
}

}  // namespace
