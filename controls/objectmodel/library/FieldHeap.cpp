#include "controls/objectmodel/library/FieldHeap.h"

#include <cstdlib>

CFieldHeap::~CFieldHeap() {
  for (void* block : blocks_) std::free(block);
}

void* CFieldHeap::pAllocate(size_t bytes) noexcept {
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  try {
    blocks_.insert(block);
  } catch (...) {
    std::free(block);
    return nullptr;
  }
  return block;
}

void CFieldHeap::Free(void* block) noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  if (blocks_.erase(block)) std::free(block);
}

size_t CFieldHeap::nBlockCount() const noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  return blocks_.size();
}
