#pragma once
// Calls an operation of an interface object of another component by its
// slot number in the object's table of operations (the object's first word),
// for the host objects of which only a few operations are used.
#include <cstdint>

template <class Result, class... Args>
Result CallSlot(void* object, uint32_t slot, Args... args) noexcept {
  using Operation = Result (*)(void*, Args...);
  void** table = *static_cast<void***>(object);
  return reinterpret_cast<Operation>(table[slot])(object, args...);
}

// Slots of the host objects the compiler calls.
enum HostSlot : uint32_t {
  kSlotReleaseObject = 6,        // any interface object: release
  kSlotEnvironmentPart = 8,      // environment: sub-object by number
  kSlotObjectRequest = 13,       // object service: object of (class, component, ...)
  kSlotEnvironmentProject = 16,  // environment: the project value
  kSlotProjectValue = 34,        // project: the project value
  kSlotPresentNames = 38,        // project: present element names to a collector
  kSlotLanguageLevel = 41,       // environment: the language level
};
