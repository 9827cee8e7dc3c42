// The base table's procedure-reference instruction: the address of the
// context's shared reference to a procedure found by name.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;

class ProcedureReferenceInstruction : public CRaisedErrorsTest {};

TEST_F(ProcedureReferenceInstruction, PushesTheSharedReferenceOrZero) {
  CProcedureProject project;
  project.Add(Procedure(u"Target", u"", 5, "OP_RETURN"));
  ASSERT_TRUE(project.bBuild());
  struct Case {
    const char* pszName;
    bool bFound;
  } cases[] = {{"Target", true}, {"Missing", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    gRaised = SRaised{};
    CInterpreterHarness h;
    project.Attach(h.context);
    h.Load(std::string("OP_PUSH_PROCEDURE_REFERENCE t:\"") + c.pszName + "\"\nOP_RETURN_VALUE", 102);
    EXPECT_EQ(h.bRun(), c.bFound) << gRaised.nCode;
    if (!c.bFound) {
      EXPECT_EQ(gRaised.nCode, 1027);
      continue;
    }
    ASSERT_EQ(h.result.nKind(), 8);
    auto* pReference = reinterpret_cast<SProcedureReference*>(uintptr_t(uint32_t(h.result.Get<int32_t>())));
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pReference->pProcedure, project.pEntry(5));
    EXPECT_EQ(pReference->pContext, &h.context);
    EXPECT_FALSE(pReference->bOwnedByCaller) << "the context keeps the reference";
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

}  // namespace
