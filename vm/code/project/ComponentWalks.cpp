// Walks over the component projects a project loaded: visits, notices and
// the run level go to the components first (recursively), then to the
// project itself.
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"

namespace {

constexpr uint32_t kLowRunLevel = 10;

}  // namespace

void CProject::ForEachComponentProject(const std::function<void(CProject&)>& visit, bool includeSelf) {
  for (const auto& link : m_loadedLinks)
    if (link->project && link->project != this) link->project->ForEachComponentProject(visit, true);
  if (includeSelf) visit(*this);
}

void CProject::NotifyComponents(const CXError& notice, bool toContext) {
  IProjectRuntime* runtime = m_environment.runtime;
  if (toContext && runtime) runtime->Notice(notice);
  for (const auto& link : m_loadedLinks)
    if (link->project && link->project != this) link->project->NotifyComponents(notice, toContext);
}

void CProject::SetRunLevel(uint32_t level) {
  ForEachComponentProject(
      [level](CProject& project) {
        project.m_runLevel = level;
        project.m_lowRunLevel = level <= kLowRunLevel;
      },
      true);
}
