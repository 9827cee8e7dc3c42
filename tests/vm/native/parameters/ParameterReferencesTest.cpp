// Parameter references: a variable of the running code (or of its caller
// when the context runs none) handed back with a reference of its own, a
// global of the context after the locals, null for anything else.
#include "vm/native/parameters/ParameterReferences.h"

#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/code/codemodules/CodeModule.h"

namespace {

CVariable* pAddGlobal(CExecContext& context, const char16_t* pszName) {
  SCodeVariable declaration;
  declaration.pszName = pszName;
  declaration.nTypeCode = 8;
  declaration.nStorageSize = 4;
  declaration.type = CValueType(8, 0);
  CXError error;
  CVariableFrame& frame = context.m_pDefaultInstance->frame;
  EXPECT_TRUE(frame.bReserve(1));
  EXPECT_TRUE(frame.bBind(declaration, nullptr, &context, &error));
  return frame.pAt(frame.nCount() - 1);
}

class ParameterReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pFirst = h.AddLocal(8);
    pSecond = h.AddLocal(8);
    h.Load("OP_RETURN\n", 600);
    h.context.m_pCodeInstance = h.code.get();
    pGlobal = pAddGlobal(h.context, u"Total");
  }
  void TearDown() override { h.context.m_pCodeInstance = nullptr; }

  // The answer of the lookup, checked to carry one more reference (given
  // back here).
  IVariable* pFound(IVariable* (*pfnLookup)(CExecContext*, IVariable*), CExecContext* pContext, IVariable* pObject) {
    if (pObject) pObject->AddRef();
    const int32_t nBefore = pObject ? pObject->Release() : 0;
    IVariable* pAnswer = pfnLookup(pContext, pObject);
    if (pAnswer) {
      EXPECT_EQ(pAnswer->Release(), nBefore);
    }
    return pAnswer;
  }

  CInterpreterHarness h;
  CVariable* pFirst = nullptr;
  CVariable* pSecond = nullptr;
  CVariable* pGlobal = nullptr;
};

TEST_F(ParameterReferencesTest, VariablesAreFoundAmongLocalsThenGlobals) {
  CVariable* pStranger = pAllocVariable(CValueType(8, 0), nullptr, nullptr, 0);
  struct SCase {
    const char* pszWhat;
    IVariable* pObject;
    IVariable* pVariable;  // the answer of pVariableReference
  } const cases[] = {
      {"first local", pFirst, pFirst},
      {"last local", pSecond, pSecond},
      {"global", pGlobal, pGlobal},
      {"a variable of nobody", pStranger, nullptr},
      {"null", nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_EQ(pFound(pVariableReference, &h.context, c.pObject), c.pVariable);
  }
  pStranger->Release();
}

TEST_F(ParameterReferencesTest, OnlyParametersAreParameterReferences) {
  // The harness's code was called by nobody: it has no parameters, and a
  // global is never one.
  EXPECT_EQ(pFound(pParameterReference, &h.context, pFirst), nullptr);
  EXPECT_EQ(pFound(pParameterReference, &h.context, pGlobal), nullptr);
}

TEST_F(ParameterReferencesTest, AContextRunningNoCodeUsesItsCallersCode) {
  CExecContext child;
  child.m_pCaller = &h.context;
  EXPECT_EQ(pFound(pVariableReference, &child, pSecond), pSecond);
  child.m_pCaller = nullptr;
  EXPECT_EQ(pFound(pVariableReference, &child, pSecond), nullptr);
}

}  // namespace
