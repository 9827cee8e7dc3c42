#include "vm/startup/identity/ProjectElementWalk.h"

#include <functional>
#include <string>

#include "vm/Source/ElementNameWalk.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/identity/ProjectInformation.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr uint32_t kKindBitCount = 32;

CProjectDescription* pRunningDescription() noexcept {
  CVM* vm = CVM::pGet();
  return vm && vm->Run().project ? vm->Run().project->pDescription() : nullptr;
}

// The project's own elements of the kinds, in kind order, then in the
// description's order (components after the project).
void WalkOwnElements(const CProjectDescription& project, uint32_t nKinds,
                     const std::function<bool(const std::u16string&)>& visit) {
  bool bGoOn = true;
  for (uint32_t kind = 0; bGoOn && kind < kKindBitCount; ++kind) {
    if (!(nKinds & (1u << kind))) continue;
    EnumerateProjectElements(project, kind, 0, [&](const std::u16string& name, uint32_t) {
      if (bGoOn) bGoOn = visit(name);
    });
  }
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
