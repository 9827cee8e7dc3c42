// The running procedure's own object made the current object by the
// instructions that also move its class view: to the class named by the
// text on top of the stack, or to its first base class.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/native/members/ClassViews.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberTable.h"

namespace {

// Derived : Left, Right; Left : Common.
class OwnObjectViewsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    testclasses::Finish(common);
    left = testclasses::NewClass(u"Left", {common});
    testclasses::Finish(left);
    testclasses::Finish(right);
    derived = testclasses::NewClass(u"Derived", {left, right});
    testclasses::Finish(derived);
    pInstance = CInstance::pNew(derived);
  }
  void TearDown() override {
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "every reference was given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    testclasses::Free({derived, left, right, common});
    CRaisedErrorsTest::TearDown();
  }

  CClassDescription* common = testclasses::NewClass(u"Common");
  CClassDescription* right = testclasses::NewClass(u"Right");
  CClassDescription* left = nullptr;
  CClassDescription* derived = nullptr;
  CInstance* pInstance = nullptr;
};

TEST_F(OwnObjectViewsTest, TheOwnObjectsViewMovesToTheClassOnTheStackOrToItsFirstBase) {
  CMemberTable& root = derived->MemberTable();
  struct SCase {
    const char* pszWhat;
    OpcodeFn pfn;
    const char16_t* pszTop;  // pushed before the instruction; null: nothing
    CMemberTable* pAfter;    // null: the view the own object brings
  };
  const SCase cases[] = {
      {"class named on the stack", &OpSelectClassViewDynamic, u"Right", root.pChild(1)},
      {"name in another case, depth first", &OpSelectClassViewDynamic, u"COMMON", root.pChild(0)->pChild(0)},
      {"name not in the tree: no error", &OpSelectClassViewDynamic, u"Other", nullptr},
      {"empty name", &OpSelectClassViewDynamic, u"", nullptr},
      {"the first base class", &OpParentToCurrent, nullptr, root.pChild(0)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    CInterpreterHarness h;
    h.Load("OP_RETURN", 100);
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    h.context.m_pSelfCode = h.code.get();
    h.context.m_SelfValue = {kHolderInstanceReference, pInstance, nullptr, nullptr};
    OpSelfToCurrent(&h.context);
    CMemberTable* pOwnView = static_cast<CMemberTable*>(h.context.m_CurrentObject.pClassView);
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    if (c.pszTop) ASSERT_TRUE(h.context.bPushString(c.pszTop, &h.context.m_clError));
    gRaised = SRaised{};
    c.pfn(&h.context);
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(h.context.nStackDepth(), 0u) << "the name is popped";
    EXPECT_EQ(h.context.m_CurrentObject.pObject, pInstance);
    EXPECT_EQ(h.context.m_CurrentObject.pClassView, c.pAfter ? c.pAfter : pOwnView);
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the current object's reference was given back";
    h.context.m_SelfValue = {};
    h.context.m_pSelfCode = nullptr;
    h.context.m_pCodeInstance = nullptr;
  }
}

}  // namespace
