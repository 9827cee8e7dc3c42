#include "vm/native/managed/ManagedDelegates.h"

#include "common/Export.h"
#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/native/managed/ManagedFixture.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/native/bridge/ManagedFrame.h"
#include "vm/native/bridge/ManagedValues.h"

KP_EXPORT CManagedFrame* AvantAppelDelegueDotNet(SDelegateTarget* pTarget, int32_t nArguments) noexcept;
KP_EXPORT int32_t AppelDelegueDotNet(const SManagedFrameHandle* pHandle, SDelegateTarget* pTarget) noexcept;
KP_EXPORT const char16_t* GetErreurAppelDelegueDotNet(const SManagedFrameHandle* pHandle, SDelegateTarget* pTarget) noexcept;
KP_EXPORT int32_t ApresAppelDelegueDotNet(const SManagedFrameHandle* pHandle, SDelegateTarget* pTarget) noexcept;
KP_EXPORT int32_t PileDotNet_SetI4(const void* pHandle, int32_t nIndex, int32_t nValue) noexcept;

namespace {

class ManagedDelegatesTest : public ManagedFixture {
 protected:
  void SetUp() override {
    ManagedFixture::SetUp();
    bridge.answers[u"AttachKS"] = [this](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry* pArgs) {
      attachedResultWanted = pResult != nullptr;
      attached[0] = pArgs[0].Get<int64_t>();
      attached[1] = pArgs[1].Get<int64_t>();
      attachedTypes[0] = pArgs[0].nKind();
      attachedTypes[1] = pArgs[1].nKind();
      return bAttachSucceeds;
    };
    bridge.answers[u"GetDelegate"] = [this](ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry* pArgs) {
      CRefString text;
      pArgs[0].nToRefString(&text, 0);
      requestedMethod = text.pszGet() ? text.pszGet() : u"";
      hDelegate = bridge.hNew();
      SetManagedSlot(*pResult, hDelegate);
      return true;
    };
  }
  void TearDown() override {
    FreeDelegateTargets();
    for (ManagedHandle h : bridge.Held())
      if (h == hDelegate) bridge.Release(h);  // the caller's reference
    EXPECT_TRUE(bridge.Held().empty());
    ManagedFixture::TearDown();
  }
  // A procedure reference of this context that the caller owns.
  SProcedureReference* pProcedure() {
    auto* pReference = new SProcedureReference;
    pReference->pContext = &context;
    return pReference;
  }

