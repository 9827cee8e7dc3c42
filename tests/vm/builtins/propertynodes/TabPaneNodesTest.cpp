#include "vm/builtins/propertynodes/TabPaneNodes.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

constexpr int32_t kCurrentPane = 36;

class TabPaneNodesTest : public ::testing::Test {
 protected:
  TabPaneNodesTest() {
    for (auto& d : descriptors) d.declaredType = kTypeInt32;
    for (int32_t i = 0; i < 256; ++i) descriptors[i].componentId = int16_t(i);
    InstallPropertyTable(kFamilyGate, &table);
  }
  ~TabPaneNodesTest() override { InstallPropertyTable(kFamilyGate, nullptr); }

  // The node of the pane over the tab control's node.
  IVariable* Pane(int32_t nPane) {
    tab.AddRef();
    return pNewTabPaneNode(pNewControlNode(&tab, 0), nPane);
  }
  static bool bRead(IVariable* pNode, bool* pShown, CXError* pError) {
    CStackEntry out;
    out.SetEmpty();
    if (!pNode->bGetPropriete(&out, nullptr, pError, 0)) return false;
    CTypedValue value;
    EXPECT_TRUE(out.bToTypedValue(&value, 0, nullptr, nullptr));
    EXPECT_EQ(value.nLowType(), kTypeBoolean);
    int32_t n = -1;
    EXPECT_EQ(value.nGetInt32(&n), 0);
    *pShown = n != 0;
    out.Clear(nullptr);
    return true;
  }

  SNodePropertyDescriptor descriptors[256];
  SPropertyTable table{255, descriptors};
  BoundFakeGate gate;
  FakeTarget tab{u"TAB_Main", kTargetFamilyControl, 1};
};

TEST_F(TabPaneNodesTest, ReadTellsWhetherThePaneIsCurrent) {
  tab.SetInt(kCurrentPane, 2);
  for (const auto& [nPane, bExpected] : {std::pair{3, false}, std::pair{2, true}}) {
    IVariable* pNode = Pane(nPane);
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->nGetKind(), kNodeKindTabPane);
    CXError error;
    bool bShown = !bExpected;
    ASSERT_TRUE(bRead(pNode, &bShown, &error));
    EXPECT_EQ(bShown, bExpected) << nPane;
    EXPECT_FALSE(error.bIsError());
    pNode->Release();
  }
  EXPECT_EQ(tab.refs, 1);
}

TEST_F(TabPaneNodesTest, AssignSelectsThePaneWhateverTheValue) {
  tab.SetInt(kCurrentPane, 2);
  IVariable* pNode = Pane(3);
  CStackEntry no;
  no.SetInt32(0);
  CXError error;
  ASSERT_TRUE(pNode->bSetPropriete(no, nullptr, &error, 0));
  EXPECT_EQ(tab.Int(kCurrentPane), 3);
  bool bShown = false;
  ASSERT_TRUE(bRead(pNode, &bShown, &error));
  EXPECT_TRUE(bShown);
  pNode->Release();
  EXPECT_EQ(tab.refs, 1);
}

TEST_F(TabPaneNodesTest, ACloneHoldsTheControlAndThePane) {
  IVariable* pNode = Pane(4);
  IVariable* pCopy = pNode->pDuplicate();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(static_cast<CTabPaneNode*>(pCopy)->nPane(), 4);
  pNode->Release();
  CStackEntry any;
  any.SetInt32(1);
  ASSERT_TRUE(pCopy->bSetPropriete(any, nullptr, nullptr, 0));
  EXPECT_EQ(tab.Int(kCurrentPane), 4);
  pCopy->Release();
  EXPECT_EQ(tab.refs, 1);
}

TEST_F(TabPaneNodesTest, StepsAndSubElementsAreRefused) {
  IVariable* pNode = Pane(1);
  struct {
    const char* name;
    bool (*run)(IVariable*, CXError*);
    const char16_t* detail;
  } const cases[] = {
      {"increment", [](IVariable* p, CXError* e) { return p->bIncrement(nullptr, e); },
       u"Incrementation d'une propriete d'un _OngletX"},
      {"decrement", [](IVariable* p, CXError* e) { return p->bDecrement(nullptr, e); },
       u"Decrementation d'une propriete d'un _OngletX"},
      {"sub-element",
       [](IVariable* p, CXError* e) {
         CStackEntry member;
         member.SetInt32(1);
         return p->pGetSubElement(member, nullptr, e) != nullptr;
       },
       u"Acces a un sous-element d'un _OngletX"},
  };
  for (const auto& c : cases) {
    CXError error;
    EXPECT_FALSE(c.run(pNode, &error)) << c.name;
    EXPECT_EQ(error.nCode, 1075) << c.name;
    EXPECT_NE(std::u16string(error.pszDebug).find(c.detail), std::u16string::npos) << c.name;
  }
  pNode->Release();
  EXPECT_EQ(tab.refs, 1);
}

TEST_F(TabPaneNodesTest, NoControlGivesNoNode) { EXPECT_EQ(pNewTabPaneNode(nullptr, 3), nullptr); }

}  // namespace
