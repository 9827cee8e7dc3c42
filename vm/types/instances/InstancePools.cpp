#include "vm/types/instances/InstancePools.h"

#include <cstdlib>
#include <cstring>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

constexpr size_t kBareBlockSize = sizeof(CInstance) + CInstance::kReservedSize;

// The pools of blocks with member data, by the most data bytes a block
// holds, smallest first.
struct SSizedPool {
  size_t nDataBytes;
  EPoolKind kind;
};
constexpr SSizedPool kSizedPools[] = {
    {16, kPooledInstance16},
    {32, kPooledInstance32},
    {64, kPooledInstance64},
};

}  // namespace

SInstanceBlock InstanceBlockFor(const CClassDescription* description, size_t bytes) noexcept {
  if (bytes == kBareBlockSize) {
    const bool item = description && description->m_nOwnerComponent == kRecordItemClass.nComponent &&
                      description->m_nTypeIndex == kRecordItemClass.nTypeIndex;
    return {int32_t(item ? kPooledRecordItemInstance : kPooledInstance), bytes};
  }
  const size_t data = bytes - kBareBlockSize;  // wraps for a smaller block, which no pool takes
  for (const SSizedPool& pool : kSizedPools)
    if (data <= pool.nDataBytes) return {int32_t(pool.kind), kBareBlockSize + pool.nDataBytes};
  return {-1, bytes};
}

// A block outside the pools is allocated and then zeroed: the allocator's
// per-thread cache serves malloc, not calloc.
void* pTakeInstanceBlock(const SInstanceBlock& block) noexcept {
  void* pBlock = block.nPool < 0 ? std::malloc(block.nBytes) : pPoolTake(uint32_t(block.nPool), block.nBytes);
  if (pBlock) std::memset(pBlock, 0, block.nBytes);
  return pBlock;
}

void GiveInstanceBlock(int32_t pool, void* block) noexcept {
  if (pool < 0)
    std::free(block);
  else
    PoolGive(uint32_t(pool), block);
}
