// Which holder receives the variables a code declares, and the globals
// holder the context lends its code instances.
#include <gtest/gtest.h>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeEntry.h"

namespace {

// A code instance of a procedure with these flags, run by the harness.
struct SInstanceOfCode {
  SInstanceOfCode(CInterpreterHarness& h, uint8_t nFlags, std::vector<fixture::CodeVariable> globals = {})
      : host(h.context) {
    fixture::CodeModuleSpec spec;
    spec.codeId = 0x00010001;
    spec.flags = nFlags;
    spec.globals = std::move(globals);
    module = LoadEntryModule(spec, entry, &h.context.m_clError);
    if (module) instance.reset(CCodeInstance::pNew(module.get(), &host));
  }
  CContextCodeHost host;
  CCodeEntry entry{nullptr};
  ModulePtr module;
  InstancePtr instance;
};

TEST(VariableHolderTest, InitVarFillsTheHolderTheProcedureNames) {
  struct SCase {
    const char* pszWhat;
    uint8_t nFlags;
    uint16_t nIndex;
    uint32_t nHolderCount;  // variables of the default instance afterwards
  } const cases[] = {
      {"the code itself", 0, 0, 0},
      {"the default instance", 2, 0, 1},
      {"the default instance, past unfilled places", 2, 2, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    const std::string index = std::to_string(c.nIndex);
    h.Load("OP_PUSH_INT32 7\nOP_INIT_VAR " + index + "\nOP_PUSH_INT32 9\nOP_INIT_VAR " + index +
               "\nOP_PUSH_LOCAL " + index + "\nOP_RETURN_VALUE",
           600);
    SInstanceOfCode code(h, c.nFlags);
    ASSERT_TRUE(code.instance);
    h.code->m_pInstance = code.instance.get();
    ASSERT_TRUE(h.bRun()) << h.context.m_clError.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 9) << "created once, then assigned";
    CVariableFrame& holder = h.context.m_clDefaultInstance.frame;
    ASSERT_EQ(holder.nCount(), c.nHolderCount);
    if (c.nHolderCount) {
      EXPECT_EQ(h.code->pLocal(c.nIndex), holder.pAt(c.nIndex)) << "the code sees the holder's variable";
      EXPECT_EQ(IntValue(holder.pAt(c.nIndex)), 9);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST(VariableHolderTest, CodeInstanceGlobalsAreTheDefaultInstanceVariables) {
  CInterpreterHarness h;
  h.Load("OP_REF_DEFAULT_VAR 0\nOP_DEREF\nOP_RETURN_VALUE", 600);
  SInstanceOfCode code(h, 0, {Var(u"gValue")});
  ASSERT_TRUE(code.instance);
  EXPECT_EQ(code.host.pProjectGlobals(), h.context.m_pDefaultInstance);
  ASSERT_TRUE(code.instance->bBindArguments(0, 0, false, nullptr)) << h.context.m_clError.nCode;
  EXPECT_EQ(h.context.m_clDefaultInstance.nState, 2u);
  CVariable* pGlobal = h.context.m_clDefaultInstance.frame.pFind(u"gValue");
  ASSERT_NE(pGlobal, nullptr);
  CStackEntry value;
  value.SetInt32(31);
  ASSERT_TRUE(pGlobal->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
  ASSERT_TRUE(h.bRun()) << h.context.m_clError.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 31);
}

}  // namespace
