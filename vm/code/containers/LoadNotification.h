#pragma once
// The virtual machine's load-notification interface: told when a library
// container has been opened (what 9, with its path). None is installed
// until the host asks for notices.
#include <cstdint>

class ILoadNotification {
 public:
  virtual void Notify(void* context, uint32_t what, const char16_t* path) noexcept = 0;

 protected:
  ~ILoadNotification() = default;
};

inline constexpr uint32_t kNotifyContainerOpened = 9;

void SetLoadNotification(ILoadNotification* notification) noexcept;
ILoadNotification* pLoadNotification() noexcept;
