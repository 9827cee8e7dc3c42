// The tree of execution contexts: each context but a project's main one
// sits in its parent's list of children, all live contexts are chained in
// one process-wide list, and a context lives while references are held.
#include <mutex>
#include <new>

#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/events/KeyHandlers.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

constexpr int32_t kKindOwnerScope = 2;
constexpr int32_t kKindOutsideTree = 15;
constexpr int32_t kKindChildScope = 11;

struct SLiveContexts {
  std::recursive_mutex lock;
  CExecContext* pHead = nullptr;
};

SLiveContexts& LiveContexts() {
  static SLiveContexts list;
  return list;
}

// Kinds whose contexts leave their link in the virtual machine's list.
bool bKeepsLinkUnowned(int32_t nKind) noexcept {
  switch (nKind) {
    case 0: case 5: case 6: case 7: case 10: case 14: case 15: return true;
    default: return false;
  }
}

bool bTakesHostServices(int32_t nKind) noexcept {
  return nKind == 1 || nKind == 2 || nKind == 4 || nKind == 8 || nKind == 11;
}

}  // namespace

void CExecContext::LinkIntoTree() noexcept {
  if (m_pParent && m_nKind != kKindOutsideTree) {
    m_pPrevSibling = m_pParent->m_pLastChild;
    if (m_pPrevSibling)
      m_pPrevSibling->m_pNextSibling = this;
    else
      m_pParent->m_pFirstChild = this;
    m_pParent->m_pLastChild = this;
    m_bLinkedToParent = true;
  }
  SLiveContexts& live = LiveContexts();
  std::lock_guard<std::recursive_mutex> guard(live.lock);
  m_pNextContext = live.pHead;
  if (live.pHead) live.pHead->m_pPrevContext = this;
  live.pHead = this;
}

void CExecContext::AdoptRelatives(CExecContext* pParent, CExecContext* pCaller, CExecContext* pOwner) noexcept {
  m_pParent = nullptr;
  if (pOwner) {
    if (m_nKind == kKindOwnerScope) {
      m_bChildScope = true;
    } else {
      pOwner->AddRef();
      m_pOwnerContext = pOwner;
    }
  } else if (pParent && m_nKind == kKindChildScope) {
    m_bChildScope = true;
  }
  if (pParent) {
    pParent->AddRef();
    m_pParent = pParent;
  }
  if (pCaller) {
    pCaller->AddRef();
    m_pCaller = pCaller;
  }
  if (bTakesHostServices(m_nKind)) TakeHostServices(pParent);
}

// The key handler and the embedding host's callback that the virtual
// machine keeps for the next context of these kinds; without them, the
// parent's. The pending compatibility callback moves in too; without one
// the context has none.
void CExecContext::TakeHostServices(CExecContext* pParent) noexcept {
  const SInterpreterHooks& hooks = InterpreterHooks();
  m_pKeyHandlers = hooks.pTakePendingKeyHandler ? hooks.pTakePendingKeyHandler() : nullptr;
  if (m_pKeyHandlers) {
    m_KeyHandler = m_pKeyHandlers->handler;
    if (!m_KeyHandler.pExtra) m_KeyHandler.pExtra = hooks.pDefaultKeyExtra;
    m_nKeyFlags |= kKeyHandlerFromMachine;
  } else if (pParent) {
    m_KeyHandler = pParent->m_KeyHandler;
  }
  if (hooks.bTakePendingHostCallback && hooks.bTakePendingHostCallback(&m_HostCallback)) {
    if (!m_HostCallback.pHostRecord) m_HostCallback.pHostRecord = hooks.pDefaultHostRecord;
  } else if (pParent) {
    m_HostCallback = pParent->m_HostCallback;
  }
  if (hooks.bTakePendingCompatCallback) hooks.bTakePendingCompatCallback(&m_CompatCallback);
}

void CExecContext::TakeOverLink(CExecContext* pParent, CExecContext* pOwner) noexcept {
  SProjectLink* pLink = m_pProjectLink;
  if (!pLink) return;
  if (!bKeepsLinkUnowned(m_nKind)) TakeProjectLink(pLink);
  m_pProjectExtra = pLink->creation.pExtra;
  m_ContextCompare[0] = pLink->creation.anCompare[0];
  m_ContextCompare[1] = pLink->creation.anCompare[1];
  if ((m_nKind == 4 || m_nKind == kKindChildScope) && (!pLink->pszName || !*pLink->pszName) && pParent &&
      pParent->m_pProjectLink) {
    HStrAssign(&pLink->pszName, pParent->m_pProjectLink->pszName);
    pLink->nValue = pParent->m_pProjectLink->nValue;
  }
  m_nPendingAction = pLink->nPendingAction;
  m_pPendingActionData = pLink->pPendingActionData;
  for (CExecContext* pGiver : {pParent, pOwner}) {
    if (!pGiver) continue;
    pGiver->m_nPendingAction = 0;
    pGiver->m_pPendingActionData = nullptr;
  }
}

