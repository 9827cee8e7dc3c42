#include "controls/objectmodel/application/ProjectServices.h"

#include "common/component/ComponentManager.h"
#include "common/component/MachineInterface.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/savedstate/SavedState.h"

namespace {

// The machine's object that provides the persistence store, and what its
// operation 7 is asked for.
constexpr uintptr_t kPersistenceProvider = 8;
constexpr uint32_t kProviderHandle = 7;
constexpr uintptr_t kHandleOfStore = 2;
constexpr char16_t kPersistenceName[] = u"Persistance";
// The words the manager's wrap takes for the store, in order.
constexpr uintptr_t kWrapFirst = 1, kWrapSecond = 4, kWrapThird = 1;

}  // namespace

IVmProject* pAskVmProject(IComponentManager* manager) noexcept {
  if (!manager) return nullptr;
  return static_cast<IVmProject*>(manager->pclCreateObject(kClassVmProject, kVmComponent, kVmProjectName, nullptr));
}

IPersistenceStore* pAskPersistenceStore(void* machine, IComponentManager* manager) noexcept {
  if (!machine || !manager) return nullptr;
  CXError error;
  void* provider = pMachineObject(machine, kPersistenceProvider, reinterpret_cast<uintptr_t>(&error));
  if (!provider) return nullptr;
  auto handle = CallNumberedOperation<uintptr_t>(provider, kProviderHandle, kHandleOfStore);
  return static_cast<IPersistenceStore*>(
      manager->pclWrapLibrary(reinterpret_cast<void*>(handle), kWrapFirst, kWrapSecond, kWrapThird,
                              kPersistenceName, &error));
}
