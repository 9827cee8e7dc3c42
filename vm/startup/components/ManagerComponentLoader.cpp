#include "vm/startup/components/ManagerComponentLoader.h"

#include "vm/code/project/ProjectTypeContext.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/dictionary/LanguageDictionary.h"

int32_t CManagerComponentLoader::nSlotCount() noexcept { return CLanguageDictionary::kComponentSlots; }

IComponentRecord* CManagerComponentLoader::pLoadComponent(int32_t number) noexcept {
  // A component that is missing or cannot load is left out quietly: the
  // compiler then knows none of its names.
  CComponentRecord* record = m_manager.pRecord(number, false, nullptr);
  if (!record || !m_manager.bEnsureLoaded(uint32_t(number), record, kLoadQuiet, true, nullptr)) return nullptr;
  return record;
}

void RegisterEveryComponent(IComponentManager& manager, CLanguageDictionary& dictionary) noexcept {
  auto* loading = dynamic_cast<CComponentManager*>(&manager);
  if (!loading) return;
  try {
    CManagerComponentLoader loader(*loading);
    dictionary.bRegisterAllComponents(loader);
  } catch (...) {
    // the names of the components not reached stay unknown
  }
}

namespace {

// A project's type names reach the types of components not loaded yet.
void RegisterEveryComponentOfTheMachine() noexcept {
  CVM* vm = CVM::pGet();
  CComponentManager* manager = vm ? vm->pManager() : nullptr;
  CLanguageDictionary* dictionary = vm ? vm->pDictionary() : nullptr;
  if (manager && dictionary) RegisterEveryComponent(*manager, *dictionary);
}

[[maybe_unused]] const bool gbRegistrarInstalled =
    (SetEveryComponentRegistrar(RegisterEveryComponentOfTheMachine), true);

}  // namespace
