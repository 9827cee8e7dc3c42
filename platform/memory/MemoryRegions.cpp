/*
 * Finds the page and the loaded module an address belongs to, by rounding down to the page size
 * and asking dladdr.
 */
#include "platform/memory/MemoryRegions.h"

#include <dlfcn.h>
#include <unistd.h>

namespace platform {

bool VirtualQuery(const void* address, MemoryRegionInfo* info) noexcept {
  if (!info) return false;
  *info = MemoryRegionInfo{};
  if (!address) return false;
  uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
  // With pages of 4096 bytes, 0x12345 becomes 0x12000.
  info->BaseAddress = uintptr_t(address) & ~(pageSize - 1);
  Dl_info module{};
  info->AllocationBase = dladdr(address, &module) != 0 && module.dli_fbase ? uintptr_t(module.dli_fbase)
                                                                            : info->BaseAddress;
  return true;
}

}  // namespace platform