void CExecContext::UnlinkFromTree() noexcept {
  SLiveContexts& live = LiveContexts();
  std::lock_guard<std::recursive_mutex> guard(live.lock);
  if (m_pPrevContext)
    m_pPrevContext->m_pNextContext = m_pNextContext;
  else if (live.pHead == this)
    live.pHead = m_pNextContext;
  if (m_pNextContext) m_pNextContext->m_pPrevContext = m_pPrevContext;
  m_pNextContext = m_pPrevContext = nullptr;
}

// Runs while the reference on the parent is still held.
void CExecContext::UnlinkFromParent() noexcept {
  if (!m_bLinkedToParent) return;
  if (m_pPrevSibling)
    m_pPrevSibling->m_pNextSibling = m_pNextSibling;
  else
    m_pParent->m_pFirstChild = m_pNextSibling;
  if (m_pNextSibling)
    m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
  else
    m_pParent->m_pLastChild = m_pPrevSibling;
  m_pPrevSibling = m_pNextSibling = nullptr;
  m_bLinkedToParent = false;
}

void CExecContext::ReleaseRelatives() noexcept {
  UnlinkFromParent();
  for (CExecContext** ppRelative : {&m_pOwnerContext, &m_pCaller, &m_pParent}) {
    CExecContext* pRelative = *ppRelative;
    *ppRelative = nullptr;
    if (pRelative) pRelative->Release();
  }
}

void CExecContext::FreeHandles() noexcept {
  const auto pfnFree = InterpreterHooks().FreeRegisteredHandle;
  for (const SRegisteredHandle& handle : m_aHandles)
    if (handle.nId > 0 && pfnFree) pfnFree(handle.nId, handle.nValue);
  m_aHandles.clear();
}

bool CExecContext::bRegisterHandle(int32_t nId, int32_t nValue) noexcept {
  try {
    m_aHandles.push_back({nId, nValue});
    return true;
  } catch (...) {
    return false;
  }
}

CExecContext* CExecContext::pNewChildContext(CExecContext* pThreadGiver, int32_t nKind) noexcept {
  return pNewChildContextFor(pThreadGiver, nKind, nullptr);
}

CExecContext* CExecContext::pNewChildContextFor(CExecContext* pThreadGiver, int32_t nKind,
                                                SProjectLink* pLink) noexcept {
  const bool bOwnLink = !pLink;
  if (bOwnLink) {
    const auto pfnProject = InterpreterHooks().pCurrentProject;
    IProjectObject* pInForce = pfnProject ? pfnProject() : nullptr;
    pLink = pNewProjectLink(pInForce ? pInForce : pProjectOf(this));
    if (!pLink) return nullptr;
  }
  CExecContext* pParent = this;
  if (pLink->pProject && pLink->pProject != pProjectOf(this) && pLink->pProject->pMainContext())
    pParent = pLink->pProject->pMainContext();
  SThreadRecord* pThread = pThreadGiver ? pThreadGiver->m_pThread : m_pThread;
  auto* pChild = new (std::nothrow) CExecContext(pParent, this, pThreadGiver, pThread, nKind, pLink);
  if (!pChild) {
    if (bOwnLink) FreeProjectLink(pLink);
    return nullptr;
  }
  if (!pChild->bReserveStack()) {
    pChild->Release();
    return nullptr;
  }
  // The child's code is its parent's project's: it finds it and the
  // project's globals and component elements where the parent does, and
  // runs it through the same host on the parent's thread.
  // (Its comparison settings stay those of its link.)
  pChild->m_pGlobalStore = pParent->m_pGlobalStore;
  pChild->m_pElementTable = pParent->m_pElementTable;
  pChild->m_pElementManager = pParent->m_pElementManager;
  pChild->m_pCodeStore = pParent->m_pCodeStore;
  if (pThread == pParent->m_pThread) pChild->m_pCodeHost = pParent->m_pCodeHost;
  // Window-open modes go to the next child only.
  if ((m_nOptions & 0x30) == 0x10) pChild->m_nOptions = (pChild->m_nOptions & ~0x30u) | 0x20;
  if ((m_nOptions & 0xc0) == 0x40) pChild->m_nOptions = (pChild->m_nOptions & ~0xc0u) | 0x80;
  m_nOptions &= ~0xf0u;
  return pChild;
}

void CExecContext::SetTreeState(int32_t nState, SThreadRecord* pThread) noexcept {
  for (CExecContext* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling) {
    pChild->SetTreeState(nState, pThread);
    if (pThread && pChild->m_pThread != pThread) continue;
    pChild->AskState(nState);
  }
}

namespace {

// The project's main context and its contexts (those of the main thread
// only, when asked) take the state; above the running state their code
// stops.
void SetMainContextState(const CExecContext& context, int32_t nState, bool bMainThreadOnly) noexcept {
  IProjectObject* pProject = pProjectOf(&context);
  CExecContext* pMain = pProject ? pProject->pMainContext() : nullptr;
  if (!pMain) return;
  pMain->SetTreeState(nState, bMainThreadOnly ? pMain->m_pThread : nullptr);
  pMain->AskState(nState);
}

}  // namespace

