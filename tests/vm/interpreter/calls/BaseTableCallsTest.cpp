// Calls of the oldest code (the base opcode table): by three numbers, with
// the rewrite into a call of the found code, on an object's element, by
// name, of language functions, and the copy of the top slot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;
using sourcetest::CWindowsDouble;

constexpr uint32_t kBaseVersion = 100;
constexpr uint32_t kTwice = 3;
constexpr uint32_t kCodeId = 0x00010001;
constexpr uint8_t kOpCallByNumbers = 17;
constexpr uint8_t kOpCallCode = 131;

// Twice(n): 2 * n.
SProcedureSpec Twice() {
  SProcedureSpec spec;
  spec.name = u"Twice";
  spec.nObjectLow = kTwice;
  spec.nMandatory = spec.nDeclared = 1;
  spec.locals = {{8, 0}};
  spec.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_MUL_INT\nOP_RETURN_VALUE\n";
  return spec;
}

class BaseTableCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Twice());
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  bool bRunBase(const std::string& text) {
    h.Load(text, kBaseVersion);
    return h.bRun();
  }
  // The result slot, the argument 21 and the count, then the call.
  static std::string Call(const std::string& call) {
    return "OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\n" + call + "\n";
  }
  CProcedureProject project;
  CInterpreterHarness h;
};

// The call follows the result slot and the two pushes (1 + 5 + 5 bytes).
constexpr size_t kCallAt = 11;

TEST_F(BaseTableCallsTest, ACallByNumbersRewritesItselfIntoACallOfTheCode) {
  h.Load(Call("OP_CALL_BY_NUMBERS d:3 d:0 d:65537") + "OP_RETURN_VALUE", kBaseVersion);
  const uint8_t* pCall = h.block.pCode + kCallAt;
  ASSERT_EQ(pCall[0], kOpCallByNumbers);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  CCodeEntry* pTwice = project.pEntry(kTwice);
  uint32_t anWords[3];
  std::memcpy(anWords, pCall + 1, sizeof anWords);
  EXPECT_EQ(pCall[0], kOpCallCode);
  EXPECT_EQ(anWords[0], uint32_t(reinterpret_cast<uintptr_t>(pTwice)));
  EXPECT_EQ(anWords[1], 1u);       // with a result
  EXPECT_EQ(anWords[2], kCodeId);  // the third number stays
  // The rewritten form runs without a lookup.
  pTwice->nObjectLow = 99;
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  pTwice->nObjectLow = kTwice;
}

