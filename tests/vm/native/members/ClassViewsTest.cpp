// The class view of the current object: moved to the first base class or
// to a class of the tree by name, 2419 when the tree has none, and the
// instructions that ask for it installed in the opcode tables.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/errors/TestMessages.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/classes/ClassTestSupport.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/native/members/ClassViews.h"
#include "vm/types/classes/Instance.h"

namespace {

// Derived : Left, Right; Left : Common.
class ClassViewsTest : public testing::Test {
 protected:
  void SetUp() override {
    common->SetName(u"Common");
    left->SetName(u"Left");
    left->AddBase(common.p, 2, 0);
    right->SetName(u"Right");
    derived->SetName(u"Derived");
    derived->AddBase(left.p, 2, 0);
    derived->AddBase(right.p, 2, 8);
    for (auto* d : {common.p, left.p, right.p, derived.p}) ASSERT_TRUE(d->MemberTable().Build(d, 0, 0, nullptr));
  }
  CMemberTable* pView() const { return static_cast<CMemberTable*>(context.m_CurrentObject.pClassView); }

  CTestReaderContext classes;
  DescriptionHolder common{&classes}, left{&classes}, right{&classes}, derived{&classes};
  CExecContext context;
};

TEST_F(ClassViewsTest, ViewMovesThroughTheClassTree) {
  CMemberTable& root = derived->MemberTable();
  struct SCase {
    CMemberTable* pFrom;
    const char16_t* pszName;
    bool bDone;
    CMemberTable* pAfter;
  };
  const SCase cases[] = {
      {&root, u"Right", true, root.pChild(1)},
      {&root, u"common", true, root.pChild(0)->pChild(0)},  // case ignored, depth first
      {&root, nullptr, true, root.pChild(0)},                // the first base
      {root.pChild(1), nullptr, true, root.pChild(1)},       // no base: kept
      {root.pChild(1), u"Left", false, root.pChild(1)},      // not in Right's tree
      {&root, u"Other", false, &root},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName ? "named" : "first base");
    context.m_clError.Reset();
    context.m_CurrentObject.pClassView = c.pFrom;
    EXPECT_EQ(EnterSubElement(&context, c.pszName, 0), c.bDone);
    EXPECT_EQ(pView(), c.pAfter);
    EXPECT_EQ(context.m_clError.nCode, c.bDone ? 0 : int32_t(kErrClassNotInTree));
  }
  context.m_CurrentObject = {};
}

TEST_F(ClassViewsTest, MissingClassNamesTheObjectsClassNotTheView) {
  testmessages::ScopedVmModule module;
  testmessages::Set(32419, "%1 / %2");
  CInstance* pInstance = CInstance::pNew(derived.p);
  ASSERT_NE(pInstance, nullptr);
  context.m_CurrentObject = {kHolderClassInstance, pInstance, nullptr, derived->MemberTable().pChild(1)};
  EXPECT_FALSE(EnterSubElement(&context, u"Left", 0));
  ASSERT_NE(context.m_clError.pszMessage, nullptr);
  EXPECT_EQ(std::u16string(context.m_clError.pszMessage), u"Derived / Left");
  context.m_clError.Reset();
  context.m_CurrentObject = {};
  CInstance::Release(pInstance, 0, nullptr, &context);
}

TEST_F(ClassViewsTest, OwnObjectFirstWithoutOneLeavesNoView) {
  context.m_CurrentObject.pClassView = &derived->MemberTable();
  // No running procedure: the current object is emptied, no class is found.
  EXPECT_FALSE(EnterSubElement(&context, u"Left", kViewFromOwnObject));
  EXPECT_EQ(pView(), nullptr);
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrClassNotInTree));
  EXPECT_TRUE(EnterSubElement(&context, nullptr, kViewFromOwnObject));
  EXPECT_EQ(pView(), nullptr);
}

TEST_F(ClassViewsTest, InstructionsMoveTheViewOrRaise) {
  CMemberTable& root = derived->MemberTable();
  struct SCase {
    const char* pszCode;
    uint32_t nVersion;
    bool bDone;
    CMemberTable* pAfter;
  };
  const SCase cases[] = {
      {"OP_SELECT_CLASS_VIEW b:0 t:\"Right\"", 102, true, root.pChild(1)},
      {"OP_SELECT_CLASS_VIEW b:0 t:\"Right\"", 300, true, root.pChild(1)},
      {"OP_SELECT_CLASS_VIEW_64 b:0 t:\"Left\" d:0", 600, true, root.pChild(0)},
      {"OP_SELECT_CLASS_VIEW_64 b:0 t:\"Other\" d:0", 600, false, &root},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    // The instruction run alone (a run of its own starts without a current
    // object): its operands are read and the view is moved.
    CInterpreterHarness h;
    h.Load(std::string(c.pszCode) + "\nOP_RETURN", c.nVersion);
    const OpcodeHandler* pTable = pOpcodeTableForVersion(c.nVersion);
    h.code->SetPosition(1);
    h.code->m_pContext = &h.context;
    h.context.m_pCodeInstance = h.code.get();
    h.context.m_pOpcodeTable = pTable;
    h.context.m_CurrentObject.pClassView = &root;
    const SInterpreterHooks saved = InterpreterHooks();
    InterpreterHooks().NotifyFatalError = RecordRaised;
    gRaised = SRaised{};
    pTable[h.block.pCode[0]].pfnHandler(&h.context);
    InterpreterHooks() = saved;
    EXPECT_EQ(h.code->nPosition(), h.block.nSize - 1) << "the pointer stands on the return";
    EXPECT_EQ(h.context.m_CurrentObject.pClassView, c.pAfter);
    EXPECT_EQ(gRaised.nCode, c.bDone ? 0 : int32_t(kErrClassNotInTree));
    h.context.m_CurrentObject = {};
    h.context.m_pCodeInstance = nullptr;
  }
}

TEST(ClassViewInstructionsTest, InstalledInTheirTables) {
  EXPECT_EQ(pBaseOpcodeTable()[243].pfnHandler, &OpSelectClassView);
  EXPECT_EQ(pVersion7OpcodeTable()[243].pfnHandler, &OpSelectClassView);
  EXPECT_EQ(pVersion7OpcodeTable()[69].pfnHandler, &OpSelectClassView64);
  EXPECT_EQ(pVersion8OpcodeTable()[69].pfnHandler, &OpSelectClassView64);
  EXPECT_NE(pBaseOpcodeTable()[69].pfnHandler, &OpSelectClassView64);  // the base table's call by name
  EXPECT_EQ(pBaseOpcodeTable()[108].pfnHandler, &OpSelectClassViewDynamic);
  EXPECT_EQ(pVersion7OpcodeTable()[108].pfnHandler, &OpSelectClassViewDynamic);
  EXPECT_NE(pVersion8OpcodeTable()[108].pfnHandler, &OpSelectClassViewDynamic);  // the instance test's second form
  EXPECT_EQ(pBaseOpcodeTable()[61].pfnHandler, &OpParentToCurrent);
  EXPECT_NE(pVersion7OpcodeTable()[61].pfnHandler, &OpParentToCurrent);  // the variable of another scope
}

}  // namespace
