#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/LastError.h"

namespace platform {

// Objects behind 32-bit handles. Handles are never reused while the counter
// lasts; unknown handles fail with error 6.
template <typename T>
class HandleTable {
 public:
  uint32_t Add(std::shared_ptr<T> item) {
    std::lock_guard lock(mutex_);
    uint32_t handle = next_++;
    items_.emplace(handle, std::move(item));
    return handle;
  }

  std::shared_ptr<T> Find(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    auto found = items_.find(handle);
    if (found == items_.end()) {
      SetLastError(kErrorInvalidHandle);
      return nullptr;
    }
    return found->second;
  }

  std::shared_ptr<T> Remove(uint32_t handle) {
    std::lock_guard lock(mutex_);
    auto found = items_.find(handle);
    if (found == items_.end()) {
      SetLastError(kErrorInvalidHandle);
      return nullptr;
    }
    std::shared_ptr<T> item = std::move(found->second);
    items_.erase(found);
    return item;
  }

  // True when some object satisfies `test`.
  template <typename Test>
  bool Any(Test test) const {
    std::lock_guard lock(mutex_);
    for (const auto& [handle, item] : items_) {
      if (test(*item)) return true;
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, std::shared_ptr<T>> items_;
  uint32_t next_ = 1;
};

}  // namespace platform
