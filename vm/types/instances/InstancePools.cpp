#include "vm/types/instances/InstancePools.h"

#include <cstdlib>
#include <cstring>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/pools/ThreadPools.h"

namespace {
constexpr size_t kPooledBlockSize = sizeof(CInstance) + CInstance::kReservedSize;
// The blocks of the small-instance list: room for a few members (a point,
// a counter), so that such instances made and dropped in a loop do not go
// to the allocator each time.
constexpr size_t kSmallBlockSize = kPooledBlockSize + 64;

// The pool an instance block of the class with nBytes comes from, or -1
// when such blocks are not pooled.
int32_t nInstancePool(const CClassDescription* description, size_t bytes) noexcept {
  if (bytes > kPooledBlockSize && bytes <= kSmallBlockSize) return int32_t(kPooledSmallInstance);
  if (bytes != kPooledBlockSize) return -1;
  const bool item = description && description->m_nOwnerComponent == kRecordItemClass.nComponent &&
                    description->m_nTypeIndex == kRecordItemClass.nTypeIndex;
  return int32_t(item ? kPooledRecordItemInstance : kPooledInstance);
}

// The instance flag that records the pool a block came from (0 for none).
uint32_t nInstancePoolFlag(int32_t pool) noexcept {
  switch (pool) {
    case kPooledInstance:
      return kInstanceFromPool;
    case kPooledRecordItemInstance:
      return kInstanceFromItemPool;
    case kPooledSmallInstance:
      return kInstanceFromSmallPool;
    default:
      return 0;
  }
}

// The pool that an instance's flags record (-1 for none).
int32_t nInstancePoolOfFlags(uint32_t flags) noexcept {
  if (flags & kInstanceFromPool) return int32_t(kPooledInstance);
  if (flags & kInstanceFromItemPool) return int32_t(kPooledRecordItemInstance);
  if (flags & kInstanceFromSmallPool) return int32_t(kPooledSmallInstance);
  return -1;
}

}  // namespace

// A block outside the pools is allocated and then zeroed: the allocator's
// per-thread cache serves malloc, not calloc. A small-instance block has
// the list's one size, of which the bytes asked are zeroed.
void* pTakeInstanceBlock(const CClassDescription* description, size_t bytes, uint32_t* flag) noexcept {
  const int32_t pool = nInstancePool(description, bytes);
  *flag = nInstancePoolFlag(pool);
  void* block = pool < 0                                ? std::malloc(bytes)
                : pool == int32_t(kPooledSmallInstance) ? pPoolTake(uint32_t(pool), kSmallBlockSize)
                                                        : pPoolTake(uint32_t(pool), bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

void GiveInstanceBlock(uint32_t flags, void* block) noexcept {
  const int32_t pool = nInstancePoolOfFlags(flags);
  if (pool < 0)
    std::free(block);
  else
    PoolGive(uint32_t(pool), block);
}
