// The late-bound member and method instructions on a managed current
// object: the member read, or used by the access-mode byte, and the method
// called, through the managed bridge in every table's form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/native/managed/RecordingBridge.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/native/members/MemberAccess.h"
#include "vm/variables/model/CallTarget.h"

namespace {

class ManagedMemberInstructionsTest : public CRaisedErrorsTest {
 protected:
  // Runs the one instruction with a managed current object; true when the
  // pointer ends on the return that follows.
  bool bRunOne(const std::string& text, uint32_t nVersion) {
    h = bridge.hNew();
    pHarness->Load(text + "\nOP_RETURN", nVersion);
    CExecContext& context = pHarness->context;
    context.m_CurrentObject = {kHolderManagedObject, reinterpret_cast<void*>(uintptr_t(h)), nullptr, nullptr};
    pHarness->code->m_pContext = &context;
    context.m_pCodeInstance = pHarness->code.get();
    context.m_pOpcodeTable = pOpcodeTableForVersion(nVersion);
    pHarness->code->SetPosition(1);
    context.m_pOpcodeTable[pHarness->block.pCode[0]].pfnHandler(&context);
    const bool bRead = pHarness->code->nPosition() == pHarness->block.nSize - 1;
    context.m_pCodeInstance = nullptr;
    return bRead;
  }

  // A fresh context for each row: a raised error ends its run.
  void Fresh() {
    pHarness.reset();
    pHarness = std::make_unique<CInterpreterHarness>();
  }

  std::unique_ptr<CInterpreterHarness> pHarness = std::make_unique<CInterpreterHarness>();
  CRecordingBridge bridge;
  ManagedHandle h = 0;
};

TEST_F(ManagedMemberInstructionsTest, MemberReachedThroughTheBridge) {
  struct SCase {
    std::string text;
    uint32_t nVersion;
    const char* pszOperation;  // null: no bridge call
    uint32_t nDepthBefore;
    uint32_t nDepthAfter;
    int32_t nError;
  };
  const SCase cases[] = {
      // Pushing the member's value: 228, 17, 82.
      {"OP_PUSH_MEMBER_BY_NAME t:\"Size\"", 102, "get member", 0, 1, 0},
      {"OP_PUSH_MEMBER_BY_NAME_64 t:\"Size\" d:0", 300, "get member", 0, 1, 0},
      {"OP_PUSH_MEMBER_BY_NAME_2 t:\"Other\" d:0 t:\"Size\" d:0", 600, "get member", 0, 1, 0},
      // The access-mode byte: 64, 14, 99 with '$' (36) and '%' (37).
      {"64 t:\"Size\" b:36", 102, "get member", 0, 1, 0},
      {"14 t:\"Size\" d:0 b:37", 300, "set member", 1, 0, 0},
      {"99 t:\"Other\" d:0 t:\"Size\" d:0 b:36", 600, "get member", 0, 1, 0},
      {"99 t:\"Other\" d:0 t:\"Size\" d:0 b:37", 600, "set member", 1, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    bridge.calls.clear();
    gRaised = SRaised{};
    for (uint32_t i = 0; i < c.nDepthBefore; ++i) ASSERT_TRUE(pHarness->context.bPushInt32(4, nullptr));
    EXPECT_TRUE(bRunOne(c.text, c.nVersion));
    EXPECT_EQ(gRaised.nCode, c.nError);
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].operation, c.pszOperation);
    EXPECT_EQ(bridge.calls[0].h, h);
    EXPECT_EQ(bridge.calls[0].name, u"Size");
    ASSERT_EQ(pHarness->context.nStackDepth(), c.nDepthAfter);
    if (c.nDepthAfter) {
      EXPECT_EQ(Top(&pHarness->context).Get<int32_t>(), int32_t(h) * 100);
    }
    EXPECT_EQ(pHarness->context.m_CurrentObject.nKind, 0u);
    pHarness->context.PopN(pHarness->context.nStackDepth());
  }
}

TEST_F(ManagedMemberInstructionsTest, OtherAccessModesAndFailuresAreRaised) {
  struct SCase {
    std::string text;
    bool bMemberSucceeds;
    int32_t nError;
    size_t nCalls;
  };
  const SCase cases[] = {
      {"64 t:\"Size\" b:38", true, int32_t(kErrManagedMemberUse), 0},  // '&'
      {"14 t:\"Size\" d:0 b:58", true, int32_t(kErrManagedMemberUse), 0},  // ':'
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    bridge.calls.clear();
    gRaised = SRaised{};
    bridge.bMemberSucceeds = c.bMemberSucceeds;
    // The byte is not consumed: the pointer stays on it.
    EXPECT_FALSE(bRunOne(c.text, c.text[0] == '6' ? 102 : 300));
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(bridge.calls.size(), c.nCalls);
    EXPECT_EQ(pHarness->context.nStackDepth(), 0u);
  }
  Fresh();
  bridge.bMemberSucceeds = false;
  gRaised = SRaised{};
  EXPECT_TRUE(bRunOne("OP_PUSH_MEMBER_BY_NAME_64 t:\"Size\" d:0", 300));
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_EQ(pHarness->context.nStackDepth(), 0u) << "a failed read pushes nothing";
}

