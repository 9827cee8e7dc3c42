#pragma once
#include "common/component/ComponentManager.h"
#include "common/component/ObjGate.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/objectmodel/gate/LanguageProxy.h"

// The manager of the machine's start, which makes the library's gate and
// no other object.
class GateManager final : public IComponentManager {
 public:
  using IComponentManager::pclCreateObject;
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t*, CXError*) noexcept override {
    if (classId != kClassObjGate || component != kControlsComponent) return nullptr;
    return static_cast<IObjGate*>(CLanguageProxy::pCreate());
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
};
