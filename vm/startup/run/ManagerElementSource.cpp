#include "vm/startup/run/ManagerElementSource.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/ComponentRecord.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/dictionary/ElementRecords.h"

bool CManagerElementSource::bLoadComponentElementTables(int32_t component, uint32_t loadWord, void*,
                                                        SComponentEntry* entry, CXError* error) noexcept {
  CComponentManager* manager = m_vm.pManager();
  if (!manager || component < 0) {
    if (error) error->SetError(VmModuleInfo(), kErrComponentNumberUnknown, component);
    return false;
  }
  auto* library = static_cast<CComponentBase*>(m_vm.pLoadComponent(uint32_t(component), loadWord, nullptr));
  if (!library) {
    if (error) error->CopyFrom(m_vm.Error());
    return false;
  }
  CComponentRecord* record = manager->pRecord(component, true, error);
  if (!record || !record->info) return false;
  entry->pLibrary = library;
  entry->nFunctionCount = uint32_t(record->info(kInfoFunctionCount, 0));
  entry->pFunctions = reinterpret_cast<const SElementRecord*>(record->info(kInfoFunctions, 0));
  entry->nVariableCount = uint32_t(record->info(kInfoVariableCount, 0));
  entry->pVariables = reinterpret_cast<const SElementRecord*>(record->info(kInfoVariables, 0));
  return true;
}

const char16_t* CManagerElementSource::pszComponentName(int32_t component) noexcept {
  CComponentManager* manager = m_vm.pManager();
  CComponentRecord* record = manager ? manager->pRecordAt(component) : nullptr;
  return record ? record->fileName.c_str() : nullptr;
}

CComponentBase* CManagerElementSource::pManagerLibraryObject(int32_t component) noexcept {
  CComponentManager* manager = m_vm.pManager();
  CComponentRecord* record = manager ? manager->pRecordAt(component) : nullptr;
  return record ? record->libraryObject : nullptr;
}

int32_t CManagerElementSource::nPlatformCode() noexcept {
  CComponentManager* manager = m_vm.pManager();
  return manager ? manager->nPlatformCode() : 0;
}

const char16_t* CManagerElementSource::pszPlatformName() noexcept { return m_vm.productAndPlatform.c_str(); }