  bool bAttachSucceeds = true;
  bool attachedResultWanted = true;
  int64_t attached[2] = {-1, -1};
  uint16_t attachedTypes[2] = {0, 0};
  std::u16string requestedMethod = u"(none)";
  ManagedHandle hDelegate = 0;
};

TEST_F(ManagedDelegatesTest, TheOperandSplitsAtTheFirstBar) {
  struct SCase {
    const char16_t* pszOperand;
    const char16_t* pszClass;
    const char16_t* pszMethod;
  };
  const SCase cases[] = {
      {u"App.Helper|OnClick", u"App.Helper", u"OnClick"},
      {u"App.Helper", u"App.Helper", u""},
      {u"A|B|C", u"A", u"B|C"},
      {u"|M", u"", u"M"},
      {u"", u"", u""},
  };
  for (const SCase& c : cases) {
    const SDelegateOperand operand = SplitDelegateOperand(c.pszOperand);
    EXPECT_EQ(operand.className, c.pszClass);
    EXPECT_EQ(operand.methodName, c.pszMethod);
  }
}

TEST_F(ManagedDelegatesTest, TheHelperIsMadeAttachedToTheTargetAndAskedForTheDelegate) {
  const uint32_t nDepth = context.nStackDepth();
  const ManagedHandle h = MakeDelegateForProcedure(&context, pProcedure(), u"App.Helper|OnClick", &context.m_clError);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(h, hDelegate);
  EXPECT_EQ(context.nStackDepth(), nDepth);
  EXPECT_EQ(Operations(), (std::vector<std::string>{"create", "call", "call"}));
  EXPECT_EQ(bridge.calls[0].name, u"App.Helper");
  EXPECT_EQ(bridge.createdArguments, 0);
  EXPECT_EQ(bridge.createdDepth, nDepth + 2);  // an empty slot and the integer 0
  EXPECT_EQ(bridge.calls[1].name, u"AttachKS");
  EXPECT_EQ(bridge.calls[2].name, u"GetDelegate");
  EXPECT_EQ(bridge.signatures, (std::vector<std::u16string>{u"System.IntPtr,System.IntPtr", u"System.String"}));
  EXPECT_FALSE(attachedResultWanted);
  EXPECT_EQ(attachedTypes[0], 9);
  EXPECT_EQ(attachedTypes[1], 9);
  EXPECT_EQ(attached[1], 0);
  ASSERT_EQ(nDelegateTargetCount(), 1u);
  const auto* pTarget = reinterpret_cast<const SDelegateTarget*>(uintptr_t(attached[0]));
  EXPECT_EQ(pTarget->hDelegate, h);
  EXPECT_EQ(pTarget->hHelper, bridge.calls[1].h);
  EXPECT_EQ(requestedMethod, u"OnClick");
  EXPECT_EQ(bridge.refs[h], 1);  // taken over, no reference added
}

TEST_F(ManagedDelegatesTest, AnOperandWithoutBarAsksForTheEmptyMethodName) {
  EXPECT_NE(MakeDelegateForProcedure(&context, pProcedure(), u"App.Helper", nullptr), 0u);
  EXPECT_EQ(requestedMethod, u"");
}

TEST_F(ManagedDelegatesTest, AHelperThatCannotBeMadeGivesTheContextsErrorAndNoTarget) {
  bridge.bCreateSucceeds = false;
  CXError error;
  EXPECT_EQ(MakeDelegateForProcedure(&context, pProcedure(), u"Missing|M", &error), 0u);
  EXPECT_EQ(error.nCode, kCreateError);
  EXPECT_EQ(nDelegateTargetCount(), 0u);
}

TEST_F(ManagedDelegatesTest, AFailedAttachAsksForNoDelegate) {
  bAttachSucceeds = false;
  EXPECT_EQ(MakeDelegateForProcedure(&context, pProcedure(), u"App.Helper|M", nullptr), 0u);
  EXPECT_EQ(Operations(), (std::vector<std::string>{"create", "call"}));
}

TEST_F(ManagedDelegatesTest, TheTopSlotBecomesAManagedValue) {
  // A managed object stays as it is.
  const ManagedHandle hObject = bridge.hNew();
  ASSERT_TRUE(context.bPushEmpty(nullptr));
  SetManagedSlot(context.m_pStackTop[-1], hObject);
  EXPECT_EQ(CreateManagedDelegate(&context, u"App.Helper|M"), 1);
  EXPECT_EQ(context.m_pStackTop[-1].Get<ManagedHandle>(), hObject);
  EXPECT_TRUE(bridge.calls.empty());
  context.m_pStackTop[-1].SetEmpty();
  bridge.Release(hObject);

  // A procedure value is replaced by its delegate, owned by the slot.
  SProcedureReference reference;
  reference.pContext = &context;
  SProcedureReference* pReference = &reference;
  context.m_pStackTop[-1].SetRaw(kProcedureValueCode, &pReference, sizeof pReference, 0);
  EXPECT_EQ(CreateManagedDelegate(&context, u"App.Helper|M"), 1);
  EXPECT_EQ(context.m_pStackTop[-1].nKind(), kVtAutomation);
  EXPECT_EQ(context.m_pStackTop[-1].m_nOwns, 1);
  EXPECT_EQ(context.m_pStackTop[-1].Get<ManagedHandle>(), hDelegate);
  context.m_pStackTop[-1].SetEmpty();
}

TEST_F(ManagedDelegatesTest, ValuesThatAreNoProcedureFail) {
  struct SCase {
    const char* pszWhat;
    uint16_t nType;
    int32_t nError;
    const char16_t* pszLine;
  };
  const SCase cases[] = {
      {"a procedure value without reference", kProcedureValueCode, int32_t(kErrNoProcedureReference), nullptr},
      {"an integer", 8, 0, u"UEL = 141"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    context.m_clError.Reset();
    ASSERT_TRUE(context.bPushEmpty(nullptr));
    const int32_t nZero = 0;
    context.m_pStackTop[-1].SetRaw(c.nType, &nZero, sizeof nZero, 0);
    EXPECT_EQ(CreateManagedDelegate(&context, u"App.Helper|M"), 0);
    EXPECT_TRUE(context.m_clError.bIsError());
    if (c.nError) {
      EXPECT_EQ(context.m_clError.nCode, c.nError);
    }
    if (c.pszLine) {
      const std::u16string debug = context.m_clError.pszDebug ? context.m_clError.pszDebug : u"";
      EXPECT_NE(debug.find(c.pszLine), std::u16string::npos);
    }
    EXPECT_TRUE(bridge.calls.empty());
    context.Pop();
  }
}

// The delegate call sequence against a target of this context.
TEST_F(ManagedDelegatesTest, TheDelegateCallSequenceLeavesTheStackAndTheContextAsItFoundThem) {
  SDelegateTarget target;
  target.pProcedure = pProcedure();
  const uint32_t nDepth = context.nStackDepth();
  const int32_t nRefsBefore = context.m_nRefCount.load();

  SManagedFrameHandle handle{AvantAppelDelegueDotNet(&target, 2), 2};
  ASSERT_NE(handle.pFrame, nullptr);
  EXPECT_EQ(context.nStackDepth(), nDepth + 3);
  EXPECT_EQ(context.m_nRefCount.load(), nRefsBefore + 1);
  EXPECT_EQ(PileDotNet_SetI4(&handle, 0, 11), 1);
  EXPECT_EQ(PileDotNet_SetI4(&handle, 1, 22), 1);
  EXPECT_EQ(context.m_pStackTop[-2].Get<int32_t>(), 11);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 22);

  // The target names no procedure: the call fails and says so.
  EXPECT_EQ(AppelDelegueDotNet(&handle, &target), 0);
  const char16_t* pszError = GetErreurAppelDelegueDotNet(&handle, &target);
  ASSERT_NE(pszError, nullptr);
  EXPECT_EQ(std::u16string(pszError), u"");

  EXPECT_EQ(ApresAppelDelegueDotNet(&handle, &target), 1);
  EXPECT_EQ(context.nStackDepth(), nDepth);
  EXPECT_EQ(context.m_nRefCount.load(), nRefsBefore);
}

TEST_F(ManagedDelegatesTest, TheDelegateExportsRefuseAMissingTarget) {
  EXPECT_EQ(AvantAppelDelegueDotNet(nullptr, 1), nullptr);
  SDelegateTarget target;  // no procedure
  EXPECT_EQ(AvantAppelDelegueDotNet(&target, 1), nullptr);
  EXPECT_EQ(AppelDelegueDotNet(nullptr, &target), 0);
  EXPECT_EQ(ApresAppelDelegueDotNet(nullptr, &target), 0);
}

}  // namespace

