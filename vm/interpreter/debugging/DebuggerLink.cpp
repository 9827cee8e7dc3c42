/*
 * Links running contexts to a debugger link and keeps the list of projects that link watches.
 * Errors, stop requests and pending debug objects pass through the free functions, which do little
 * more than find or test the link and forward the call. The watch list is shared between threads,
 * so both of its methods take m_watchedLock.
 */
#include "vm/interpreter/debugging/DebuggerLink.h"

#include <algorithm>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/VmServices.h"

void DebuggerNotifyError(CDebuggerLink* pLink, bool bHandled, CXError* pError, CExecContext* pContext) noexcept {
  if (pLink) pLink->NotifyError(bHandled, pError, pContext);
}

void RaiseDebuggerRefusal(CExecContext* pContext, CDebuggerLink* pLink) noexcept {
  // The context raises its own copy, not the link's error object. The link must not be null here.
  pContext->m_clError.CopyFrom(pLink->m_clError);
  pContext->RaiseError(&pContext->m_clError);
}

bool DebuggerStopHere(CDebuggerLink* pLink, SThreadRecord* pThread, int32_t nFlag, int32_t nLine,
                      int32_t nMode) noexcept {
  // No link and a refusal both answer false, so the caller must know which it was before it asks
  // for the link's error.
  return pLink && pLink->bStop(pThread, nFlag, nLine, nMode);
}

bool bTakeDebugObjects(CExecContext* pContext, uint32_t nFirst, uint32_t nSecond) noexcept {
  const SProjectLink* pLink = pContext->m_pProjectLink;
  CDebuggerLink* pDebugger = pLink && pLink->pProject ? pLink->pProject->pDebuggerLink() : nullptr;
  // Having no project or no link is not a failure: there is simply nothing to take.
  if (!pDebugger) return true;
  return TakePendingDebugObjects(pContext, nFirst, nSecond, uint32_t(nGetVmService(kVmServiceFlags)), pDebugger,
                                 &pDebugger->m_PendingObjects, &pContext->m_DebugObjects);
}

void CDebuggerLink::WatchProject(const IProjectObject* pProject, bool bWatch) noexcept {
  std::lock_guard<std::mutex> lock(m_watchedLock);
  const auto found = std::find(m_watched.begin(), m_watched.end(), pProject);
  if (!bWatch) {
    if (found != m_watched.end()) m_watched.erase(found);
    return;
  }
  // A project is listed once at most, so a single erase is enough to stop watching it, however
  // often it was named.
  if (found != m_watched.end()) return;
  try {
    m_watched.push_back(pProject);
  } catch (...) {
    // Out of memory: the project stays unwatched, as if never named.
  }
}

bool CDebuggerLink::bWatchesProject(const IProjectObject* pProject) const noexcept {
  std::lock_guard<std::mutex> lock(m_watchedLock);
  return pProject && std::find(m_watched.begin(), m_watched.end(), pProject) != m_watched.end();
}
