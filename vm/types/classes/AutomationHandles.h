#pragma once
// The handle operations of values of codes 72 and 4168, which object
// references, slots and storage use. The native layer installs the service
// at library start; without one handles are neither duplicated nor released.
#include <cstdint>

struct CStackEntry;

class IAutomationHandles {
 public:
  virtual void* pDuplicate(void* pHandle) noexcept = 0;
  virtual void ReleaseHandle(void* pHandle) noexcept = 0;
  // The handle of an automation object the automation creation made (its
  // interface, whose one reference the handle takes over); null, with the
  // reference given back, when no handle can be made.
  virtual void* pHandleOfObject(void* pInterface) noexcept { return pInterface; }
  // The automation object a handle stands for (its interface, with a
  // reference of its own); null for a handle of another owner.
  virtual void* pObjectOfHandle(void*) noexcept { return nullptr; }
  // A value made an automation object (its new handle in *ppHandle): 1
  // done, 2 refused without an error, anything else not convertible.
  virtual int32_t nHandleFromValue(const CStackEntry&, void**) noexcept { return 0; }
  // An automation value a variable keeps beside its storage: written back
  // into the storage of the code when the storage is freed, then freed.
  virtual void WriteBackValue(void*, void*, uint16_t) noexcept {}
  virtual void FreeValue(void*) noexcept {}

 protected:
  ~IAutomationHandles() = default;
};

void SetAutomationHandles(IAutomationHandles* pBridge) noexcept;
IAutomationHandles* pAutomationHandles() noexcept;
