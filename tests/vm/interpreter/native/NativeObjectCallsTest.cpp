// The current object called as a function by assembled byte code: the
// call operator of its class gets the native object and the converted
// arguments; the count, the arguments and (unless kept) the result slot are
// popped, and failures are raised.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace testclasses;

int gnCalls = 0;
void* gpObjectSeen = nullptr;

// The call operator: the sum of its two integers into the result slot; a
// first argument of -1 fails (error 1021), -2 asks once for the call again.
void Sum(void* pObject, void** ppArguments, SNativeCallFrame* pFrame, CXError* pError) {
  ++gnCalls;
  gpObjectSeen = pObject;
  const int32_t a = *static_cast<int32_t*>(ppArguments[0]);
  const int32_t b = *static_cast<int32_t*>(ppArguments[1]);
  if (a == -1) {
    SetVmError(pError, kErrVariableConversion);
    pError->nLevel = kLevelFatal;
    return;
  }
  if (a == -2 && gnCalls == 1) {
    pError->nLevel = kLevelRetryCall;
    return;
  }
  pFrame->pResult->SetInt32(a + b);
}

const uint32_t kSignature[] = {0, 8, 8};

class CCallableClass final : public testclasses::CMemberlessClass, public INativeClassCalls {
 public:
  CCallableClass() noexcept {
    callOperator.handler = reinterpret_cast<uintptr_t>(&Sum);
    callOperator.signature = reinterpret_cast<uintptr_t>(kSignature);
    callOperator.flags = 2;
  }

  void* pNativeObject(CInstance*) noexcept override { return &nativeObject; }
  const SOverloadEntry* pCallOperator() noexcept override { return bCallable ? &callOperator : nullptr; }

  SOverloadEntry callOperator{};
  bool bCallable = true;
  int nativeObject = 0;
};

class NativeObjectCalls : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gnCalls = 0;
    gpObjectSeen = nullptr;
    m_pClass = NewClass(u"Callable");
    m_pClass->m_pComponentClass = &m_callable;
    m_pClass->m_nOwnerComponent = 14;
    m_pClass->m_nTypeIndex = 3;
    Finish(m_pClass);
    m_pInstance = CInstance::pNew(m_pClass);
  }
  void TearDown() override {
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "every count taken was given back";
    CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    Free({m_pClass});
    CRaisedErrorsTest::TearDown();
  }
  // "OP_PUSH_INT32 99", the result slot, the arguments and their count, the
  // call: the top after it is the kept result or 99.
  bool bCall(CInterpreterHarness& h, const std::string& arguments, int nCount, uint32_t nClassId,
             uint32_t nFlags, bool bWithObject = true) {
    h.AddObjectLocal(111, m_pInstance);
    std::string code = bWithObject ? "OP_LOCAL_TO_CURRENT_OBJECT 0\n" : "";
    code += "OP_PUSH_INT32 99\nOP_PUSH_EMPTY\n" + arguments + "OP_PUSH_INT32 " + std::to_string(nCount) +
            "\nOP_NATIVE_CLASS b:13 d:" + std::to_string(nClassId) + " d:0 d:" + std::to_string(nFlags) +
            " b:0\nOP_RETURN_VALUE";
    h.Load(code, 600);
    const bool bDone = h.bRun();
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    return bDone;
  }

  CCallableClass m_callable;
  CClassDescription* m_pClass = nullptr;
  CInstance* m_pInstance = nullptr;
};

constexpr const char* kThreeAndFour = "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\n";
constexpr uint32_t kIdentity = 14u << 24 | 3u;

TEST_F(NativeObjectCalls, TheCallOperatorGetsTheObjectAndTheArguments) {
  struct Case {
    uint32_t nClassId;
    uint32_t nFlags;
    int32_t nTop;
  } cases[] = {{0, 2, 7}, {kIdentity, 2, 7}, {0, 0, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nClassId << " " << c.nFlags);
    gnCalls = 0;
    CInterpreterHarness h;
    ASSERT_TRUE(bCall(h, kThreeAndFour, 2, c.nClassId, c.nFlags)) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nTop);
    EXPECT_EQ(gnCalls, 1);
    EXPECT_EQ(gpObjectSeen, &m_callable.nativeObject);
  }
}

TEST_F(NativeObjectCalls, ARetryCallsAgain) {
  CInterpreterHarness h;
  ASSERT_TRUE(bCall(h, "OP_PUSH_INT32 -2\nOP_PUSH_INT32 4\n", 2, 0, 2)) << gRaised.nCode;
  EXPECT_EQ(gnCalls, 2);
  EXPECT_EQ(h.result.Get<int32_t>(), 2);
}

// Failures before and in the call, each raised with its error; the native
// function runs only when the call can be made.
TEST_F(NativeObjectCalls, FailuresAreRaised) {
  struct Case {
    const char* pszName;
    std::string arguments;
    int nCount;
    uint32_t nClassId;
    bool bWithObject;
    bool bCallable;
    int32_t nError;
    int nCalls;
  } cases[] = {
      {"native failure", "OP_PUSH_INT32 -1\nOP_PUSH_INT32 4\n", 2, 0, true, true, 1021, 1},
      {"one argument short", "OP_PUSH_INT32 3\n", 1, 0, true, true, 1037, 0},
      {"one argument too many", "OP_PUSH_INT32 3\nOP_PUSH_INT32 4\nOP_PUSH_INT32 5\n", 3, 0, true, true, 1037, 0},
      {"another class", kThreeAndFour, 2, kIdentity + 1, true, true, 1056, 0},
      {"no call operator", kThreeAndFour, 2, 0, true, false, 1056, 0},
      {"no current object", kThreeAndFour, 2, 0, false, true, 2401, 0},
      {"a count beyond the stack", kThreeAndFour, 40, 0, true, true, 1001, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    gnCalls = 0;
    m_callable.bCallable = c.bCallable;
    CInterpreterHarness h;
    EXPECT_FALSE(bCall(h, c.arguments, c.nCount, c.nClassId, 2, c.bWithObject));
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(gnCalls, c.nCalls);
  }
}

}  // namespace
