// Procedure references in stack slots: made by name into a slot below the
// top, then called with the frame under them; the frame's slots are popped
// by what the caller wants, and a missing result or reference is an error.
#include "vm/native/procedurerefs/ProcedureObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/ProcedureProject.h"
#include "tests/vm/Source/RaisedErrors.h"
#include "vm/Source/ElementCallErrors.h"
#include "vm/Source/ProcedureReferences.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;

int32_t nIntegerOf(const CStackEntry& slot) {
  if (slot.nKind() == kTypeInt32) return slot.Get<int32_t>();
  if (slot.nKind() == kTypeInt64) return int32_t(slot.Get<int64_t>());
  return -1;
}

class ProcedureObjectsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    project.Add(Procedure(u"Nothing", u"", 2, "OP_RETURN"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    h.context.PopN(h.context.nStackDepth());
    CRaisedErrorsTest::TearDown();
  }
  // Result slot, the integers, their count and the reference of the name on top.
  bool bPushCall(const char16_t* pszName, const std::vector<int32_t>& arguments) {
    CExecContext& c = h.context;
    c.bPushEmpty(nullptr);
    for (int32_t n : arguments) c.bPushInt32(n, nullptr);
    c.bPushInt32(int32_t(arguments.size()), nullptr);
    c.bPushEmpty(nullptr);
    return CreateProcedureReference(&c, pszName, 0, 0, true, nullptr);
  }

  CInterpreterHarness h;
  CProcedureProject project;
};

TEST_F(ProcedureObjectsTest, CallsThroughAReferencePopTheirFrame) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    std::vector<int32_t> arguments;
    uint32_t nFlags;
    bool bDone;
    uint32_t nDepth;  // the result slot when wanted
    int32_t nResult;
    int32_t nError;
  } const cases[] = {
      {"result wanted", u"Sum", {4, 5}, kProcedureCallKeepsResult, true, 1, 9, 0},
      {"result not wanted", u"Sum", {4, 5}, 0, true, 0, 0, 0},
      {"no argument", u"Nothing", {}, 0, true, 0, 0, 0},
      {"a result wanted and none given", u"Nothing", {}, kProcedureCallKeepsResult, false, 1, 0,
       int32_t(kErrFunctionGaveNoValue)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    h.context.m_clError.Reset();
    ASSERT_TRUE(bPushCall(c.pszName, c.arguments));
    EXPECT_EQ(h.context.m_pStackTop[-1].nCode(), kSlotProcedureReference);
    EXPECT_EQ(CallProcedureObject(&h.context, c.nFlags), c.bDone);
    EXPECT_EQ(h.context.m_clError.nCode, c.nError);
    ASSERT_EQ(h.context.nStackDepth(), c.nDepth);
    if (c.nResult) EXPECT_EQ(nIntegerOf(h.context.m_pStackTop[-1]), c.nResult);
    h.context.PopN(h.context.nStackDepth());
  }
}

TEST_F(ProcedureObjectsTest, ATopSlotWithoutAReferenceIsRefused) {
  // The machine's integer form of a reference is not taken for an address.
  h.context.bPushEmpty(nullptr);
  h.context.bPushInt32(0, nullptr);
  h.context.bPushInt32(12345, nullptr);
  EXPECT_FALSE(CallProcedureObject(&h.context, 0));
  EXPECT_EQ(h.context.m_clError.nCode, int32_t(kErrNoProcedureReference));
  EXPECT_EQ(h.context.nStackDepth(), 3u);
}

TEST_F(ProcedureObjectsTest, ReferencesAreStoredBelowTheTopAndShared) {
  CExecContext& c = h.context;
  c.bPushEmpty(nullptr);
  c.bPushInt32(1, nullptr);
  c.bPushInt32(2, nullptr);
  ASSERT_TRUE(CreateProcedureReference(&c, u"Sum", 0, 2, true, nullptr));
  ASSERT_TRUE(CreateProcedureReference(&c, u"Sum", 0, 1, true, nullptr));
  ASSERT_TRUE(CreateProcedureReference(&c, u"Sum", 0, 0, false, nullptr));
  EXPECT_EQ(c.m_pStackTop[-3].nCode(), kSlotProcedureReference);
  EXPECT_EQ(c.m_pStackTop[-3].pPointer(), c.m_pStackTop[-2].pPointer());  // kept once
  EXPECT_NE(c.m_pStackTop[-1].pPointer(), c.m_pStackTop[-2].pPointer());  // a new one
  const auto* pReference = static_cast<const SProcedureReference*>(c.m_pStackTop[-1].pPointer());
  EXPECT_EQ(pReference->pContext, &c);

  CXError error;
  EXPECT_FALSE(CreateProcedureReference(&c, u"Sum", 0, 3, true, &error));  // no such slot
  EXPECT_EQ(error.nCode, int32_t(kErrNoProcedureReference));
  EXPECT_FALSE(CreateProcedureReference(&c, u"Missing", 0, 0, true, &error));
  EXPECT_TRUE(error.bIsError());
  EXPECT_FALSE(c.m_clError.bIsError());  // the error went where it was asked
  EXPECT_EQ(c.m_pStackTop[-1].nCode(), kSlotProcedureReference);  // the slot is left as it was
}

}  // namespace