TEST_F(ManagedMemberInstructionsTest, LateBoundCallRunsOnTheManagedObject) {
  bridge.answers[u"Add"] = [](ManagedHandle, SManagedMethod& method, CStackEntry* pResult, CStackEntry* pArgs) {
    if (pResult) pResult->SetInt32(pArgs[0].Get<int32_t>() + pArgs[method.nArguments - 1].Get<int32_t>());
    return true;
  };
  struct SCase {
    std::string text;
    uint32_t nVersion;
    bool bWithResult;
  };
  const SCase cases[] = {
      {"OP_CALL_METHOD_BY_NAME t:\"Add\" d:0 d:2", 102, true},
      {"OP_CALL_METHOD_BY_NAME t:\"Add\" d:0 d:0", 300, false},
      {"OP_CALL_METHOD_BY_NAME_64 t:\"Add\" d:0 d:0 d:2", 300, true},
      {"OP_CALL_METHOD_BY_NAME_41 t:\"Add\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:2", 600, true},
      {"OP_CALL_METHOD_BY_NAME_41 t:\"Add\" d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0 d:0", 600, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    bridge.calls.clear();
    gRaised = SRaised{};
    CExecContext& context = pHarness->context;
    if (c.bWithResult) (context.m_pStackTop++)->SetEmpty();
    for (int32_t n : {20, 22, 2}) ASSERT_TRUE(context.bPushInt32(n, nullptr));  // two arguments, their count
    EXPECT_TRUE(bRunOne(c.text, c.nVersion));
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(bridge.calls.size(), 1u);
    EXPECT_EQ(bridge.calls[0].operation, "call");
    EXPECT_EQ(bridge.calls[0].h, h);
    EXPECT_EQ(bridge.calls[0].name, u"Add");
    EXPECT_EQ(bridge.resultsWanted.back(), c.bWithResult);
    ASSERT_EQ(context.nStackDepth(), c.bWithResult ? 1u : 0u) << "the count and the arguments are popped";
    if (c.bWithResult) {
      EXPECT_EQ(Top(&context).Get<int32_t>(), 42);
    }
    EXPECT_EQ(context.m_CurrentObject.nKind, 0u);
    context.PopN(context.nStackDepth());
  }
}

TEST_F(ManagedMemberInstructionsTest, LateBoundCallFailuresAreRaised) {
  // The bridge has no such method: the call fails, the slots still go.
  ASSERT_TRUE(pHarness->context.bPushInt32(0, nullptr));
  EXPECT_TRUE(bRunOne("OP_CALL_METHOD_BY_NAME_64 t:\"Missing\" d:0 d:0 d:0", 300));
  EXPECT_EQ(gRaised.nCount, 1);
  EXPECT_EQ(pHarness->context.nStackDepth(), 0u);

  // No object: 2403, nothing called.
  Fresh();
  bridge.calls.clear();
  gRaised = SRaised{};
  CExecContext& context = pHarness->context;
  ASSERT_TRUE(context.bPushInt32(0, nullptr));
  pHarness->Load("OP_CALL_METHOD_BY_NAME_64 t:\"Add\" d:0 d:0 d:0\nOP_RETURN", 300);
  pHarness->code->m_pContext = &context;
  context.m_pCodeInstance = pHarness->code.get();
  pHarness->code->SetPosition(1);
  pVersion7OpcodeTable()[18].pfnHandler(&context);
  context.m_pCodeInstance = nullptr;
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNoCallTarget));
  EXPECT_TRUE(bridge.calls.empty());
  context.PopN(context.nStackDepth());
}

TEST(LateBoundCallTablesTest, BoundInTheirTables) {
  EXPECT_EQ(pBaseOpcodeTable()[229].pfnHandler, &OpCallMethodByName);
  EXPECT_EQ(pVersion7OpcodeTable()[229].pfnHandler, &OpCallMethodByName);
  EXPECT_EQ(pVersion7OpcodeTable()[18].pfnHandler, &OpCallMethodByName64);
  EXPECT_EQ(pVersion8OpcodeTable()[18].pfnHandler, &OpCallMethodByName64);
  EXPECT_EQ(pVersion7OpcodeTable()[105].pfnHandler, &OpCallMethodByName41);
  EXPECT_EQ(pVersion8OpcodeTable()[105].pfnHandler, &OpCallMethodByName41);
  EXPECT_NE(pVersion8OpcodeTable()[229].pfnHandler, &OpCallMethodByName);
  EXPECT_NE(pBaseOpcodeTable()[18].pfnHandler, &OpCallMethodByName64);  // the base table's call by numbers
}

}  // namespace
