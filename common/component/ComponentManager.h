#pragma once
#include <cstdint>

#include "platform/Modules.h"

class CXError;

// The virtual machine's component manager (its service 7) as the library side
// uses it: the object factory and the module handles of the components. Its
// operations keep the manager's fixed order; the slots the library side never
// calls do nothing here.
class IComponentManager {
 public:
  virtual void Slot0() noexcept {}
  virtual void Slot1() noexcept {}
  virtual void Slot2() noexcept {}
  virtual void Slot3() noexcept {}
  virtual void Slot4() noexcept {}
  virtual void Slot5() noexcept {}
  virtual void Slot6() noexcept {}
  // 7: a new object of that class in that component, loading the component
  // when needed; null with the error filled on failure. The name is kept for
  // the record only.
  virtual void* pCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                              CXError* error) noexcept = 0;
  virtual void Slot8() noexcept {}
  virtual void Slot9() noexcept {}
  virtual void Slot10() noexcept {}
  // 11: the module handle of that component, loading it when needed.
  virtual platform::ModuleHandle pComponentModule(uint32_t componentNumber, CXError* error) noexcept = 0;

 protected:
  ~IComponentManager() = default;
};
