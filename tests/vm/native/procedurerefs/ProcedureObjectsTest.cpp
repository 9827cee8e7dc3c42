// Procedure values made from a procedure's name into a slot below the top,
// and the calls through the procedure value on top: the frame's slots are
// popped by what the caller wants; a missing result, value or frame is an
// error; the values' references are given back.
#include "vm/native/procedurerefs/ProcedureObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/variables/procedures/ProcedureCallsDouble.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

// The stand-in's procedures, of which "Silent" leaves no result.
class CProcedures final : public CProcedureCallsDouble {
 public:
  int nCall(SProcedureRef* pProcedure, const SProcedureCall& call) noexcept override {
    if (pProcedure->name != u"Silent") return CProcedureCallsDouble::nCall(pProcedure, call);
    calls.push_back(pProcedure->name);
    arguments.push_back(call.nArguments);
    return 0;
  }
};

class ProcedureObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    procedures.pAdd(u"Sum", 9);
    procedures.pAdd(u"Other", 4);
    procedures.pAdd(u":Method");
    procedures.pAdd(u"::Shared");
    procedures.pAdd(u"Silent");
    procedures.pAdd(u"Broken")->nResult = 2;
  }
  void TearDown() override { context.PopN(context.nStackDepth()); }
  // Result slot, the integers, their count and the procedure value of the
  // name on top.
  bool bPushCall(const char16_t* pszName, const std::vector<int32_t>& arguments) {
    context.bPushEmpty(nullptr);
    for (int32_t n : arguments) context.bPushInt32(n, nullptr);
    context.bPushInt32(int32_t(arguments.size()), nullptr);
    context.bPushEmpty(nullptr);
    return CreateProcedureReference(&context, pszName, 0, 0, false, nullptr);
  }
  CProcedureList* pTop(uint32_t nBelow = 0) { return pProcedureListOf(context.m_pStackTop[-1 - int32_t(nBelow)]); }

  CProcedures procedures;
  CExecContext context;
};

TEST_F(ProcedureObjectsTest, CallsThroughAProcedureValuePopTheirFrame) {
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;
    std::vector<int32_t> arguments;
    uint32_t nFlags;
    bool bDone;
    uint32_t nDepth;  // the result slot when wanted
    int32_t nError;
  } const cases[] = {
      {"result wanted", u"Sum", {4, 5}, kProcedureCallKeepsResult, true, 1, 0},
      {"result not wanted", u"Sum", {4, 5}, 0, true, 0, 0},
      {"no argument", u"Sum", {}, 0, true, 0, 0},
      {"a result wanted and none given", u"Silent", {}, kProcedureCallKeepsResult, false, 1,
       int32_t(kErrFunctionGaveNoValue)},
      {"a failing procedure", u"Broken", {1}, 0, false, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    context.m_clError.Reset();
    procedures.arguments.clear();
    ASSERT_TRUE(bPushCall(c.pszName, c.arguments));
    EXPECT_EQ(CallProcedureObject(&context, c.nFlags), c.bDone);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    EXPECT_EQ(procedures.arguments, std::vector<uint32_t>{uint32_t(c.arguments.size())});
    ASSERT_EQ(context.nStackDepth(), c.nDepth);
    if (c.bDone && c.nDepth) EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 9);
    context.PopN(context.nStackDepth());
  }
}

TEST_F(ProcedureObjectsTest, NoProcedureValueOrNoFrameIsRefused) {
  context.bPushEmpty(nullptr);
  context.bPushInt32(0, nullptr);
  context.bPushInt32(12345, nullptr);
  EXPECT_FALSE(CallProcedureObject(&context, 0));  // an integer is no reference
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoProcedureReference));
  EXPECT_EQ(context.nStackDepth(), 3u);
  context.PopN(3);

  context.bPushInt32(5, nullptr);  // a count above the slots under it
  context.bPushEmpty(nullptr);
  ASSERT_TRUE(CreateProcedureReference(&context, u"Sum", 0, 0, false, nullptr));
  CProcedureList* pList = pTop();
  pList->AddRef();
  context.m_clError.Reset();
  EXPECT_FALSE(CallProcedureObject(&context, 0));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoProcedureReference));
  EXPECT_EQ(context.nStackDepth(), 2u);
  EXPECT_TRUE(procedures.calls.empty());
  context.PopN(2);
  EXPECT_EQ(pList->nRefCount(), 1);  // the slot's reference was given back
  pList->Release();
}

TEST_F(ProcedureObjectsTest, ValuesAreMadeBelowTheTopByKind) {
  context.bPushEmpty(nullptr);
  context.bPushInt32(1, nullptr);
  context.bPushInt32(2, nullptr);
  ASSERT_TRUE(CreateProcedureReference(&context, u"Sum", 0, 2, false, nullptr));
  ASSERT_TRUE(CreateProcedureReference(&context, u"Method", kProcedureRefMethod, 1, false, nullptr));
  ASSERT_TRUE(CreateProcedureReference(&context, u"Shared", kProcedureRefClassLevel, 0, false, nullptr));
  for (uint32_t nBelow = 0; nBelow < 3; ++nBelow) {
    ASSERT_NE(pTop(nBelow), nullptr);
    EXPECT_EQ(pTop(nBelow)->Procedures().size(), 1u);
  }
  EXPECT_EQ(pTop(1)->pSingleProcedure()->name, u":Method");
  EXPECT_EQ(pTop(0)->pSingleProcedure()->name, u"::Shared");

  // Kept: the value in the slot gains the procedure; else it is replaced.
  ASSERT_TRUE(CreateProcedureReference(&context, u"Other", 0, 2, true, nullptr));
  EXPECT_EQ(pTop(2)->Procedures().size(), 2u);
  ASSERT_TRUE(CreateProcedureReference(&context, u"Other", 0, 2, false, nullptr));
  EXPECT_EQ(pTop(2)->Procedures().size(), 1u);
  EXPECT_EQ(pTop(2)->pSingleProcedure()->name, u"Other");
  for (uint32_t nBelow = 0; nBelow < 3; ++nBelow) EXPECT_EQ(pTop(nBelow)->nRefCount(), 1);

  CXError error;
  EXPECT_FALSE(CreateProcedureReference(&context, u"Sum", 0, 3, true, &error));  // no such slot
  EXPECT_EQ(error.nCode, int32_t(kErrNoProcedureReference));
  EXPECT_FALSE(CreateProcedureReference(&context, u"Missing", 0, 0, true, &error));
  EXPECT_EQ(error.nCode, int32_t(CProcedureCallsDouble::kUnknownProcedure));
  EXPECT_FALSE(context.m_clError.bIsError());  // the errors went where they were asked
  EXPECT_EQ(pTop(0)->pSingleProcedure()->name, u"::Shared");  // the slot is left as it was
}

TEST(ProcedureObjectsWithoutServicesTest, NothingIsMadeWithoutProcedureServices) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  IProcedureCalls* pInstalled = SetProcedureCalls(nullptr);
  context.bPushEmpty(nullptr);
  EXPECT_FALSE(CreateProcedureReference(&context, u"Sum", 0, 0, false, nullptr));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoProcedureReference));
  context.PopN(1);
  SetProcedureCalls(pInstalled);
}

}  // namespace
