#pragma once
// The 64-bit identity by which dumps and images of the running program name
// an object: its address, widened (0: none).
#include <cstdint>

inline uint64_t nObjectIdentity(const void* object) noexcept {
  return uint64_t(reinterpret_cast<uintptr_t>(object));
}
