/*
 * Obtains the image factory from a component manager through a temporary gate.
 */
#include "common/component/ImageInterfaces.h"

#include "common/component/ComponentManager.h"

CImageFactory* pTakeImageFactory(IComponentManager* manager) noexcept {
  if (!manager) return nullptr;
  auto* gate = static_cast<CImageLibraryProxy*>(
      manager->pclCreateObject(kImageGateClass, kImageComponent, kImageGateName, nullptr));
  if (!gate) return nullptr;
  CImageFactory* factory = gate->pGetFactory();
  // Runs for a null factory too, or the gate's reference would leak.
  gate->Release();
  return factory;
}
