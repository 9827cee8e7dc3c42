#pragma once
// A holder of a counted interface and a value: storing a new interface adds
// a reference to it (its operation 1) and releases the one it replaces
// (operation 2).
#include <cstdint>

class ICountedInterface {
 public:
  virtual void Reserved0() noexcept {}
  virtual uint32_t AddReference() noexcept = 0;  // 1
  virtual uint32_t Release() noexcept = 0;       // 2

 protected:
  ~ICountedInterface() = default;
};

struct CountedInterfaceHolder {
  ICountedInterface* object = nullptr;
  uintptr_t value = 0;
};

void SetCountedInterface(CountedInterfaceHolder* holder, ICountedInterface* object, uintptr_t unused,
                         uintptr_t value) noexcept;
