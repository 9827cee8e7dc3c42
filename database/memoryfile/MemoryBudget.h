#pragma once
// SMemoryBudget: the engine's count of the bytes that memory files charge
// and the limit they may not pass. Its counters are read and updated
// without a lock of their own, under the file's lock only.
#include <cstdint>

struct SMemoryBudget {
  int64_t inUse = 0;
  int64_t limit = INT64_MAX;

  // Whether the bytes fit below the limit; they are counted when they do.
  bool bCharge(int64_t bytes) noexcept {
    if (bytes > limit - inUse) return false;
    inUse += bytes;
    return true;
  }
  void Return(int64_t bytes) noexcept { inUse -= bytes; }
};
