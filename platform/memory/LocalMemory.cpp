/*
 * Hands out heap blocks and records each address with its requested size in one table guarded by
 * gLock. The other calls look a handle up there before using it, so an address not in the table
 * sets the last error and never reaches the heap.
 */
#include "platform/memory/LocalMemory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/LastError.h"

namespace platform {

namespace {

std::mutex gLock;
std::map<void*, size_t>& Blocks() {
  // Never deleted, so the table still works while static objects are being destroyed.
  static auto* blocks = new std::map<void*, size_t>;
  return *blocks;
}

}  // namespace

LocalBlock LocalAlloc(uint32_t flags, size_t size) noexcept {
  // A request for 0 bytes allocates 1 to get an address of its own; the table still records 0.
  void* block = (flags & LMEM_ZEROINIT) ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
  if (!block) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  std::lock_guard lock(gLock);
  Blocks()[block] = size;
  return block;
}

LocalBlock LocalFree(LocalBlock block) noexcept {
  if (!block) return nullptr;
  std::lock_guard lock(gLock);
  auto found = Blocks().find(block);
  if (found == Blocks().end()) {
    SetLastError(kErrorInvalidHandle);
    return block;
  }
  Blocks().erase(found);
  std::free(block);
  return nullptr;
}

LocalBlock LocalReAlloc(LocalBlock block, size_t size, uint32_t flags) noexcept {
  // Held across realloc: another thread may be given the old address at once, and must not record
  // it before the old entry is erased.
  std::lock_guard lock(gLock);
  auto found = Blocks().find(block);
  if (found == Blocks().end()) {
    SetLastError(kErrorInvalidHandle);
    return nullptr;
  }
  size_t old = found->second;
  void* grown = std::realloc(block, size ? size : 1);
  // The old block and its entry stay valid here.
  if (!grown) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // Growing from 10 to 16 clears bytes 10 to 15.
  if ((flags & LMEM_ZEROINIT) && size > old) std::memset(static_cast<char*>(grown) + old, 0, size - old);
  Blocks().erase(found);
  Blocks()[grown] = size;
  return grown;
}

size_t LocalSize(LocalBlock block) noexcept {
  std::lock_guard lock(gLock);
  auto found = Blocks().find(block);
  if (found == Blocks().end()) {
    SetLastError(kErrorInvalidHandle);
    return 0;
  }
  return found->second;
}

void* LocalLock(LocalBlock block) noexcept { return IsLocalBlock(block) ? block : nullptr; }
bool LocalUnlock(LocalBlock block) noexcept { return IsLocalBlock(block); }

bool IsLocalBlock(LocalBlock block) noexcept {
  std::lock_guard lock(gLock);
  if (Blocks().count(block)) return true;
  SetLastError(kErrorInvalidHandle);
  return false;
}

}  // namespace platform
