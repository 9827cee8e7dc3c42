#include "vm/startup/run/RunningProjectObject.h"

#include <atomic>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/code/project/Project.h"

namespace {

std::atomic<CRunningProjectObject*> g_pCurrent{nullptr};

IProjectObject* pCurrentProject() noexcept { return g_pCurrent.load(std::memory_order_acquire); }

void ForgetLinksOfContext(CExecContext& context, void* project) noexcept {
  SProjectLink* link = context.m_pProjectLink;
  if (link && link->pProject == static_cast<IProjectObject*>(project)) link->pProject = nullptr;
}

}  // namespace

CDebuggerLink* CRunningProjectObject::pDebuggerLink() noexcept { return pRunDebuggerLink(); }

uint32_t CRunningProjectObject::nLanguageNumber() noexcept {
  return m_project ? uint32_t(m_project->Texts().nLanguage()) : 0;
}

// The run started for debugging debugs its project: the link watches it.
void CRunningProjectObject::MakeCurrent() noexcept {
  g_pCurrent.store(this, std::memory_order_release);
  if (CDebuggerLink* link = pRunDebuggerLink()) link->WatchProject(this, true);
}

CRunningProjectObject::~CRunningProjectObject() {
  CRunningProjectObject* self = this;
  g_pCurrent.compare_exchange_strong(self, nullptr);
  if (CDebuggerLink* link = pRunDebuggerLink()) link->WatchProject(this, false);
  ForgetUnownedLinksTo(this);
  CExecContext::ForEachLiveContext(ForgetLinksOfContext, static_cast<IProjectObject*>(this));
}

void InstallCurrentProject() noexcept { InterpreterHooks().pCurrentProject = pCurrentProject; }
