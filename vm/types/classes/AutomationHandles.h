#pragma once
// The automation bridge's handle operations that object references use.
// The bridge installs itself when it is loaded; without it handles are
// neither duplicated nor released.
class IAutomationHandles {
 public:
  virtual void* pDuplicate(void* pHandle) noexcept = 0;
  virtual void ReleaseHandle(void* pHandle) noexcept = 0;

 protected:
  ~IAutomationHandles() = default;
};

void SetAutomationHandles(IAutomationHandles* pBridge) noexcept;
IAutomationHandles* pAutomationHandles() noexcept;
