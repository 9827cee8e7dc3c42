#include "controls/objectmodel/application/ProjectServices.h"

#include "common/component/ComponentManager.h"

IVmProject* pAskVmProject(IComponentManager* manager) noexcept {
  if (!manager) return nullptr;
  return static_cast<IVmProject*>(manager->pclCreateObject(kClassVmProject, kVmComponent, kVmProjectName, nullptr));
}
