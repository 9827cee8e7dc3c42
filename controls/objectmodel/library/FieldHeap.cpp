#include "controls/objectmodel/library/FieldHeap.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Room before an owned block for its heap, keeping the block's alignment.
constexpr size_t kOwnerHeader = alignof(std::max_align_t);
}  // namespace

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

void CFieldHeap::Free(void* block) noexcept { FreeBlock(block, false); }

void CFieldHeap::FreeBlock(void* block, bool owned) noexcept {
  bool last = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!blocks_.erase(block)) return;
    std::free(block);
    if (owned) --owned_;
    last = retired_ && owned_ == 0;
  }
  if (last) delete this;
}

size_t CFieldHeap::nBlockCount() const noexcept {
  std::lock_guard<std::mutex> guard(lock_);
  return blocks_.size();
}

void CFieldHeap::Retire() noexcept {
  bool empty = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    retired_ = true;
    empty = owned_ == 0;
  }
  if (empty) delete this;
}

void* CFieldHeap::pAllocateOwned(CFieldHeap* heap, size_t bytes) noexcept {
  if (!heap || bytes > SIZE_MAX - kOwnerHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(heap->pAllocate(bytes + kOwnerHeader));
  if (!block) return nullptr;
  *reinterpret_cast<CFieldHeap**>(block) = heap;
  std::lock_guard<std::mutex> guard(heap->lock_);
  ++heap->owned_;
  return block + kOwnerHeader;
}

void CFieldHeap::FreeOwned(void* block) noexcept {
  if (!block) return;
  unsigned char* start = static_cast<unsigned char*>(block) - kOwnerHeader;
  (*reinterpret_cast<CFieldHeap**>(start))->FreeBlock(start, true);
}
