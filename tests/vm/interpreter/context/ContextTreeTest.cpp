#include <gtest/gtest.h>

#include <vector>

#include "common/heapstrings/HeapString.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"

using sourcetest::CTestProject;

namespace {

std::vector<int32_t> gFreedHandles;
void RecordFreedHandle(int32_t nId, int32_t) noexcept { gFreedHandles.push_back(nId); }

bool bIsLive(const CExecContext* pContext) {
  for (CExecContext* p = CExecContext::pFirstLiveContext(); p; p = p->pNextLiveContext())
    if (p == pContext) return true;
  return false;
}

class ContextTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = InterpreterHooks();
    ASSERT_TRUE(root.bReserveStack());
  }
  void TearDown() override { InterpreterHooks() = m_saved; }

  // A child of root with its own link for the project.
  CExecContext* pChild(int32_t nKind, CExecContext* pParent = nullptr) {
    SProjectLink* pLink = pNewProjectLink(&project);
    return (pParent ? pParent : &root)->pNewChildContextFor(nullptr, nKind, pLink);
  }

  CTestProject project;
  CExecContext root;

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(ContextTreeTest, ChildrenHoldTheirParentAndLeaveTheTreeWhenReleased) {
  CExecContext* pFirst = pChild(1);
  CExecContext* pSecond = pChild(1);
  ASSERT_TRUE(pFirst && pSecond);
  EXPECT_EQ(root.pFirstChild(), pFirst);
  EXPECT_EQ(pFirst->pNextSibling(), pSecond);
  EXPECT_EQ(root.m_nRefCount.load(), 5) << "each child holds root as parent and as caller";
  EXPECT_EQ(pFirst->m_pParent, &root);
  EXPECT_EQ(pFirst->m_pCaller, &root);
  EXPECT_TRUE(bIsLive(pFirst));

  pFirst->Release();
  EXPECT_EQ(root.pFirstChild(), pSecond);
  EXPECT_EQ(pSecond->pNextSibling(), nullptr);
  EXPECT_FALSE(bIsLive(pFirst));
  pSecond->Release();
  EXPECT_EQ(root.pFirstChild(), nullptr);
  EXPECT_EQ(root.m_nRefCount.load(), 1);
}

TEST_F(ContextTreeTest, TreeStateReachesDescendantsOfTheThreadOnlyAndSkipsKind15) {
  SThreadRecord other;
  CExecContext* pChild1 = pChild(1);
  CExecContext* pGrandChild = pChild(1, pChild1);
  CExecContext* pOutside = pChild(15);
  ASSERT_TRUE(pChild1 && pGrandChild && pOutside);
  pGrandChild->m_pThread = &other;
  EXPECT_EQ(pOutside->pNextSibling(), nullptr);
  EXPECT_EQ(pChild1->pNextSibling(), nullptr) << "kind 15 is not in its parent's list";

  root.SetTreeState(kStateStopped, &other);
  EXPECT_EQ(pGrandChild->m_nState, kStateStopped);
  EXPECT_FALSE(pGrandChild->m_bRun);
  EXPECT_EQ(pChild1->m_nState, kStateRunning) << "another thread";

  root.SetTreeState(kStateRestart, nullptr);
  EXPECT_EQ(pChild1->m_nState, kStateRestart);
  EXPECT_EQ(pOutside->m_nState, kStateRunning);
  EXPECT_EQ(root.m_nState, kStateRunning) << "the context itself is left alone";

  pGrandChild->Release();
  pChild1->Release();
  pOutside->Release();
}

TEST_F(ContextTreeTest, StateRulesAndUsability) {
  struct SCase {
    int32_t nFrom;
    int32_t nRaise;
    int32_t nState;
    bool bRun;
  } const cases[] = {
      {kStateStopped, kStateIsolatedStop, kStateStopped, false},
      {kStateRunning, kStateRunning, kStateRunning, true},
      {kStateRunning, kStateStopped, kStateStopped, false},
      {kStateEvaluating, kStateRunning, kStateRunning, true},
  };
  for (const SCase& c : cases) {
    root.m_nState = c.nFrom;
    root.m_bRun = c.nFrom <= kStateRunning;
    root.RaiseState(c.nRaise);
    EXPECT_EQ(root.m_nState, c.nState) << c.nFrom << " raised to " << c.nRaise;
    EXPECT_EQ(root.m_bRun, c.bRun) << c.nFrom << " raised to " << c.nRaise;
  }
  root.ResetState();
  EXPECT_TRUE(root.bIsUsable());
  root.m_nState = kStateReturn;
  EXPECT_FALSE(root.bIsUsable()) << "alive, but not running";
  root.ResetState();
  root.ResetAfterRun();
  EXPECT_FALSE(root.bIsUsable()) << "stopped for good";
}

