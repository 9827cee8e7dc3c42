#pragma once
// The automation bridge's handle operations that object references use.
// The bridge installs itself when it is loaded; without it handles are
// neither duplicated nor released.
#include <cstdint>

struct CStackEntry;

class IAutomationHandles {
 public:
  virtual void* pDuplicate(void* pHandle) noexcept = 0;
  virtual void ReleaseHandle(void* pHandle) noexcept = 0;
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
