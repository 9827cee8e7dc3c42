#include "vm/startup/identity/ProjectElementWalk.h"

#include <functional>
#include <string>
#include <vector>

#include "vm/interpreter/elements/ElementNameWalk.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/identity/ProjectInformation.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"

CProject* pRunningProject(CVM& vm) noexcept {
  return vm.Run().project ? vm.Run().project->pProject() : nullptr;
}

CProject* pRunningProject() noexcept {
  CVM* vm = CVM::pGet();
  return vm ? pRunningProject(*vm) : nullptr;
}

CProjectDescription* pRunningDescription(CVM& vm) noexcept {
  return vm.Run().project ? vm.Run().project->pDescription() : nullptr;
}

CProjectDescription* pRunningDescription() noexcept {
  CVM* vm = CVM::pGet();
  return vm ? pRunningDescription(*vm) : nullptr;
}

namespace {

// The project's own elements of the kinds, in kind order, then in the
// description's order (components after the project). The names are
// gathered first: the description's index stays locked while it lists
// them, and a visitor may look elements up.
void WalkOwnElements(const CProjectDescription& project, uint32_t nKinds,
                     const std::function<bool(const std::u16string&)>& visit) {
  std::vector<std::u16string> names;
  EnumerateProjectElementsOfKinds(project, nKinds,
                                  [&](const std::u16string& name, uint32_t) { names.push_back(name); });
  for (const std::u16string& name : names)
    if (!visit(name)) return;
}

bool bWalkRunningProject(const std::u16string& parent, uint32_t nKinds,
                         const std::function<bool(const std::u16string&)>& visit) {
  return bWalkProjectElements(pRunningDescription(), parent, nKinds, visit);
}

}  // namespace

bool bWalkProjectElements(CProjectDescription* pProject, const std::u16string& parent, uint32_t nKinds,
                          const std::function<bool(const std::u16string&)>& visit) {
  if (!parent.empty()) return pProject && pProject->pFindElement(true, parent, kDescriptionSearchComponents);
  if (pProject) WalkOwnElements(*pProject, nKinds, visit);
  return true;
}

void InstallRunningProjectElementWalk() noexcept { InstallProjectElementWalk(bWalkRunningProject); }