void CExecContext::RestartWithWindow(const char16_t* pszWindow) noexcept {
  // The machine opens the window in place of the code that stops here.
  SetMainContextState(*this, kStateRestart, true);
  if (InterpreterHooks().ReopenFirstWindow) InterpreterHooks().ReopenFirstWindow(pszWindow);
}

void CExecContext::ResumeAfterRestart() noexcept { SetMainContextState(*this, kStateRunning, true); }

void CExecContext::EndApplication(uint32_t nCode, const char16_t* pszText) noexcept {
  SetMainContextState(*this, kStateStopped, false);
  if (InterpreterHooks().EndApplication) InterpreterHooks().EndApplication(nCode, pszText);
}

bool CExecContext::bIsUsable() const noexcept {
  return m_nAliveMark.load() == kContextAlive && m_nState == kStateRunning;
}

void CExecContext::ResetAfterRun() noexcept {
  m_nAliveMark.exchange(kContextStopped);
  for (CExecContext*& pSub : m_apSubContexts) {
    if (!pSub) continue;
    CExecContext* pStopped = pSub;
    pSub = nullptr;
    pStopped->AskState(kStateStopped);
    pStopped->SetTreeState(kStateStopped, nullptr);
    pStopped->Release();
  }
  WaitForChildThreads();
  FreeHandles();
  // The releases below may run code: a context stopped because its thread
  // ends runs them as a running one, and gets its state back afterwards,
  // unless a stop, an end or a restart was asked meanwhile.
  const SSavedState saved = SaveState();
  if (saved.nState == kStateThreadEnding) ResetState();
  m_pCurrentElement = m_pOwnerElement = m_pWindowElement;
  ReleaseHeldCode();
  // The last user of the context's own globals frees them.
  if (m_nDefaultUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    m_clDefaultInstance.frame.Release(this);
    m_clDefaultInstance.nState = 0;
  }
  RestoreState(saved);
}

void CExecContext::WaitForChildThreads() noexcept {
  const auto pfnWait = InterpreterHooks().WaitForThread;
  if (pfnWait && m_pThread)
    for (uint32_t nThread : m_aChildThreads) pfnWait(m_pThread, nThread);
  m_aChildThreads.clear();
}

namespace {

// The code a context keeps for its handlers and pending runs.
template <class F>
void ForEachHeldCode(CExecContext& context, F&& f) noexcept {
  for (CRunningCode** ppCode : {&context.m_pPendingException, &context.m_pHeldInstance,
                                &context.m_pPendingErrorHandler, &context.m_pSavedInstance})
    f(*ppCode);
}

}  // namespace

void CExecContext::ReleaseHeldCode() noexcept {
  ForEachHeldCode(*this, [](CRunningCode*& pHeld) {
    CRunningCode* pCode = pHeld;
    pHeld = nullptr;
    if (pCode) pCode->Release();
  });
}

void CExecContext::ForgetHeldCode(const CRunningCode* pCode) noexcept {
  ForEachHeldCode(*this, [pCode](CRunningCode*& pHeld) {
    if (!pHeld || pHeld != pCode) return;
    CRunningCode* pKept = pHeld;
    pHeld = nullptr;
    pKept->Release();
  });
}

void CExecContext::SetHeldCodeInstance(CRunningCode* pCode) noexcept {
  if (!pCode) return;
  pCode->AddRef();
  if (m_pHeldInstance) m_pHeldInstance->Release();
  m_pHeldInstance = pCode;
  m_pChild = nullptr;
}

bool CExecContext::VisitInstances(IContextVisitor& visitor) noexcept {
  bool bAnswer = visitor.bVisitLink(m_pProjectLink);
  if (visitor.bVisitContext(this)) {
    if (m_pCodeInstance) bAnswer = visitor.bVisitCode(m_pCodeInstance);
    for (const SCallSave* pSave = m_pCallSave; pSave; pSave = pSave->pPrevious)
      if (pSave->pCode) bAnswer = visitor.bVisitCode(pSave->pCode);
  }
  for (CExecContext* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
    bAnswer = pChild->VisitInstances(visitor);
  return bAnswer;
}

CExecContext* CExecContext::pFirstLiveContext() noexcept {
  SLiveContexts& live = LiveContexts();
  std::lock_guard<std::recursive_mutex> guard(live.lock);
  return live.pHead;
}

void CExecContext::ForEachLiveContext(void (*visit)(CExecContext& context, void* argument) noexcept,
                                      void* argument) noexcept {
  SLiveContexts& live = LiveContexts();
  std::lock_guard<std::recursive_mutex> guard(live.lock);
  for (CExecContext* context = live.pHead; context; context = context->m_pNextContext) visit(*context, argument);
}

void CExecContext::AddRef() noexcept { m_nRefCount.fetch_add(1, std::memory_order_relaxed); }

void CExecContext::Release() noexcept {
  if (m_nRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}
