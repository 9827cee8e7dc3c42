#include "vm/startup/run/RunningProjectObject.h"

#include <atomic>

#include "vm/Source/DebuggerLink.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterHooks.h"
#include "vm/code/project/Project.h"

namespace {

std::atomic<CRunningProjectObject*> g_pCurrent{nullptr};

IProjectObject* pCurrentProject() noexcept { return g_pCurrent.load(std::memory_order_acquire); }

}  // namespace

CDebuggerLink* CRunningProjectObject::pDebuggerLink() noexcept { return pRunDebuggerLink(); }

uint32_t CRunningProjectObject::nLanguageNumber() noexcept {
  return m_project ? uint32_t(m_project->Texts().nLanguage()) : 0;
}

void CRunningProjectObject::MakeCurrent() noexcept {
  g_pCurrent.store(this, std::memory_order_release);
  InterpreterHooks().pCurrentProject = pCurrentProject;
}

CRunningProjectObject::~CRunningProjectObject() {
  CRunningProjectObject* self = this;
  if (g_pCurrent.compare_exchange_strong(self, nullptr)) InterpreterHooks().pCurrentProject = nullptr;
}
