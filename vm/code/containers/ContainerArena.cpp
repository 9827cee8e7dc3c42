#include "vm/code/containers/ContainerArena.h"

#include <cstdlib>
#include <mutex>

namespace {

struct ArenaState {
  std::mutex lock;
  uint8_t* start = nullptr;
  uint8_t* top = nullptr;  // blocks are cut downwards from here
  bool reserved = false;
};

ArenaState& State() {
  static ArenaState state;
  return state;
}

}  // namespace

void* CContainerArena::pTakeFromTop(uint32_t n) noexcept {
  ArenaState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.reserved) {
    state.reserved = true;
    state.start = static_cast<uint8_t*>(std::aligned_alloc(8, kSize));
    state.top = state.start ? state.start + kSize : nullptr;
  }
  uint64_t rounded = (static_cast<uint64_t>(n) + 7) & ~7ull;
  if (!state.start || rounded > static_cast<uint64_t>(state.top - state.start)) return nullptr;
  state.top -= rounded;
  return state.top;
}

bool CContainerArena::bContains(const void* block) const noexcept {
  ArenaState& state = State();
  const uint8_t* p = static_cast<const uint8_t*>(block);
  return state.start && p >= state.start && p < state.start + kSize;
}

CContainerArena& VmContainerArena() noexcept {
  static CContainerArena arena;
  return arena;
}