TEST_F(ContextTreeTest, WindowOpenModeGoesToTheNextChildOnly) {
  root.m_nOptions |= 0x10 | 0x40;
  CExecContext* pFirst = pChild(1);
  CExecContext* pSecond = pChild(1);
  ASSERT_TRUE(pFirst && pSecond);
  EXPECT_EQ(pFirst->m_nOptions & 0xf0, 0xa0u);
  EXPECT_EQ(pSecond->m_nOptions & 0xf0, 0u);
  EXPECT_EQ(root.m_nOptions & 0xf0, 0u);
  pFirst->Release();
  pSecond->Release();
}

// A component's context for code of the same project (a window's code
// context) finds the code, the globals and the component elements where
// its parent does, and runs the code through its parent's host.
TEST_F(ContextTreeTest, AChildFindsAndRunsItsCodeWhereItsParentDoes) {
  int store = 0, host = 0, table = 0, manager = 0, globals = 0;
  root.m_pCodeStore = reinterpret_cast<CCodeStore*>(&store);
  root.m_pCodeHost = reinterpret_cast<ICodeInstanceHost*>(&host);
  root.m_pElementTable = reinterpret_cast<CComponentElementTable*>(&table);
  root.m_pElementManager = &manager;
  root.m_pGlobalStore = reinterpret_cast<IGlobalStore*>(&globals);
  CExecContext* pContext = root.pNewChildContext(nullptr, 2);
  ASSERT_TRUE(pContext);
  EXPECT_EQ(pContext->m_pCodeStore, root.m_pCodeStore);
  EXPECT_EQ(pContext->m_pCodeHost, root.m_pCodeHost);
  EXPECT_EQ(pContext->m_pElementTable, root.m_pElementTable);
  EXPECT_EQ(pContext->m_pElementManager, root.m_pElementManager);
  EXPECT_EQ(pContext->m_pGlobalStore, root.m_pGlobalStore);
  pContext->Release();
  root.m_pCodeStore = nullptr;
  root.m_pCodeHost = nullptr;
  root.m_pElementTable = nullptr;
  root.m_pElementManager = nullptr;
  root.m_pGlobalStore = nullptr;
}

TEST_F(ContextTreeTest, LinkHandsOverPendingActionComparisonAndName) {
  SProjectLink* pParentLink = pNewProjectLink(&project);
  CExecContext* pParent = root.pNewChildContextFor(nullptr, 1, pParentLink);
  ASSERT_TRUE(pParent);
  HStrAssign(&pParentLink->pszName, u"App");
  pParentLink->nValue = 7;
  pParent->m_nPendingAction = 3;

  struct SCase {
    int32_t nKind;
    bool bUnowned;  // the link stays in the virtual machine's list
    bool bNameCopied;
  } const cases[] = {{4, false, true}, {11, false, true}, {5, true, false}, {1, false, false}};
  for (const SCase& c : cases) {
    SProjectLink* pLink = pNewProjectLink(&project);
    pLink->nPendingAction = 2;
    pLink->creation.anCompare[0] = 1;
    pLink->creation.anCompare[1] = 0x40;
    pParent->m_nPendingAction = 3;
    CExecContext* p = pParent->pNewChildContextFor(nullptr, c.nKind, pLink);
    ASSERT_TRUE(p);
    EXPECT_EQ(bProjectLinkUnowned(pLink), c.bUnowned) << "kind " << c.nKind;
    EXPECT_EQ(p->m_nPendingAction, 2);
    EXPECT_EQ(pParent->m_nPendingAction, 0) << "the creator handed its pending action on";
    EXPECT_EQ(p->m_ContextCompare[1], 0x40u);
    EXPECT_EQ(pLink->pszName != nullptr && pLink->nValue == 7, c.bNameCopied) << "kind " << c.nKind;
    EXPECT_EQ(p->m_bChildScope, c.nKind == 11);
    p->Release();
  }
  pParent->Release();
}

TEST_F(ContextTreeTest, ResetAfterRunStopsSubContextsAndFreesHandles) {
  gFreedHandles.clear();
  InterpreterHooks().FreeRegisteredHandle = RecordFreedHandle;
  CExecContext* pSub = pChild(1);
  CExecContext* pSubChild = pChild(1, pSub);
  ASSERT_TRUE(pSub && pSubChild);
  pSub->AddRef();
  root.m_apSubContexts[3] = pSub;
  ASSERT_TRUE(root.bRegisterHandle(0, 1) && root.bRegisterHandle(12, 2) && root.bRegisterHandle(-1, 3));
  int sWindow = 0;
  root.m_pWindowElement = &sWindow;
  root.m_nState = kStateThreadEnding;

  root.ResetAfterRun();
  EXPECT_EQ(root.m_apSubContexts[3], nullptr);
  EXPECT_EQ(pSub->m_nState, kStateStopped);
  EXPECT_EQ(pSubChild->m_nState, kStateStopped);
  EXPECT_EQ(gFreedHandles, std::vector<int32_t>{12});
  EXPECT_TRUE(root.m_aHandles.empty());
  EXPECT_EQ(root.m_nState, kStateThreadEnding) << "a thread-ending state runs the releases as running, then comes back";
  EXPECT_FALSE(root.m_bRun);
  EXPECT_EQ(root.m_pCurrentElement, &sWindow);
  EXPECT_EQ(root.m_nAliveMark.load(), kContextStopped);
  pSubChild->Release();
  pSub->Release();
}

