#include "vm/startup/messages/MessageLanguage.h"

#include <string>

#include "common/files/PathHelpers.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/run/RunRoad.h"

namespace {

const CProjectDescription* pLoadedDescription(CVM& vm) noexcept {
  const CRunProject* project = vm.Run().project.get();
  return project && project->bProjectLoaded() ? project->pDescription() : nullptr;
}

// The run's language follows the regional settings of the nation.
bool bSwitchLanguage(CVM& vm, const CProjectDescription& description, uint32_t nation, uintptr_t passOn) noexcept {
  const RegionalSettingsRef settings = description.pRegionalSettings(nation);
  if (!settings) return true;
  const uint32_t language = settings->nLocaleWord() ? settings->nLocaleWord() : settings->nLocaleId();
  if (!language) return true;
  uint32_t previousSet = 0;
  uint32_t previousId = 0;
  return vm.bSetCharacterSet(settings->nCharacterSet(), language, &previousSet, &previousId, passOn);
}

// The file part of a stored path, found in the program's folder.
std::u16string TranslationFileOf(CVM& vm, const std::u16string& stored) {
  return vm.Run().programFolder + FileNameOf(stored);
}

// The project's message file of the nation goes to every loaded component;
// an entry without a path takes the translation away; no entry keeps it.
void ApplyMessageFile(CVM& vm, const CProjectDescription& description, uint32_t nation) {
  for (const SMessageFile& entry : description.Settings().messageFiles) {
    if (entry.nation != nation) continue;
    CloseVmTranslation();
    const std::u16string path = entry.path.empty() ? std::u16string() : TranslationFileOf(vm, entry.path);
    if (CComponentManager* manager = vm.pManager()) {
      manager->nSetTranslationPath(path.empty() ? nullptr : path.c_str());
    } else {
      SetVmTranslationPath(path.empty() ? nullptr : path.c_str());
    }
    return;
  }
}

}  // namespace

bool bSetMessageLanguage(CVM& vm, uint32_t nation, bool* changed, uintptr_t passOn) noexcept {
  const bool same = nation == vm.nNation && !vm.bNationNotSet;
  if (changed) *changed = !same;
  vm.bNationNotSet = false;
  vm.nNation = nation;
  const CProjectDescription* description = pLoadedDescription(vm);
  return !description || bApplyProjectNation(vm, *description, nation, passOn);
}

bool bApplyProjectNation(CVM& vm, const CProjectDescription& description, uint32_t nation,
                         uintptr_t passOn) noexcept {
  if (!bSwitchLanguage(vm, description, nation, passOn)) return false;
  try {
    ApplyMessageFile(vm, description, nation);
  } catch (...) {
  }
  return true;
}
