/*
 * Puts a timing and tracing member in front of a context's action handlers and passes each request
 * down that chain. A load-time constructor registers EnsureTimingFilter with the interpreter
 * hooks, and EnsureTimingHook then creates and links the member when the project's flags ask for
 * it. Element and method calls go through nTracedCall, which wraps nPass in tracer notices; the
 * other operations go straight to nPass. Insertion also moves the timing bit toward the end of the
 * chain.
 */
#include "vm/builtins/interception/ExecHooks.h"

#include <atomic>
#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/startup/library/TimerSource.h"

namespace {

// Bit of the flag words that makes a member time.
constexpr uint32_t kTimes = 0x1;

// The chain's first handler as it stands, without asking for the filter.
IActionHandler* pChainHead(CExecContext& context) noexcept {
  return context.m_pActionHandlers ? context.m_pActionHandlers : pContextActionHandler();
}

std::atomic<ICallTracer*> gCallTracer{nullptr};

// Every context's chain gets the timing member on the machine's clock,
// announcing its traced calls to the installed tracer.
void EnsureTimingFilter(CExecContext* pContext) noexcept {
  EnsureTimingHook(*pContext, VmTimerSource().kind, pCallTracer());
}

__attribute__((constructor)) void InstallTimingFilter() { InterpreterHooks().EnsureActionFilter = EnsureTimingFilter; }

}  // namespace

// The release store pairs with the acquire load in pCallTracer, so a thread that sees the pointer
// also sees the tracer's prior set-up. Timing members already made keep the pointer they were
// given.
void SetCallTracer(ICallTracer* pTracer) noexcept { gCallTracer.store(pTracer, std::memory_order_release); }

ICallTracer* pCallTracer() noexcept { return gCallTracer.load(std::memory_order_acquire); }

uint32_t CExecHook::nCombineFlags(uint32_t nFlags) noexcept {
  // With own flags 1 and another CExecHook next, nMine is 1; the next member takes bit 0 and
  // returns 0, which becomes this member's flag word. The last member without a next keeps the
  // bit.
  const uint32_t nMine = m_nFlags | (nFlags & kTimes);
  m_nFlags = m_pNext ? m_pNext->nCombineFlags(nMine) : nMine;
  return nFlags & ~kTimes;
}

void CExecHook::ContextEnds(CExecContext* pContext) noexcept {
  // The notice goes on first because m_pNext is gone after the delete. The member must have been
  // made with new.
  if (m_pNext) m_pNext->ContextEnds(pContext);
  delete this;
}

uint32_t CExecHook::nPass(Operation operation, CExecContext* pContext, SActionRequest* pRequest) noexcept {
  if (!m_pNext) return kActionUnsupported;
  // Read once, so Start and nStop stay paired even if the flags change while the operation runs.
  const bool bTimes = (m_nFlags & kTimes) != 0;
  if (bTimes) pRequest->stopwatch.Start(m_nClockMode);
  const uint32_t nAnswer = (m_pNext->*operation)(pContext, pRequest);
  if (bTimes) pRequest->stopwatch.nStop(m_nClockMode);
  return nAnswer;
}

#define KP_PASS_OPERATION(name)                                                            \
  uint32_t CExecHook::name(CExecContext* pContext, SActionRequest* pRequest) noexcept { \
    return nPass(&IActionHandler::name, pContext, pRequest);                             \
  }
KP_PASS_OPERATION(ExecuteElementCall)
KP_PASS_OPERATION(CallMethod)
KP_PASS_OPERATION(GetMember)
KP_PASS_OPERATION(SetMember)
KP_PASS_OPERATION(GetElementProperty)
KP_PASS_OPERATION(CallElementMethod)
KP_PASS_OPERATION(SetElementProperty)
KP_PASS_OPERATION(FindFileNumber)
KP_PASS_OPERATION(PrepareBrowse)
KP_PASS_OPERATION(BrowseFirst)
KP_PASS_OPERATION(BrowseFirstWithValue)
KP_PASS_OPERATION(BrowseNext)
KP_PASS_OPERATION(EndBrowse)
#undef KP_PASS_OPERATION

uint32_t CTimingHook::ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  return nTracedCall(&IActionHandler::ExecuteElementCall, false, pContext, pRequest);
}

uint32_t CTimingHook::CallMethod(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  return nTracedCall(&IActionHandler::CallMethod, true, pContext, pRequest);
}

uint32_t CTimingHook::nTracedCall(Operation operation, bool bOnObject, CExecContext* pContext,
                                  SActionRequest* pRequest) noexcept {
  // A call its instruction has recorded already passes untraced.
  const bool bRecorded = (pContext->m_nActionFlags & kActionCallRecorded) != 0;
  // Cleared before the call is passed on, so that calls made while it runs are not taken for
  // recorded ones.
  pContext->m_nActionFlags &= ~kActionCallRecorded;
  // Both bits of 0x20001 must be set; a request with only 0x20000 is not traced.
  const bool bTraced = m_pTracer && !bRecorded && (pRequest->nAnalysisFlags & kCommandTraced) == kCommandTraced;
  if (bTraced) m_pTracer->CallStarted(pContext, pRequest, bOnObject);
  const uint32_t nAnswer = nPass(operation, pContext, pRequest);
  if (bTraced) m_pTracer->CallEnded(pContext, pRequest, bOnObject);
  // A call sent back for a new look-up comes along again: still recorded.
  if (bRecorded && nAnswer == kActionLookUpAgain) pContext->m_nActionFlags |= kActionCallRecorded;
  return nAnswer;
}

IActionHandler* InsertExecHook(CExecHook* pMember, IActionHandler* pHead) noexcept {
  // On equal priority the new member goes in front and becomes the head, which the caller has to
  // store.
  if (pMember->nPriority() >= pHead->nPriority()) {
    pMember->SetNext(pHead);
    pMember->SetFlags(pHead->nCombineFlags(pMember->nFlags()));
    return pMember;
  }
  for (IActionHandler* pPrevious = pHead;;) {
    // The address of the link is kept, not its value, so that the new member can be written into
    // it. A handler without a link, or with an empty one, ends the search.
    IActionHandler** ppLink = pPrevious->ppNextLink();
    if (!ppLink || !*ppLink) break;
    if ((*ppLink)->nPriority() <= pMember->nPriority()) {
      pMember->SetNext(*ppLink);
      *ppLink = pMember;
      // Passing 0 adds no flag; it only runs the combination again from the head, so that the
      // timing bit moves on through the new link.
      pHead->nCombineFlags(0);
      return pHead;
    }
    pPrevious = *ppLink;
  }
  // The function owns the member from the start, so the caller must not use it after this.
  delete pMember;
  return pHead;
}

CExecContext& EnsureTimingHook(CExecContext& context, uint32_t nClockMode, ICallTracer* pTracer) noexcept {
  // The flag is set only after an insertion, so a project that does not ask yet, or a failed
  // allocation, leads to another try at the next call.
  if (context.m_nActionFlags & kActionFilterInPlace) return context;
  IProjectObject* pProject = pProjectOf(&context);
  if (!pProject || (pProject->nAnalysisFlags() & kTimes) == 0) return context;
  auto* pTiming = new (std::nothrow) CTimingHook(nClockMode, pTracer);
  if (!pTiming) return context;
  context.m_pActionHandlers = InsertExecHook(pTiming, pChainHead(context));
  context.m_nActionFlags |= kActionFilterInPlace;
  return context;
}
