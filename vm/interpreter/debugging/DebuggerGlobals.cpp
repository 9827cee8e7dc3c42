#include "vm/interpreter/debugging/DebuggerGlobals.h"

#include <atomic>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Set in a context's options while its globals are being listed.
constexpr uint32_t kListingGlobals = 0x2;

void ListOwnGlobals(CExecContext* pContext, CDebuggerLink* pDebugger, IDebuggerVariableFilter* pFilter,
                    std::vector<IDebuggerVariable*>* pList) noexcept {
  const CVariableFrame& globals = pContext->m_pDefaultInstance->frame;
  for (uint32_t i = 0; i < globals.nCount(); ++i) {
    CVariable* pGlobal = globals.pAt(i);
    const char16_t* pszName = pGlobal ? pGlobal->pszGetName() : nullptr;
    IDebuggerVariable* pVariable = pDebugger->pDescribeGlobal(pszName ? pszName : u"");
    if (!pVariable) continue;
    if (pFilter->bAccepts(pVariable)) {
      try {
        pList->push_back(pVariable);
        continue;
      } catch (...) {
      }
    }
    pVariable->Release();
  }
}

}  // namespace

std::atomic<CDebuggerLink*> gpRunDebuggerLink{nullptr};

void SetRunDebuggerLink(CDebuggerLink* pLink) noexcept { gpRunDebuggerLink = pLink; }

CListeningPause::CListeningPause() noexcept {
  CDebuggerLink* pLink = pRunDebuggerLink();
  m_pPaused = pLink && pLink->bPauseListening() ? pLink : nullptr;
}

// A link closed meanwhile listens no more.
CListeningPause::~CListeningPause() {
  if (m_pPaused && m_pPaused == pRunDebuggerLink()) m_pPaused->ResumeListening();
}

SDebuggerStarter& DebuggerStarter() noexcept {
  static SDebuggerStarter starter{};
  return starter;
}

CExecContext* pListGlobalsForDebugger(CExecContext* pContext, IDebuggerVariableFilter* pFilter,
                                      std::vector<IDebuggerVariable*>* pList) noexcept {
  if (pContext->m_nOptions & kListingGlobals) return pContext;
  pContext->m_nOptions |= kListingGlobals;
  IProjectObject* pProject = pProjectOf(pContext);
  if (CDebuggerLink* pDebugger = pProject ? pProject->pDebuggerLink() : nullptr)
    ListOwnGlobals(pContext, pDebugger, pFilter, pList);
  CExecContext* pOwner = pContext->m_pOwnerContext;
  CExecContext* pStop = pOwner;
  if (pOwner && pOwner != pContext && pProjectOf(pOwner) == pProject)
    pStop = pListGlobalsForDebugger(pOwner, pFilter, pList);
  pContext->m_nOptions &= ~kListingGlobals;
  return pStop;
}
