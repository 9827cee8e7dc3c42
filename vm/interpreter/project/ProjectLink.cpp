/*
 * Makes and frees project links and keeps a process-wide list of those no context owns yet. A new
 * link enters the list and leaves it when a context takes it or it is freed. One mutex guards the
 * list, and the functions that use it lock it themselves.
 */
#include "vm/interpreter/project/ProjectLink.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

struct SUnownedLinks {
  std::mutex lock;
  std::vector<SProjectLink*> links;
};

SUnownedLinks& UnownedLinks() {
  static SUnownedLinks list;
  return list;
}

}  // namespace

SProjectLink* pNewProjectLink(IProjectObject* pProject) noexcept {
  auto* pLink = new (std::nothrow) SProjectLink;
  if (!pLink) return nullptr;
  pLink->pProject = pProject;
  SUnownedLinks& list = UnownedLinks();
  std::lock_guard<std::mutex> guard(list.lock);
  try {
    list.links.push_back(pLink);
  } catch (...) {
    // A link that could not be listed is not handed out, so a new link is always found in the list
    // until it is taken.
    delete pLink;
    return nullptr;
  }
  return pLink;
}

void TakeProjectLink(SProjectLink* pLink) noexcept {
  SUnownedLinks& list = UnownedLinks();
  std::lock_guard<std::mutex> guard(list.lock);
  // Removing a link that is not listed changes nothing.
  list.links.erase(std::remove(list.links.begin(), list.links.end(), pLink), list.links.end());
}

// Only listed links are cleared; a link already taken by a context keeps its project pointer.
void ForgetUnownedLinksTo(const IProjectObject* pProject) noexcept {
  SUnownedLinks& list = UnownedLinks();
  std::lock_guard<std::mutex> guard(list.lock);
  for (SProjectLink* pLink : list.links)
    if (pLink->pProject == pProject) pLink->pProject = nullptr;
}

bool bProjectLinkUnowned(const SProjectLink* pLink) noexcept {
  SUnownedLinks& list = UnownedLinks();
  std::lock_guard<std::mutex> guard(list.lock);
  // Compares addresses only and never reads through the link.
  return std::find(list.links.begin(), list.links.end(), pLink) != list.links.end();
}

void FreeProjectLink(SProjectLink* pLink) noexcept {
  if (!pLink) return;
  // Unlisted before the delete, so that no walk of the list meets a freed record. The mutex is not
  // recursive, so this must not be called with the list locked.
  TakeProjectLink(pLink);
  HStrFree(&pLink->pszName);
  delete pLink;
}

void NotifyDebuggerElementCall(CExecContext* pContext, uint32_t nComponent, uint32_t nElement,
                               const CStackEntry& result) noexcept {
  if (!pContext->m_pCodeInstance) return;
  if (CDebuggerLink* pDebugger = pActiveDebuggerLink(pContext->m_pProjectLink))
    pDebugger->ElementCallReturned(*pContext->m_pCodeInstance, nComponent, nElement, result);
}

IProjectObject* pProjectOf(const CExecContext* pContext) noexcept {
  return pContext && pContext->m_pProjectLink ? pContext->m_pProjectLink->pProject : nullptr;
}