TEST_F(ContextTreeTest, VisitorSeesLinksContextsAndRunningCodeOfTheTree) {
  class CVisitor final : public IContextVisitor {
   public:
    bool bVisitLink(SProjectLink*) noexcept override { return true; }
    bool bVisitContext(CExecContext* p) noexcept override {
      contexts.push_back(p);
      return true;
    }
    bool bVisitCode(CRunningCode* p) noexcept override {
      codes.push_back(p);
      return true;
    }
    std::vector<CExecContext*> contexts;
    std::vector<CRunningCode*> codes;
  } visitor;
  const uint8_t kReturn = 0;
  SCodeBlock block;
  block.pCode = &kReturn;
  block.nSize = 1;
  CRunningCode current(&block), caller(&block);
  CExecContext* pKid = pChild(1);
  ASSERT_TRUE(pKid);
  SCallSave save{nullptr, &caller, nullptr};
  pKid->m_pCodeInstance = &current;
  pKid->m_pCallSave = &save;
  EXPECT_TRUE(root.VisitInstances(visitor));
  EXPECT_EQ(visitor.contexts, (std::vector<CExecContext*>{&root, pKid}));
  EXPECT_EQ(visitor.codes, (std::vector<CRunningCode*>{&current, &caller}));
  pKid->m_pCodeInstance = nullptr;
  pKid->m_pCallSave = nullptr;
  pKid->Release();
}

// A debugger object that counts its releases.
class CDebugObject final : public IDebugObject {
 public:
  int32_t nState() noexcept override { return 0; }
  void AttachContext(CExecContext*) noexcept override {}
  void Release() noexcept override { ++nReleases; }
  int nReleases = 0;
};

TEST_F(ContextTreeTest, EveryContextHasANameSetAndReleasesItsDebuggerObjects) {
  EXPECT_NE(root.m_pNameSet, nullptr);
  CDebugObject first, second;
  CExecContext* pKid = pChild(1);
  ASSERT_NE(pKid, nullptr);
  ASSERT_NE(pKid->m_pNameSet, nullptr);
  EXPECT_TRUE(pKid->m_pNameSet->bInsert(u"Name"));
  EXPECT_FALSE(pKid->m_pNameSet->bInsert(u"Name"));
  EXPECT_FALSE(root.m_pNameSet->bContains(u"Name"));
  pKid->m_DebugObjects = {&first, &second};
  pKid->Release();
  EXPECT_EQ(first.nReleases, 1);
  EXPECT_EQ(second.nReleases, 1);
}

TEST(ObjectHolderTest, ReleasedByItsKindAndZeroed) {
  static int nReleased = 0;
  // The library's own releases are put back at the end.
  const ObjectHolderRelease pfnReference = pfnObjectHolderRelease(kHolderInstanceReference);
  const ObjectHolderRelease pfnInstance = pfnObjectHolderRelease(kHolderClassInstance);
  RegisterObjectHolderRelease(kHolderInstanceReference, [](SObjectHolder&, CExecContext*) noexcept {
    ++nReleased;
    return 7;
  });
  RegisterObjectHolderRelease(kHolderClassInstance, [](SObjectHolder&, CExecContext*) noexcept {
    ++nReleased;
    return 0;
  });
  int nObject = 0;
  struct SCase {
    uint32_t nKind;
    int nAnswer;
    int nReleases;
  } const cases[] = {{kHolderStructure, 1, 0}, {kHolderInstanceReference, 1, 1}, {kHolderClassInstance, 0, 1},
                     {kHolderManagedObject, 1, 0}};
  for (const SCase& c : cases) {
    nReleased = 0;
    SObjectHolder holder{c.nKind, &nObject, &nObject, nullptr};
    EXPECT_EQ(ReleaseObjectHolder(holder, nullptr), c.nAnswer) << c.nKind;
    EXPECT_EQ(nReleased, c.nReleases) << c.nKind;
    EXPECT_EQ(holder.nKind, 0u);
    EXPECT_EQ(holder.pObject, nullptr);
  }
  RegisterObjectHolderRelease(kHolderInstanceReference, pfnReference);
  RegisterObjectHolderRelease(kHolderClassInstance, pfnInstance);
}

}  // namespace
