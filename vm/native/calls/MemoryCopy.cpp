#include "vm/native/calls/MemoryCopy.h"

#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

#include "vm/native/calls/NativeCallErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

struct SKnownBlocks {
  std::mutex lock;
  std::map<uintptr_t, size_t> blocks;  // start, size
};

SKnownBlocks& KnownBlocks() {
  static SKnownBlocks* pBlocks = new SKnownBlocks();  // used until the process ends
  return *pBlocks;
}

}  // namespace

bool bRegisterKnownBlock(const void* pBlock, size_t nBytes) noexcept {
  SKnownBlocks& known = KnownBlocks();
  std::lock_guard<std::mutex> guard(known.lock);
  try {
    known.blocks[reinterpret_cast<uintptr_t>(pBlock)] = nBytes;
  } catch (...) {
    return false;
  }
  return true;
}

void UnregisterKnownBlock(const void* pBlock) noexcept {
  SKnownBlocks& known = KnownBlocks();
  std::lock_guard<std::mutex> guard(known.lock);
  known.blocks.erase(reinterpret_cast<uintptr_t>(pBlock));
}

bool bInKnownBlock(uintptr_t nAddress, size_t nBytes) noexcept {
  SKnownBlocks& known = KnownBlocks();
  std::lock_guard<std::mutex> guard(known.lock);
  auto it = known.blocks.upper_bound(nAddress);
  if (it == known.blocks.begin()) return false;
  --it;
  const uintptr_t nOffset = nAddress - it->first;
  return nOffset <= it->second && nBytes <= it->second - nOffset;
}

void CopyMemoryChecked(uintptr_t nDestination, uintptr_t nSource, uint32_t nBytes, CXError* pError) noexcept {
  if (nBytes == 0) return;
  if (!bInKnownBlock(nSource, nBytes)) {
    SetVmError(pError, kErrCopySourceNotReadable, uint32_t(nSource), nBytes);
    return;
  }
  if (!bInKnownBlock(nDestination, nBytes)) {
    SetVmError(pError, kErrCopyDestinationNotWritable, uint32_t(nDestination), nBytes);
    return;
  }
  std::memmove(reinterpret_cast<void*>(nDestination), reinterpret_cast<const void*>(nSource), nBytes);
}
