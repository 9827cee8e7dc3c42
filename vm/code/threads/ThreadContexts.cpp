#include "vm/code/threads/ThreadContexts.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "common/component/CompanionReferences.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/state/CurrentExecContext.h"

namespace {

std::atomic<IThreadContextHost*> g_pHost{nullptr};
std::atomic<ThreadEndNotice> g_endNotice{nullptr};
thread_local SLanguageThread* t_pThread = nullptr;

// A child context with its kind and the references it holds on the
// parent's current objects (its field, owner and window), given back when
// it goes or when the window leaves the parent.
struct SIndexedContext {
  CExecContext context;
  uint32_t nKind = kContextIndexed;
  void* held[3] = {};

  ~SIndexedContext() {
    // The context must not point at the objects while it is taken down.
    context.m_pCurrentElement = context.m_pOwnerElement = context.m_pWindowElement = nullptr;
    for (void* pObject : held) ReleaseControlElement(pObject);
  }
  // Forgets the objects; the caller gives back the references.
  void ForgetObjects(std::vector<void*>& references) {
    context.m_pCurrentElement = context.m_pOwnerElement = context.m_pWindowElement = nullptr;
    for (void*& pObject : held) {
      if (pObject) references.push_back(pObject);
      pObject = nullptr;
    }
  }
};
using IndexedChildren = std::map<uint32_t, std::unique_ptr<SIndexedContext>>;

std::mutex g_indexedLock;
std::map<const CExecContext*, IndexedChildren>& IndexedContexts() {
  static auto* pMap = new std::map<const CExecContext*, IndexedChildren>;
  return *pMap;
}

SIndexedContext* pMakeIndexed(const CExecContext& parent) noexcept {
  auto* pChild = new (std::nothrow) SIndexedContext;
  if (!pChild) return nullptr;
  CExecContext& child = pChild->context;
  if (!child.bReserveStack()) {
    delete pChild;
    return nullptr;
  }
  child.m_pError = &child.m_clError;
  ShareProjectData(parent, child);
  child.m_pThread = parent.m_pThread;
  child.m_pCurrentElement = pChild->held[0] = parent.m_pCurrentElement;
  child.m_pOwnerElement = pChild->held[1] = parent.m_pOwnerElement;
  child.m_pWindowElement = pChild->held[2] = parent.m_pWindowElement;
  for (void* pObject : pChild->held) HoldControlElement(pObject);
  child.ResetState();
  return pChild;
}

}  // namespace

// What a context shares with the context it was made from: the project's
// globals and component elements and the evaluation settings.
void ShareProjectData(const CExecContext& from, CExecContext& to) noexcept {
  to.m_pGlobalStore = from.m_pGlobalStore;
  to.m_pElementTable = from.m_pElementTable;
  to.m_pElementManager = from.m_pElementManager;
  to.m_bReportWarnings = from.m_bReportWarnings;
  to.m_ContextCompare[0] = from.m_ContextCompare[0];
  to.m_ContextCompare[1] = from.m_ContextCompare[1];
}

void SetThreadContextHost(IThreadContextHost* pHost) noexcept { g_pHost.store(pHost); }
void SetThreadEndNotice(ThreadEndNotice notice) noexcept { g_endNotice.store(notice); }

CExecContext* pCreateThreadContext(CExecContext* pParent) noexcept {
  // A thread has one context of its own; a second would lose the first.
  if (t_pThread) return nullptr;
  IThreadContextHost* pHost = g_pHost.load();
  auto* pThread = new (std::nothrow) SLanguageThread;
  if (!pThread) return nullptr;
  CExecContext& context = pThread->context;
  bool bMade = context.bReserveStack();
  try {
    if (bMade && pHost && !pHost->bThreadName(&pThread->name)) pThread->name.clear();
  } catch (...) {
    bMade = false;  // no memory for the name
  }
  if (!bMade || !pGetThreadPools()) {
    delete pThread;
    return nullptr;
  }
  context.m_pError = &context.m_clError;
  context.m_pThread = &pThread->record;
  if (pParent) ShareProjectData(*pParent, context);
  else if (pHost) pHost->AttachProject(context);
  t_pThread = pThread;
  SetThreadExecContext(&context);
  return &context;
}

void EndThreadContext(CExecContext* pContext) noexcept {
  SLanguageThread* pThread = t_pThread;
  if (!pContext || !pThread || &pThread->context != pContext) return;
  t_pThread = nullptr;
  SetThreadExecContext(nullptr);
  if (IThreadContextHost* pHost = g_pHost.load()) pHost->ThreadEnded(pThread->name);
  if (ThreadEndNotice notice = g_endNotice.load()) notice(&pThread->record);
  ReleaseIndexedContexts(pContext);
  delete pThread;
  FreeThreadPools();
}

SLanguageThread* pCurrentLanguageThread() noexcept { return t_pThread; }

intptr_t nThreadServiceCall(intptr_t nValue) noexcept {
  IThreadContextHost* pHost = g_pHost.load();
  return pHost ? pHost->nThreadService(nValue) : 0;
}

CExecContext* pGetIndexedContext(CExecContext* pContext, uint32_t nIndex) noexcept {
  IThreadContextHost* pHost = g_pHost.load();
  if (!pContext || !pHost || !pHost->bHasIndexedEntry(nIndex)) return nullptr;
  std::lock_guard<std::mutex> held(g_indexedLock);
  try {
    std::unique_ptr<SIndexedContext>& slot = IndexedContexts()[pContext][nIndex];
    if (!slot) slot.reset(pMakeIndexed(*pContext));
    return slot ? &slot->context : nullptr;
  } catch (...) {
    return nullptr;  // no memory for the table entry
  }
}

void ReleaseIndexedContexts(CExecContext* pContext) noexcept {
  IndexedChildren children;
  {
    std::lock_guard<std::mutex> held(g_indexedLock);
    auto found = IndexedContexts().find(pContext);
    if (found == IndexedContexts().end()) return;
    children = std::move(found->second);
    IndexedContexts().erase(found);
  }
  for (auto& [nIndex, pChild] : children) ReleaseIndexedContexts(&pChild->context);
}

void DropIndexedObjects(CExecContext* pContext) noexcept {
  std::vector<void*> references;
  std::vector<CExecContext*> contexts{pContext};
  try {
    // Given back outside the lock: the last reference on a window may
    // destroy it, and its detach comes back here.
    std::lock_guard<std::mutex> held(g_indexedLock);
    for (size_t n = 0; n < contexts.size(); ++n) {
      auto found = IndexedContexts().find(contexts[n]);
      if (found == IndexedContexts().end()) continue;
      for (auto& [nIndex, pChild] : found->second) {
        pChild->ForgetObjects(references);
        contexts.push_back(&pChild->context);
      }
    }
  } catch (...) {
  }
  for (void* pObject : references) ReleaseControlElement(pObject);
}
