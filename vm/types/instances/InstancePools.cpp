#include "vm/types/instances/InstancePools.h"

#include <cstdlib>
#include <cstring>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/pools/ThreadPools.h"

namespace {
constexpr size_t kPooledBlockSize = sizeof(CInstance) + CInstance::kReservedSize;
}  // namespace

int32_t nInstancePool(const CClassDescription* description, size_t bytes) noexcept {
  if (bytes != kPooledBlockSize) return -1;
  const bool item = description && description->m_nOwnerComponent == kRecordItemClass.nComponent &&
                    description->m_nTypeIndex == kRecordItemClass.nTypeIndex;
  return int32_t(item ? kPooledRecordItemInstance : kPooledInstance);
}

// A block outside the pools is allocated and then zeroed: the allocator's
// per-thread cache serves malloc, not calloc.
void* pTakeInstanceBlock(int32_t pool, size_t bytes) noexcept {
  void* block = pool < 0 ? std::malloc(bytes) : pPoolTake(uint32_t(pool), bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

void GiveInstanceBlock(int32_t pool, void* block) noexcept {
  if (pool < 0)
    std::free(block);
  else
    PoolGive(uint32_t(pool), block);
}