namespace {

TEST(ProcedureDelegateWithoutBridge, NoBridgeNoDelegate) {
  ASSERT_EQ(pManagedBridge(), nullptr);
  SThreadRecord thread;
  CExecContext context{nullptr, nullptr, nullptr, &thread, 5, nullptr};
  ASSERT_TRUE(context.bReserveStack());
  CXError error;
  EXPECT_EQ(CreateProcedureDelegate(&context, &error, u"OnClick", u"App.Helper|M"), 0u);
  EXPECT_EQ(error.nCode, int32_t(kErrNoManagedBridge));
  EXPECT_EQ(nDelegateTargetCount(), 0u);
}

// A delegate that calls a procedure of the application: the result comes
// back in the frame's result slot and the caller's slots below the frame
// stay as they were.
TEST(ManagedDelegateCalls, TheProcedureRunsOnTheFrameAndTheCallersSlotsStay) {
  CInterpreterHarness h;
  sourcetest::CProcedureProject project;
  project.Add(sourcetest::Procedure(u"Sum", u"", 1,
                                    "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  SDelegateTarget target;
  target.pProcedure = new SProcedureReference;
  target.pProcedure->pContext = &h.context;
  ASSERT_TRUE(h.context.bFindProcedure(u"Sum", u"", &target.pProcedure->pProcedure));
  ASSERT_TRUE(h.context.bPushInt32(77, nullptr));  // the caller's own slot
  const uint32_t nDepth = h.context.nStackDepth();

  SManagedFrameHandle handle{AvantAppelDelegueDotNet(&target, 2), 2};
  ASSERT_NE(handle.pFrame, nullptr);
  EXPECT_EQ(PileDotNet_SetI4(&handle, 0, 11), 1);
  EXPECT_EQ(PileDotNet_SetI4(&handle, 1, 22), 1);
  ASSERT_EQ(AppelDelegueDotNet(&handle, &target), 1) << h.context.m_clError.nCode;
  EXPECT_EQ(handle.pFrame->pSlot(-1)->Get<int32_t>(), 33);
  EXPECT_EQ(ApresAppelDelegueDotNet(&handle, &target), 1);
  ASSERT_EQ(h.context.nStackDepth(), nDepth);
  EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 77);
  h.context.Pop();
  h.context.m_pCodeStore = nullptr;
  h.context.m_pCodeHost = nullptr;
}

}  // namespace
