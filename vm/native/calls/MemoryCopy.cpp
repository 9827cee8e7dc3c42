/*
 * Keeps a process-wide register of memory blocks and copies memory only between ranges that lie
 * inside them. Blocks are keyed by start address in an ordered map, and one mutex guards every
 * access to it. A block may carry one attached reference, which is released when the block is
 * unregistered or registered again.
 */
#include "vm/native/calls/MemoryCopy.h"

#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

#include "common/values/CTypedValue.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

struct SKnownBlock {
  size_t nBytes;
  IValueInterface* pAttached;  // one reference, or null
};

struct SKnownBlocks {
  std::mutex lock;
  // The order by start address is what lets bInKnownBlock find its candidate with one search.
  std::map<uintptr_t, SKnownBlock> blocks;  // by start
};

void ReleaseAttached(IValueInterface* pAttached) noexcept {
  if (pAttached) pAttached->Release();
}

SKnownBlocks& KnownBlocks() {
  static SKnownBlocks* pBlocks = new SKnownBlocks();  // used until the process ends
  return *pBlocks;
}

}  // namespace

bool bRegisterKnownBlock(const void* pBlock, size_t nBytes) noexcept {
  SKnownBlocks& known = KnownBlocks();
  IValueInterface* pReplaced = nullptr;
  {
    std::lock_guard<std::mutex> guard(known.lock);
    try {
      // A new entry starts with a null attachment. Registering a known start again replaces its
      // size and gives up its old attachment.
      SKnownBlock& block = known.blocks[reinterpret_cast<uintptr_t>(pBlock)];
      pReplaced = block.pAttached;
      block = {nBytes, nullptr};
    } catch (...) {
      return false;
    }
  }
  // Done after the guard's scope ends, since the mutex is not recursive and a release may lead
  // back into these functions.
  ReleaseAttached(pReplaced);
  return true;
}

void UnregisterKnownBlock(const void* pBlock) noexcept {
  SKnownBlocks& known = KnownBlocks();
  IValueInterface* pAttached = nullptr;
  {
    std::lock_guard<std::mutex> guard(known.lock);
    const auto it = known.blocks.find(reinterpret_cast<uintptr_t>(pBlock));
    if (it == known.blocks.end()) return;
    pAttached = it->second.pAttached;
    known.blocks.erase(it);
  }
  ReleaseAttached(pAttached);  // outside the lock: its end may forget blocks
}

bool bAttachToKnownBlock(const void* pBlock, IValueInterface* pAttached) noexcept {
  SKnownBlocks& known = KnownBlocks();
  std::lock_guard<std::mutex> guard(known.lock);
  const auto it = known.blocks.find(reinterpret_cast<uintptr_t>(pBlock));
  // On false nothing was stored, so the reference remains the caller's to release.
  if (it == known.blocks.end() || it->second.pAttached) return false;
  it->second.pAttached = pAttached;
  return true;
}

bool bInKnownBlock(uintptr_t nAddress, size_t nBytes) noexcept {
  SKnownBlocks& known = KnownBlocks();
  std::lock_guard<std::mutex> guard(known.lock);
  // Finds the first block starting after the address; the one before it is the only block
  // considered, so a range spanning two adjacent blocks is refused.
  auto it = known.blocks.upper_bound(nAddress);
  if (it == known.blocks.begin()) return false;
  --it;
  const uintptr_t nOffset = nAddress - it->first;
  // Comparing with the remaining bytes avoids an overflowing sum. In a 42-byte block at 1000,
  // address 1040 has offset 40, so 2 bytes pass and 3 do not.
  return nOffset <= it->second.nBytes && nBytes <= it->second.nBytes - nOffset;
}

void CopyMemoryChecked(uintptr_t nDestination, uintptr_t nSource, uint32_t nBytes, CXError* pError) noexcept {
  // An empty copy succeeds without looking at either address.
  if (nBytes == 0) return;
  if (!bInKnownBlock(nSource, nBytes)) {
    SetVmError(pError, kErrCopySourceNotReadable, uint32_t(nSource), nBytes);
    return;
  }
  if (!bInKnownBlock(nDestination, nBytes)) {
    SetVmError(pError, kErrCopyDestinationNotWritable, uint32_t(nDestination), nBytes);
    return;
  }
  // Source and destination may overlap within one block, which memmove allows and memcpy does not.
  std::memmove(reinterpret_cast<void*>(nDestination), reinterpret_cast<const void*>(nSource), nBytes);
}
