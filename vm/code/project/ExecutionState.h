#pragma once
// What a program dump says of a project prepared for execution: the record
// it runs under, then its context's project, the element table through
// which that context calls components, and the context, each as the 64-bit
// identity the dump names objects by (0: none).
#include <cstdint>

struct SExecutionState {
  uint64_t record = 0;
  uint64_t project = 0;
  uint64_t elementTable = 0;
  uint64_t context = 0;
};

// The 64-bit identity the dump names an object by.
inline uint64_t nObjectIdentity(const void* object) noexcept {
  return uint64_t(reinterpret_cast<uintptr_t>(object));
}
