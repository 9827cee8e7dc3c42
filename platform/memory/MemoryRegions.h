#pragma once
// What the device tells of the memory region that holds an address: the
// start of its page and the start of the allocation the page belongs to
// (the loaded module for code and static data).
#include <cstdint>

#include "platform/Export.h"

namespace platform {

struct MemoryRegionInfo {
  uintptr_t BaseAddress = 0;
  uintptr_t AllocationBase = 0;
};

// False, leaving the record cleared, for a null address. An address outside
// every module has its page as its allocation base.
KP_PLATFORM_API bool VirtualQuery(const void* address, MemoryRegionInfo* info) noexcept;

}  // namespace platform
