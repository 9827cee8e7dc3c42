#include "vm/startup/run/RunningProjectObject.h"

#include "vm/Source/DebuggerLink.h"
#include "vm/Source/ExecContext.h"
#include "vm/code/project/Project.h"

CDebuggerLink* CRunningProjectObject::pDebuggerLink() noexcept { return pRunDebuggerLink(); }

uint32_t CRunningProjectObject::nLanguageNumber() noexcept {
  return m_project ? uint32_t(m_project->Texts().nLanguage()) : 0;
}
