#include "vm/builtins/text/TextIterationState.h"

#include <new>

#include "vm/builtins/library/VMLibraryObject.h"

namespace {

// Growth of the overflow array: 10 entries first, then 30 at a time.
constexpr size_t kFirstOverflowRoom = 10;
constexpr size_t kOverflowGrowth = 30;

}  // namespace

SIterationEntry* FindIterState(STextCall& call, uint32_t key) noexcept {
  if (key == 0) return nullptr;
  for (SIterationEntry& entry : call.stringIterations)
    if (entry.key == key) return &entry;
  for (SIterationEntry& entry : call.stringIterationOverflow)
    if (entry.key == key) return &entry;
  return nullptr;
}

SIterationEntry* AddIterState(STextCall& call, uint32_t key, int32_t position, int32_t flags) noexcept {
  for (SIterationEntry& entry : call.stringIterations) {
    if (entry.key != 0) continue;
    entry = {key, position, flags};
    return &entry;
  }
  auto& overflow = call.stringIterationOverflow;
  try {
    if (overflow.size() == overflow.capacity())
      overflow.reserve(overflow.empty() ? kFirstOverflowRoom : overflow.size() + kOverflowGrowth);
    overflow.push_back({key, position, flags});
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &overflow.back();
}

void RemoveIterState(STextCall& call, SIterationEntry* entry) noexcept {
  if (!entry) return;
  auto& overflow = call.stringIterationOverflow;
  if (!overflow.empty() && entry >= overflow.data() && entry < overflow.data() + overflow.size()) {
    overflow.erase(overflow.begin() + (entry - overflow.data()));
    return;
  }
  entry->key = 0;
}

SIterationEntry* ResetIterState(STextCall& call, uint32_t key, int32_t position, int32_t flags) noexcept {
  SIterationEntry* entry = FindIterState(call, key);
  if (!entry) return AddIterState(call, key, position, flags);
  entry->position = position;
  entry->extra = flags;
  return entry;
}
