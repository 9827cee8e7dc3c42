/*
 * Holds sets of object addresses, each set under its own mutex, so that a number can be tested for
 * membership before it is used as a pointer.
 */
#include "controls/objectmodel/windows/LiveRegistry.h"

void CLiveRegistry::Add(const void* object) noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  // The insertion can run out of memory, and an exception leaving a noexcept function would end
  // the process. An object that could not be added is simply treated as not live.
  try {
    live_.insert(reinterpret_cast<uintptr_t>(object));
  } catch (...) {
  }
}

void CLiveRegistry::Remove(const void* object) noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  live_.erase(reinterpret_cast<uintptr_t>(object));
}

bool CLiveRegistry::bContains(uintptr_t address) const noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  // Zero is never live, even if a null pointer was added.
  return address && live_.count(address) != 0;
}

size_t CLiveRegistry::nCount() const noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  return live_.size();
}

CLiveRegistry& LiveOwnerDrawnItems() noexcept {
  static CLiveRegistry registry;
  return registry;
}

IOwnerDrawnItem* pLiveOwnerDrawnItem(uint32_t itemData) noexcept {
  if (!LiveOwnerDrawnItems().bContains(itemData)) return nullptr;
  return reinterpret_cast<IOwnerDrawnItem*>(uintptr_t(itemData));
}

CLiveRegistry& LivePrivateRequests() noexcept {
  static CLiveRegistry registry;
  return registry;
}
