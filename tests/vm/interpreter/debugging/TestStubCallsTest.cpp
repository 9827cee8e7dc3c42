// An automated test run answers calls of language functions in their place
// through its stubs; calls the run has no active stub for go to the
// function.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/debugging/TestStubs.h"

namespace {

using namespace elementcalls;

// The returned slot holds the text, and the caller has to clear it.
CStackEntry TextSlot(const char16_t* pszText) {
  CRefString text;
  text.nAssignWideZ(pszText);
  CStackEntry slot{};
  slot.SetString(text);
  return slot;
}

// A call of element 0 with one integer argument; the code pushes 7 after a
// call without result.
std::string Call(bool bResult, const char* pszOpcode = "OP_CALL_FUNCTION 9 0 0") {
  // Pushes the result slot, the argument 5 and the count 1, in that order. With a result the
  // function's value is returned; without one, a 7 shows that the run went on after the call.
  return std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n") + pszOpcode +
         (bResult ? " 1 0\nOP_RETURN_VALUE" : " 0 0\nOP_PUSH_INT32 7\nOP_RETURN_VALUE");
}

class TestStubCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // The real function counts its calls and answers -1, a value that neither the stub text nor
    // the pushed 7 can be mistaken for.
    e.component.Add({{{0, 8}, 1}}, [this](CElementCallRecord* pCall, CComponentBase*, void**) {
      ++nCalls;
      ResultSlot(pCall).SetInt32(-1);
    });
    h.context.m_pTestRun = &stubs;
  }
  void TearDown() override {
    // The table is destroyed before the harness, being declared after it, so the context lets go
    // of it first.
    h.context.m_pTestRun = nullptr;
    CRaisedErrorsTest::TearDown();
  }
  void AddStub(int32_t nKind, const char16_t* pszValue) {
    CStackEntry value = TextSlot(pszValue);
    ASSERT_TRUE(stubs.bAdd(kTestComponent, 0, nKind, value));
    // The slot is cleared right after the table took the stub, yet the text is still there when a
    // call asks for it: the table keeps a hold of its own.
    value.Clear(nullptr);
  }

  SElementCallHarness e;
  // Refers into e, which therefore has to be declared first.
  CInterpreterHarness& h = e.h;
  CTestStubTable stubs;
  int nCalls = 0;
};

TEST_F(TestStubCallsTest, StubsAnswerInTheFunctionsPlace) {
  // The result shows who answered: -1 is the function, the text is the stub, and 7 means the call
  // gave no result. nInt is not looked at when a text is expected.
  struct SCase {
    const char* pszName;
    int32_t nKind;  // 0: no stub
    bool bActive;
    bool bResult;
    int nCalls;      // calls that reach the function
    int32_t nInt;    // the integer result, or
    const char16_t* pszText;  // the text result
  };
  const SCase cases[] = {
      {"no stub", 0, true, true, 1, -1, nullptr},
      {"inactive stub", kStubValue, false, true, 1, -1, nullptr},
      {"value stub, result wanted", kStubValue, true, true, 0, 0, u"stubbed"},
      {"armed value stub, result wanted", kStubValueOnce, true, true, 0, 0, u"stubbed"},
      {"value stub, no result", kStubValue, true, false, 0, 7, nullptr},
      {"skipping stub, no result", kStubNoResult, true, false, 0, 7, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CTestStubTable table;
    // Each case gets its own table in place of the fixture's, so no stub is carried over to the
    // next.
    h.context.m_pTestRun = &table;
    if (c.nKind) {
      CStackEntry value = TextSlot(u"stubbed");
      ASSERT_TRUE(table.bAdd(kTestComponent, 0, c.nKind, value));
      value.Clear(nullptr);
      // An inactive stub counts as no stub at all: the function is called and its -1 comes back.
      table.SetActive(kTestComponent, 0, c.bActive);
    }
    nCalls = 0;
    h.Load(Call(c.bResult), 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(nCalls, c.nCalls);
    if (c.pszText) {
      // Kind 16 is text, kind 8 a 32-bit integer.
      ASSERT_EQ(h.result.nKind(), 16);
      CRefString text;
      ASSERT_EQ(h.result.nToRefString(&text, 0), 0);
      EXPECT_EQ(std::u16string(text.pszGet()), c.pszText);
    } else {
      ASSERT_EQ(h.result.nKind(), 8);
      EXPECT_EQ(h.result.Get<int32_t>(), c.nInt);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "arguments, count and result slot are given back";
    // Gives back the text a stub may have left before the next case writes its result.
    h.result.Clear(&h.context);
    h.result.SetEmpty();
  }
}

TEST_F(TestStubCallsTest, AnExtendedCallAsksTheRunToo) {
  AddStub(kStubValue, u"stubbed");
  h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION_EX 0 1 0 0 r:090000000000000000\n"
         "OP_RETURN_VALUE",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  // The stub answers this form of call just as it does the shorter one, and the function is not
  // reached.
  EXPECT_EQ(nCalls, 0);
  EXPECT_EQ(h.result.nKind(), 16);
  h.result.Clear(&h.context);
}

TEST_F(TestStubCallsTest, BaseCodeIsNotAskedAbout) {
  AddStub(kStubValue, u"stubbed");
  // The base table's own call with result, and the call it shares with the
  // newer tables (opcode 32, without call flags in base code).
  for (const char* pszCall : {"OP_CALL_FUNCTION_RESULT b:9 w:0 b:0 w:0", "0x20 b:9 w:0 b:0 b:1"}) {
    SCOPED_TRACE(pszCall);
    nCalls = 0;
    h.Load(std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\n") + pszCall + "\nOP_RETURN_VALUE", 100);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    // An active stub is present, yet the function is called: code loaded with the base table,
    // version 100, does not consult the test run.
    EXPECT_EQ(nCalls, 1);
    EXPECT_EQ(h.result.Get<int32_t>(), -1);
  }
}

TEST_F(TestStubCallsTest, StubsThatCannotAnswerAreRaised) {
  // The first stub supplies nothing although the call wants a result, and the error names
  // component 9 and element 0. The second has a kind that is not known.
  struct SCase {
    int32_t nKind;
    int32_t nCode;
    const char16_t* pszDetail;
  } const cases[] = {
      {kStubNoResult, int32_t(kErrFunctionGaveNoValue), u"Fonction (9,0)"},
      {9, int32_t(kErrCodeNewer), u"UEL = 70"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    CTestStubTable table;
    h.context.m_pTestRun = &table;
    CStackEntry value{};
    // The table accepts even the unknown kind; the error appears only when a call meets the stub.
    ASSERT_TRUE(table.bAdd(kTestComponent, 0, c.nKind, value));
    gRaised = SRaised{};
    // The failed run before leaves a state and an error in the context, and both must go before
    // the code can run again.
    h.context.ResetState();
    h.context.m_clError.Reset();
    h.Load(Call(true), 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, c.nCode);
    EXPECT_NE(gRaised.details.find(c.pszDetail), std::u16string::npos);
    // A stub that cannot answer does not hand the call on to the function.
    EXPECT_EQ(nCalls, 0);
    // A failed run may leave its entries on the stack, so they are removed before the next case.
    h.context.PopN(h.context.nStackDepth());
  }
}

}  // namespace
