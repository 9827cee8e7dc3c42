#pragma once
// Objects of the window system and of drawing behind 32-bit handles: a type
// tag (bits 28-31), a generation (bits 16-27) and a slot index (bits 0-15).
// A handle is never 0 or 1, and a freed slot goes to the back of the free
// list, so a handle value comes back only after many others.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/LastError.h"

namespace platform::gdi {

enum HandleTag : uint32_t {
  kTagWindow = 1,
  kTagMenu = 2,
  kTagDc = 3,
  kTagObject = 4,
  kTagCursor = 5,
  kTagPositions = 6,
  kTagImageList = 7,
};

inline constexpr uint32_t TagOfHandle(uint32_t handle) { return handle >> 28; }

template <typename T>
class HandleSlots {
 public:
  explicit HandleSlots(HandleTag tag) : tag_(tag) {}

  // 0 when every slot is taken.
  uint32_t Add(std::shared_ptr<T> item) {
    std::lock_guard lock(mutex_);
    uint32_t index;
    if (!free_.empty() && (free_.size() > kReuseDelay || slots_.size() >= kSlotCount)) {
      index = free_.front();
      free_.pop_front();
    } else if (slots_.size() < kSlotCount) {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    } else {
      return 0;
    }
    Slot& slot = slots_[index];
    slot.generation = (slot.generation + 1) & 0xFFF;
    slot.item = std::move(item);
    return HandleOf(index, slot.generation);
  }

  std::shared_ptr<T> Find(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = SlotOf(handle);
    return slot ? slot->item : nullptr;
  }

  std::shared_ptr<T> Remove(uint32_t handle) {
    std::lock_guard lock(mutex_);
    Slot* slot = const_cast<Slot*>(SlotOf(handle));
    if (!slot) return nullptr;
    std::shared_ptr<T> item = std::move(slot->item);
    slot->item.reset();
    free_.push_back(handle & 0xFFFF);
    return item;
  }

  // Every live object, in slot order.
  std::vector<std::shared_ptr<T>> All() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<T>> items;
    for (const Slot& slot : slots_)
      if (slot.item) items.push_back(slot.item);
    return items;
  }

  size_t Count() const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const Slot& slot : slots_) count += slot.item != nullptr;
    return count;
  }

 private:
  static constexpr size_t kSlotCount = 0x10000;
  static constexpr size_t kReuseDelay = 256;

  struct Slot {
    std::shared_ptr<T> item;
    uint32_t generation = 0;
  };

  uint32_t HandleOf(uint32_t index, uint32_t generation) const {
    return static_cast<uint32_t>(tag_) << 28 | generation << 16 | index;
  }

  const Slot* SlotOf(uint32_t handle) const {
    uint32_t index = handle & 0xFFFF;
    if (TagOfHandle(handle) != tag_ || index >= slots_.size() || !slots_[index].item ||
        ((handle >> 16) & 0xFFF) != slots_[index].generation)
      return nullptr;
    return &slots_[index];
  }

  HandleTag tag_;
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::deque<uint32_t> free_;
};

}  // namespace platform::gdi
