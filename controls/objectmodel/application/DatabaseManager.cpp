/*
 * Creates the database manager's gate for one question and releases it again, so no reference is
 * held between calls.
 */
#include "controls/objectmodel/application/DatabaseManager.h"

#include "common/component/ComponentManager.h"

uintptr_t nAskDatabasePumping(IComponentManager* manager) noexcept {
  if (!manager) return 0;
  auto* gate = static_cast<IDatabaseManager*>(
      manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, nullptr));
  if (!gate) return 0;
  // Read before Release, after which the gate may be gone.
  uintptr_t pumping = gate->nPumpingMessages();
  gate->Release();
  return pumping;
}
