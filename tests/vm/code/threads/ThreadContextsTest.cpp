#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/component/LanguageCompanion.h"
#include "platform/Threads.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/code/threads/ThreadContexts.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/state/CurrentExecContext.h"

namespace {

struct FakeStore final : IGlobalStore {
  CVariable* pFindGlobal(CExecContext*, uint8_t, uint16_t, CXError*) noexcept override { return nullptr; }
};

struct FakeHost final : IThreadContextHost {
  bool bThreadName(std::u16string* pName) noexcept override {
    *pName = u"Worker";
    return true;
  }
  void ThreadEnded(const std::u16string& name) noexcept override { ended.push_back(name); }
  void AttachProject(CExecContext& context) noexcept override {
    context.m_pGlobalStore = &vmStore;
    ++nAttached;
  }
  intptr_t nThreadService(intptr_t nValue) noexcept override { return nValue * 2; }
  bool bHasIndexedEntry(uint32_t nIndex) noexcept override { return nIndex < 3; }

  FakeStore vmStore;
  std::vector<std::u16string> ended;
  int nAttached = 0;
};

// A control object as the machine holds it, counting its references.
struct CountedObject final : ILanguageCompanion {
  void Destroy() noexcept override {}
  uint32_t nAddReference() noexcept override { return ++nReferences; }
  uint32_t nReleaseReference() noexcept override { return --nReferences; }
  ILanguageObject* pObject() noexcept override { return nullptr; }
  uint32_t nReferences = 1;
};

// Installs the host for one test and takes it away again.
struct HostScope {
  explicit HostScope(IThreadContextHost* pHost) { SetThreadContextHost(pHost); }
  ~HostScope() { SetThreadContextHost(nullptr); }
};

// A thread's context shares its parent's project data, is the thread's
// current one with its own thread record, and goes at the thread's end with
// the thread's pools and a notice to the thread manager.
TEST(ThreadContexts, ThreadContextLivesFromStartToEnd) {
  FakeHost host;
  HostScope scope(&host);
  FakeStore parentStore;
  CExecContext parent;
  parent.m_pGlobalStore = &parentStore;
  parent.m_ContextCompare[1] = 0x40;
  const uint32_t nSetsBefore = nThreadPoolSets();

  std::thread worker([&] {
    CExecContext* pContext = pCreateThreadContext(&parent);
    ASSERT_NE(pContext, nullptr);
    SLanguageThread* pThread = pCurrentLanguageThread();
    ASSERT_NE(pThread, nullptr);
    EXPECT_EQ(&pThread->context, pContext);
    EXPECT_EQ(pThread->nKind, kContextThread);
    EXPECT_EQ(pThread->name, u"Worker");
    EXPECT_EQ(pContext->m_pThread, &pThread->record);
    EXPECT_EQ(pContext->m_pGlobalStore, &parentStore);
    EXPECT_EQ(pContext->m_ContextCompare[1], 0x40u);
    EXPECT_NE(pContext->m_pStackBase, nullptr);
    EXPECT_EQ(pGetCurrentExecContext(nullptr), pContext);
    EXPECT_EQ(nThreadPoolSets(), nSetsBefore + 1);
    EXPECT_EQ(pCreateThreadContext(&parent), nullptr);
    EXPECT_EQ(pCurrentLanguageThread(), pThread);

    EndThreadContext(pContext);
    EXPECT_EQ(pCurrentLanguageThread(), nullptr);
    EXPECT_NE(pGetCurrentExecContext(nullptr), pContext);
    EXPECT_EQ(nThreadPoolSets(), nSetsBefore);
  });
  worker.join();
  EXPECT_EQ(host.ended, std::vector<std::u16string>{u"Worker"});
  EXPECT_EQ(host.nAttached, 0);
}

// Without a parent the context gets the virtual machine's project view; a
// context that is not the thread's own is not ended.
TEST(ThreadContexts, ParentlessContextAndForeignEnd) {
  FakeHost host;
  HostScope scope(&host);
  std::thread worker([&] {
    CExecContext* pContext = pCreateThreadContext(nullptr);
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->m_pGlobalStore, &host.vmStore);
    CExecContext other;
    EndThreadContext(&other);
    EndThreadContext(nullptr);
    EXPECT_EQ(pCurrentLanguageThread()->name, u"Worker");
    EXPECT_TRUE(host.ended.empty());
    EndThreadContext(pContext);
  });
  worker.join();
  EXPECT_EQ(host.nAttached, 1);
  EXPECT_EQ(host.ended.size(), 1u);
}

// Hears of the threads that end.
class CEndsHeard final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void ThreadEnded(const SThreadRecord* thread) noexcept override { ended.push_back(thread->m_nThreadId); }
  std::vector<uint32_t> ended;  // the threads' identifiers, read from their records
};

