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

void* pTakeInstanceBlock(int32_t pool, size_t bytes) noexcept {
  if (pool < 0) return std::calloc(1, bytes);
  void* block = pPoolTake(uint32_t(pool), bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

void GiveInstanceBlock(int32_t pool, void* block) noexcept {
  if (pool < 0)
    std::free(block);
  else
    PoolGive(uint32_t(pool), block);
}
