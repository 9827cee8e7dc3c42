// The global variables of a window found by name, up the parent contexts.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/Variable.h"

using sourcetest::CTestProject;

namespace {

void AddGlobal(CExecContext& context, const char16_t* pszName) {
  SCodeVariable declaration;
  declaration.pszName = pszName;
  declaration.nTypeCode = 8;
  declaration.nStorageSize = 4;
  declaration.type = CValueType(8, 0);
  CXError error;
  ASSERT_TRUE(context.m_pDefaultInstance->frame.bReserve(1));
  ASSERT_TRUE(context.m_pDefaultInstance->frame.bBind(declaration, nullptr, &context, &error));
  context.m_pDefaultInstance->nState = 2;
}

TEST(WindowGlobalsTest, NameIsFoundHereThenInTheParentsWithOneReference) {
  CTestProject project;
  CExecContext parent(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  CExecContext child(&parent, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  AddGlobal(parent, u"Total");
  AddGlobal(parent, u"Count");
  AddGlobal(child, u"Count");
  struct SCase {
    const char16_t* pszName;
    CExecContext* pOwner;  // null: not found
  } const cases[] = {{u"Count", &child}, {u"Total", &parent}, {u"Missing", nullptr}};
  for (const SCase& c : cases) {
    CVariable* pVariable = child.pWindowGlobal(c.pszName, 0);
    if (!c.pOwner) {
      EXPECT_EQ(pVariable, nullptr);
      continue;
    }
    ASSERT_NE(pVariable, nullptr);
    EXPECT_EQ(pVariable, c.pOwner->m_pDefaultInstance->frame.pFind(c.pszName));
    const int32_t nRefs = pVariable->nRefCount();
    pVariable->Release();
    EXPECT_EQ(pVariable->nRefCount(), nRefs - 1);
  }
}

}  // namespace