// The run's debugger link hears of the end of such a thread, with its
// record, while the record still lives.
TEST(ThreadContexts, TheDebuggerLinkHearsOfTheThreadsEnd) {
  CEndsHeard debugger;
  SetRunDebuggerLink(&debugger);
  uint32_t id = 0;
  size_t heardBeforeEnd = 0;
  std::thread worker([&] {
    CExecContext* pContext = pCreateThreadContext(nullptr);
    if (!pContext) return;
    id = pContext->m_pThread->m_nThreadId = platform::CurrentThreadId();
    heardBeforeEnd = debugger.ended.size();
    EndThreadContext(pContext);
  });
  worker.join();
  SetRunDebuggerLink(nullptr);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(heardBeforeEnd, 0u);
  EXPECT_EQ(debugger.ended, std::vector<uint32_t>{id});
}

TEST(ThreadContexts, ServiceCallGoesToTheThreadsInterface) {
  EXPECT_EQ(nThreadServiceCall(21), 0);
  FakeHost host;
  HostScope scope(&host);
  EXPECT_EQ(nThreadServiceCall(21), 42);
}

// One child per index with an entry, made once, started with the parent's
// current objects and its own stack; none where the table has no entry.
TEST(ThreadContexts, IndexedContextsOnePerIndex) {
  FakeHost host;
  HostScope scope(&host);
  CExecContext parent;
  CountedObject element;
  CountedObject owner;
  CountedObject window;
  parent.m_pCurrentElement = &element;
  parent.m_pOwnerElement = &owner;
  parent.m_pWindowElement = &window;

  CExecContext* pFirst = pGetIndexedContext(&parent, 1);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pGetIndexedContext(&parent, 1), pFirst);
  CExecContext* pSecond = pGetIndexedContext(&parent, 2);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_NE(pSecond, pFirst);
  EXPECT_EQ(pGetIndexedContext(&parent, 3), nullptr);
  EXPECT_EQ(pGetIndexedContext(nullptr, 1), nullptr);

  EXPECT_NE(pFirst->m_pStackBase, nullptr);
  EXPECT_EQ(pFirst->m_pCurrentElement, &element);
  EXPECT_EQ(pFirst->m_pOwnerElement, &owner);
  EXPECT_EQ(pFirst->m_pWindowElement, &window);
  EXPECT_EQ(pFirst->m_nState, kStateRunning);

  // A child of a child is kept apart and released with the whole tree.
  EXPECT_NE(pGetIndexedContext(pFirst, 1), nullptr);
  ReleaseIndexedContexts(&parent);
  SetThreadContextHost(nullptr);
  EXPECT_EQ(pGetIndexedContext(&parent, 1), nullptr);
}

// A child holds its own reference on each of the parent's current objects
// and gives it back when it goes: it may outlive the parent's run.
TEST(ThreadContexts, IndexedContextsHoldTheParentsObjects) {
  FakeHost host;
  HostScope scope(&host);
  CExecContext parent;
  CountedObject field;
  CountedObject window;
  parent.m_pCurrentElement = &field;
  parent.m_pOwnerElement = &window;
  parent.m_pWindowElement = &window;
  ASSERT_NE(pGetIndexedContext(&parent, 1), nullptr);
  EXPECT_EQ(field.nReferences, 2u);
  EXPECT_EQ(window.nReferences, 3u);
  ReleaseIndexedContexts(&parent);
  EXPECT_EQ(field.nReferences, 1u);
  EXPECT_EQ(window.nReferences, 1u);
}

// The window leaving its code context takes its objects from the context's
// children and theirs, references given back, so that none of them names a
// freed window later and none keeps it alive.
TEST(ThreadContexts, AWindowLeavingItsContextLeavesItsChildren) {
  FakeHost host;
  HostScope scope(&host);
  CExecContext parent;
  CountedObject window;
  CountedObject field;
  ASSERT_EQ(parent.nAttachWindow(&window, 0, nullptr), 1);
  parent.m_pCurrentElement = &field;
  CExecContext* pChild = pGetIndexedContext(&parent, 1);
  ASSERT_NE(pChild, nullptr);
  CExecContext* pGrandChild = pGetIndexedContext(pChild, 2);
  ASSERT_NE(pGrandChild, nullptr);
  EXPECT_EQ(window.nReferences, 6u) << "the parent's and two for each child";
  EXPECT_EQ(field.nReferences, 3u);

  ASSERT_EQ(parent.nAttachWindow(nullptr, 0, nullptr), 1);
  EXPECT_EQ(window.nReferences, 1u);
  EXPECT_EQ(field.nReferences, 1u);
  for (CExecContext* pContext : {pChild, pGrandChild}) {
    EXPECT_EQ(pContext->m_pCurrentElement, nullptr);
    EXPECT_EQ(pContext->m_pOwnerElement, nullptr);
    EXPECT_EQ(pContext->m_pWindowElement, nullptr);
  }
  // The children are kept, the references are not given back twice.
  EXPECT_EQ(pGetIndexedContext(&parent, 1), pChild);
  ReleaseIndexedContexts(&parent);
  EXPECT_EQ(window.nReferences, 1u);
  EXPECT_EQ(field.nReferences, 1u);
}

}  // namespace