TEST_F(BaseTableCallsTest, TheFormsWithoutResultLeaveTheStackOneSlotLower) {
  for (const char* pszCall : {"OP_CALL_BY_NUMBERS_NF d:3 d:0 d:65537", "OP_CALL_BY_NAME_NF t:\"Twice\""}) {
    SCOPED_TRACE(pszCall);
    ASSERT_TRUE(bRunBase(Call(pszCall) + "OP_PUSH_INT32 7\nOP_RETURN_VALUE"));
    EXPECT_EQ(h.result.Get<int32_t>(), 7);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(BaseTableCallsTest, ACallByNameFindsTheProcedure) {
  ASSERT_TRUE(bRunBase(Call("OP_CALL_BY_NAME t:\"Twice\"") + "OP_RETURN_VALUE"));
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(BaseTableCallsTest, ProceduresThatAreNotFoundAreRaised) {
  EXPECT_FALSE(bRunBase(Call("OP_CALL_BY_NUMBERS d:77 d:0 d:65537") + "OP_RETURN_VALUE"));
  EXPECT_EQ(gRaised.nCode, 1052);
  EXPECT_EQ(h.block.pCode[kCallAt], kOpCallByNumbers);  // not rewritten
  gRaised = SRaised{};
  h.context.PopN(h.context.nStackDepth());
  EXPECT_FALSE(bRunBase(Call("OP_CALL_BY_NAME t:\"Nowhere\"") + "OP_RETURN_VALUE"));
  EXPECT_NE(gRaised.nCode, 0);
  h.context.PopN(h.context.nStackDepth());
}

// The object of an element: it designates the element of its word.
class CElementObject final : public CVariableObject {
 public:
  explicit CElementObject(void* pElement) : m_nWord(uint32_t(reinterpret_cast<uintptr_t>(pElement))) {}
  int32_t nGetKind() noexcept override { return 99; }
  uint32_t nReferencedWord() noexcept override { return m_nWord; }
  void DeleteThis(bool) noexcept override {}

 private:
  uint32_t m_nWord;
};

// The object on top designates a window whose context runs the procedure;
// the object and the window's context are given back whatever the answer.
TEST_F(BaseTableCallsTest, ACallOnAnObjectRunsInItsElementsContext) {
  CInterpreterHarness target;
  project.Attach(target.context);
  CWindowsDouble windows;
  windows[u"Window"].pContext = &target.context;
  CElementObject window(&windows[u"Window"]);
  CElementObject other(&windows[u"Other"]);  // a window without context
  CElementObject nothing(nullptr);
  windows[u"Window"].pObject = &window;
  windows[u"Other"].pObject = &other;
  windows[u"Nothing"].pObject = &nothing;
  const struct {
    const char* pszCall;
    const char* pszObject;
    int32_t nError;  // 0: the call is made
    int32_t nResult;
  } cases[] = {
      {"OP_CALL_ON_OBJECT d:3 d:0 d:65537", "Window", 0, 42},
      // Below the call lies 100: without a result slot left, 100 + 7.
      {"OP_CALL_ON_OBJECT_NF d:3 d:0 d:65537\nOP_PUSH_INT32 7\nOP_ADD_INT", "Window", 0, 107},
      {"OP_CALL_ON_OBJECT d:77 d:0 d:65537", "Window", 1052, 0},
      {"OP_CALL_ON_OBJECT d:3 d:0 d:65537", "Other", 1060, 0},
      {"OP_CALL_ON_OBJECT_NF d:3 d:0 d:65537", "Nothing", 1060, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCall);
    gRaised = SRaised{};
    const std::string object = std::string("OP_REF_BY_TEXT t:\"") + c.pszObject + "\"";
    const bool bRan = bRunBase("OP_PUSH_INT32 100\n" + Call(object + "\n" + c.pszCall) + "OP_RETURN_VALUE");
    EXPECT_EQ(bRan, c.nError == 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
    if (bRan) {
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    h.context.PopN(h.context.nStackDepth());
    for (const CElementObject* pObject : {&window, &other, &nothing}) EXPECT_EQ(pObject->nRefCount(), 1);
    EXPECT_EQ(target.context.m_nRefCount.load(), 1);
  }
}

TEST_F(BaseTableCallsTest, ACountThatReachesBelowTheStackStopsTheCode) {
  EXPECT_FALSE(bRunBase("OP_PUSH_INT32 5\nOP_CALL_BY_NAME t:\"Twice\"\nOP_RETURN_VALUE"));
  EXPECT_EQ(gRaised.nCode, 1001);
  h.context.PopN(h.context.nStackDepth());
}

TEST_F(BaseTableCallsTest, ARawCopyOfTheTopTakesItsOwnReference) {
  ASSERT_TRUE(bRunBase("OP_PUSH_TEXT_ADDR t:\"ab\"\nOP_PUSH_RAW_COPY\nOP_ADD_STR\nOP_RETURN_VALUE"));
  ASSERT_EQ(h.result.nKind(), kTypeString);
  const auto& text = *static_cast<const CRefString*>(h.result.pValue());
  EXPECT_EQ(std::u16string(text.pszGet()), u"abab");
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  h.result.Clear(&h.context);
}

}  // namespace

namespace {

using namespace elementcalls;

class BaseTableFunctionCallsTest : public CRaisedErrorsTest {
 protected:
  SElementCallHarness e;
  CInterpreterHarness& h = e.h;
};

// Opcode 15 keeps the result; opcode 16 pops it with the arguments; an
// empty result wanted by opcode 15 is error 1005.
TEST_F(BaseTableFunctionCallsTest, FunctionCallsKeepOrDropTheResultSlot) {
  bool bGiveResult = true;
  const uint32_t nDouble = e.component.Add({{{0, 8}, 1}}, [&](CElementCallRecord* pCall, CComponentBase*,
                                                              void** ppArguments) {
    if (bGiveResult) ResultSlot(pCall).SetInt32(2 * Int32Argument(ppArguments, 0));
  });
  const std::string call = "OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\n";
  const std::string operands = " b:9 w:" + std::to_string(nDouble) + " b:0 w:0\n";
  h.Load(call + "OP_CALL_FUNCTION_RESULT" + operands + "OP_RETURN_VALUE", kBaseVersion);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  h.Load(call + "OP_CALL_FUNCTION_NO_RESULT" + operands + "OP_PUSH_INT32 7\nOP_RETURN_VALUE", kBaseVersion);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  bGiveResult = false;
  h.Load(call + "OP_CALL_FUNCTION_RESULT" + operands + "OP_RETURN_VALUE", kBaseVersion);
  h.Execute();
  EXPECT_EQ(gRaised.nCode, 1005);
  EXPECT_NE(gRaised.details.find(u"Fonction (9,"), std::u16string::npos);
  h.context.PopN(h.context.nStackDepth());
}

}  // namespace
