// Global accesses of assembled code reach the project's globals through the
// store every context starts with: read, assigned, stepped and referenced,
// with errors for globals not created yet and for names the store lacks.
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

class ProjectGlobalStoreTest : public CRaisedErrorsTest {
 protected:
  // Binds the 32-bit integer globals 10 and 20 into the context's project
  // globals, which are then all created (state 2) unless told otherwise.
  void AddGlobals(CInterpreterHarness& h, uint32_t nState = 2) {
    for (const int32_t nValue : {10, 20}) {
      SCodeVariable declaration;
      declaration.pszName = nValue == 10 ? u"gFirst" : u"gSecond";
      declaration.type = CValueType(kTypeInt32, 0);
      declaration.nStorageSize = 4;
      CGlobalsOwner& globals = h.context.m_clDefaultInstance;
      ASSERT_TRUE(globals.frame.bBind(declaration, nullptr, &h.context, &h.context.m_clError));
      CStackEntry value{};
      value.SetInt32(nValue);
      CVariable* pGlobal = globals.frame.pAt(globals.frame.nCount() - 1);
      ASSERT_TRUE(pGlobal->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
    }
    h.context.m_clDefaultInstance.nState = nState;
  }
  static int32_t nGlobal(CInterpreterHarness& h, uint32_t i) {
    CStackEntry value{};
    value.SetEmpty();
    EXPECT_TRUE(h.context.m_clDefaultInstance.frame.pAt(i)->bGetPropriete(&value, nullptr, nullptr, 0));
    return value.Get<int32_t>();
  }
};

TEST_F(ProjectGlobalStoreTest, GlobalsAreReadWrittenAndSteppedFromTheCode) {
  for (const uint32_t nVersion : {100u, 300u, 600u}) {
    SCOPED_TRACE(nVersion);
    gRaised = SRaised{};
    CInterpreterHarness h;
    AddGlobals(h);
    // second = first + 5, stepped up twice and down once; a reference made
    // and dropped; then second is read.
    h.Load(
        "OP_GLOBAL_ACCESS 0 0 0\nOP_DEREF\nOP_PUSH_INT32 5\nOP_ADD_INT\nOP_GLOBAL_ACCESS 0 1 0\nOP_ASSIGN_REF\n"
        "OP_GLOBAL_ACCESS 0 1 0\nOP_INC_REF\nOP_GLOBAL_ACCESS 0 1 0\nOP_INC_REF\nOP_GLOBAL_ACCESS 0 1 0\nOP_DEC_REF\n"
        "OP_GLOBAL_ACCESS 0 0 0\nOP_POP\nOP_GLOBAL_ACCESS 0 1 0\nOP_DEREF\nOP_RETURN_VALUE\n",
        nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 16);
    EXPECT_EQ(nGlobal(h, 0), 10);
    EXPECT_EQ(nGlobal(h, 1), 16);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(ProjectGlobalStoreTest, AGlobalTheStoreCannotGiveIsRaised) {
  struct SCase {
    const char* pszAccess;
    uint32_t nState;
    uint32_t nError;
  } const cases[] = {
      {"OP_GLOBAL_ACCESS 0 1 0", 1, kErrVariablesNotReady},  // not all created yet
      {"OP_GLOBAL_ACCESS 0 2 0", 2, kErrNoVariableOfName},   // one past the last
      {"OP_GLOBAL_ACCESS 1 0 0", 2, kErrNoVariableOfName},   // another owner
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszAccess);
    gRaised = SRaised{};
    CInterpreterHarness h;
    AddGlobals(h, c.nState);
    h.Load(std::string(c.pszAccess) + "\nOP_DEREF\nOP_RETURN_VALUE\n", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace
