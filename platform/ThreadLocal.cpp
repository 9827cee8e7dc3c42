#include "platform/ThreadLocal.h"

#include <pthread.h>

#include <array>
#include <atomic>

#include "platform/LastError.h"

namespace platform {

namespace {

// Slots are pthread keys: their destructors also run at the end of threads
// that this layer did not start. glibc keys are below PTHREAD_KEYS_MAX.
constexpr uint32_t kSlotLimit = PTHREAD_KEYS_MAX;

struct SlotEntry {
  std::atomic<bool> used{false};
  std::atomic<ThreadSlotDestructor> destructor{nullptr};
};

std::array<SlotEntry, kSlotLimit>& Slots() {
  static auto* slots = new std::array<SlotEntry, kSlotLimit>;  // outlives threads still running at exit
  return *slots;
}

bool IsSlot(ThreadSlot slot) {
  if (slot < kSlotLimit && Slots()[slot].used.load(std::memory_order_acquire)) return true;
  SetLastError(kErrorInvalidParameter);
  return false;
}

// pthread keeps destroying for a few rounds while destructors set new values.
constexpr int kDestructorRounds = PTHREAD_DESTRUCTOR_ITERATIONS;

}  // namespace

ThreadSlot AllocateThreadSlot(ThreadSlotDestructor destructor) noexcept {
  pthread_key_t key;
  if (pthread_key_create(&key, destructor) != 0 || key >= kSlotLimit) {
    SetLastError(kErrorNotEnoughMemory);
    return kNoThreadSlot;
  }
  Slots()[key].destructor.store(destructor);
  Slots()[key].used.store(true, std::memory_order_release);
  return key;
}

bool FreeThreadSlot(ThreadSlot slot) noexcept {
  if (!IsSlot(slot)) return false;
  Slots()[slot].used.store(false);
  pthread_key_delete(slot);
  return true;
}

void* GetThreadSlotValue(ThreadSlot slot) noexcept {
  if (!IsSlot(slot)) return nullptr;
  SetLastError(kErrorSuccess);
  return pthread_getspecific(slot);
}

bool SetThreadSlotValue(ThreadSlot slot, void* value) noexcept {
  if (!IsSlot(slot)) return false;
  if (pthread_setspecific(slot, value) != 0) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
  return true;
}

void RunThreadSlotDestructors() noexcept {
  for (int round = 0; round < kDestructorRounds; ++round) {
    bool ranAny = false;
    for (uint32_t slot = 0; slot < kSlotLimit; ++slot) {
      SlotEntry& entry = Slots()[slot];
      ThreadSlotDestructor destructor = entry.destructor.load();
      if (!entry.used.load(std::memory_order_acquire) || !destructor) continue;
      void* value = pthread_getspecific(slot);
      if (!value) continue;
      pthread_setspecific(slot, nullptr);
      destructor(value);
      ranAny = true;
    }
    if (!ranAny) return;
  }
}

}  // namespace platform
