/*
 * Lends an execution context to a thread that asks and keeps it in a thread slot, so later
 * requests on that thread answer the same one. pAcquireContext takes an idle context or makes a
 * new one, gives it a site and fills the slot; ReleaseContext or the end of the thread brings it
 * back through GiveBackContext, which wipes it for the next borrower. One mutex guards both lists
 * and the counts, while new contexts are built outside it. SetContextPoolHost has to run before
 * the first pQueryContextPool, which reads the host once.
 */
#include "vm/variables/timers/ContextPool.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "common/strings/CRefString.h"
#include "platform/Threads.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

std::atomic<IContextPoolHost*> gpPoolHost{nullptr};

void ResetThreadRecord(SThreadRecord& record) noexcept {
  record.m_nExceptionState = kExceptionNone;
  record.m_pExceptionContext = nullptr;
  record.m_clException.Reset();
  record.m_nNativeStackLimit = 0;
  record.m_bStackReserve = false;
  record.m_nErrorStatus = 0;
  record.m_pErrorContext = nullptr;
}

}  // namespace

CContextPool::CContextPool(IContextPoolHost* pHost) noexcept
    : m_pHost(pHost), m_slot(platform::AllocateThreadSlot(ThreadEnded)) {}

// m_all owns the contexts and m_free only points at idle ones, so deleting through m_all covers
// both.
CContextPool::~CContextPool() {
  if (m_slot != platform::kNoThreadSlot) platform::FreeThreadSlot(m_slot);
  for (SLentContext* pLent : m_all) delete pLent;
}

// A thread that ends while it still holds a lent context gives it back.
void CContextPool::ThreadEnded(void* pValue) {
  auto* pLent = static_cast<SLentContext*>(pValue);
  pLent->pPool->GiveBackContext(pLent);
}

SLentContext* CContextPool::pThreadLent() noexcept {
  if (m_slot == platform::kNoThreadSlot) return nullptr;
  return static_cast<SLentContext*>(platform::GetThreadSlotValue(m_slot));
}

// Requests are not counted: after several calls on one thread, a single ReleaseContext gives the
// context back. pSource matters only when the thread has no context yet; a source from outside
// this pool has no site here, so the host describes one.
CExecContext* CContextPool::pAcquireContext(CExecContext* pSource) noexcept {
  if (SLentContext* pLent = pThreadLent()) return &pLent->context;
  if (m_slot == platform::kNoThreadSlot) return nullptr;
  pGetThreadPools();
  SLentContext* pLent = pTakeContext();
  if (!pLent) return nullptr;
  const SExecutionSite* pSourceSite = pSource ? pSiteOf(pSource) : nullptr;
  if (pSourceSite) {
    pLent->site = CopyOfSite(*pSourceSite);
  } else {
    pLent->site = SExecutionSite{};
    if (m_pHost) m_pHost->DescribeCurrentSite(&pLent->site);
  }
  pLent->nThreadId = platform::CurrentThreadId();
  platform::SetThreadSlotValue(m_slot, pLent);
  return &pLent->context;
}

void CContextPool::ReleaseContext(CExecContext* pContext, uint32_t) noexcept {
  SLentContext* pLent = pThreadLent();
  if (!pLent || &pLent->context != pContext || !pLent->bLent) return;
  // The slot is emptied first, so the end of the thread cannot give the same context back again,
  // which would lower m_nInUse twice and list the context twice as idle.
  platform::SetThreadSlotValue(m_slot, nullptr);
  GiveBackContext(pLent);
  FreeThreadPools();
}

void* CContextPool::pGetCompilerService(CXError* pError) noexcept {
  return m_pHost ? m_pHost->pGetCompilerService(pError) : nullptr;
}

CExecContext* CContextPool::pGetThreadContext() noexcept {
  SLentContext* pLent = pThreadLent();
  return pLent ? &pLent->context : nullptr;
}

void CContextPool::ApplyToThreadContext(IContextTarget* pTarget) noexcept {
  if (CExecContext* pContext = pGetThreadContext(); pContext && pTarget) pTarget->UseContext(pContext);
}

SLentContext* CContextPool::pTakeContext() noexcept {
  {
    std::lock_guard<std::mutex> held(m_lock);
    // Counted before the context exists and taken back on failure: with 3 in use, a failed fourth
    // leaves m_nInUse at 3 but m_nGreatest at 4 or more.
    ++m_nInUse;
    m_nGreatest = std::max(m_nGreatest, m_nInUse);
    if (!m_free.empty()) {
      SLentContext* pLent = m_free.back();
      m_free.pop_back();
      return pLent;
    }
  }
  // A new context, made outside the section.
  auto* pLent = new (std::nothrow) SLentContext;
  bool bRecorded = false;
  if (pLent && pLent->context.bReserveStack()) {
    // A set pPool also marks that the stack was reserved; the next test relies on it.
    pLent->pPool = this;
    pLent->context.m_nKind = kLentContextKind;
    pLent->context.m_pThread = &pLent->record;
  }
  if (pLent && pLent->pPool && (!m_pHost || m_pHost->bStartContext(&pLent->context))) {
    std::lock_guard<std::mutex> held(m_lock);
    try {
      m_all.push_back(pLent);
      bRecorded = true;
      // Room for every context in the free list: giving one back never fails.
      m_free.reserve(m_all.size());
    } catch (...) {
      // The entry went in but the reserve failed; it must come out again, since the context is
      // deleted below.
      if (bRecorded) m_all.pop_back();
      bRecorded = false;
    }
  }
  if (bRecorded) return pLent;
  delete pLent;
  std::lock_guard<std::mutex> held(m_lock);
  --m_nInUse;
  return nullptr;
}

// Needs a context that is currently lent. The stack is popped under m_lock, which is not
// recursive, so nothing a Pop sets off may call the pool's locking methods.
void CContextPool::GiveBackContext(SLentContext* pLent) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  --m_nInUse;
  ResetThreadRecord(pLent->record);
  pLent->nThreadId = 0;
  CExecContext& context = pLent->context;
  while (context.m_pStackTop > context.m_pStackBase) context.Pop();
  context.ResetState();
  pLent->site = SExecutionSite{};
  m_free.push_back(pLent);  // within the room reserved when it was made
}

const SExecutionSite* CContextPool::pSiteOf(const CExecContext* pContext) noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  for (SLentContext* pLent : m_all)
    if (&pLent->context == pContext) return &pLent->site;
  return nullptr;
}

uint32_t CContextPool::nInUse() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_nInUse;
}

uint32_t CContextPool::nGreatestInUse() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_nGreatest;
}

size_t CContextPool::nIdle() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_free.size();
}

void SetContextPoolHost(IContextPoolHost* pHost) noexcept { gpPoolHost.store(pHost); }

IContextPool* pQueryContextPool() noexcept {
  static CContextPool* const pPool = new (std::nothrow) CContextPool(gpPoolHost.load());
  return pPool;
}

bool bEndsWithText(const CRefString& text, const char16_t* pszSuffix) noexcept {
  const char16_t* pszText = text.pszGet();
  if (!pszSuffix) return true;
  const std::u16string_view suffix(pszSuffix);
  const std::u16string_view whole = pszText ? std::u16string_view(pszText, text.nWideLength()) : std::u16string_view{};
  // The length test comes first because the subtraction would wrap for a longer suffix. For
  // abc.dll and .dll the lengths 7 and 4 make the comparison start at index 3.
  return whole.size() >= suffix.size() && whole.substr(whole.size() - suffix.size()) == suffix;
}
