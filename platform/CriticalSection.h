#pragma once
#include <mutex>

#include "platform/Export.h"

namespace platform {

// A lock that the owning thread may enter again; each entry is left once.
class KP_PLATFORM_API CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() noexcept;
  // Enters without waiting; false when another thread holds the lock.
  bool TryEnter() noexcept;
  void Leave() noexcept;

 private:
  std::recursive_mutex mutex_;
};

}  // namespace platform
