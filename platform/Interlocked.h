#pragma once
#include <atomic>
#include <cstdint>

namespace platform {

// Atomic operations on 32-bit values shared between threads (full barriers).

// The sum with 32-bit wrap-around, as the atomic operations themselves wrap.
inline int32_t WrappingAdd(int32_t value, int32_t addend) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(addend));
}

// Answer the new value.
inline int32_t InterlockedIncrement(int32_t* value) noexcept {
  return WrappingAdd(std::atomic_ref<int32_t>(*value).fetch_add(1), 1);
}
inline int32_t InterlockedDecrement(int32_t* value) noexcept {
  return WrappingAdd(std::atomic_ref<int32_t>(*value).fetch_sub(1), -1);
}

// Answer the previous value.
inline int32_t InterlockedExchange(int32_t* target, int32_t value) noexcept {
  return std::atomic_ref<int32_t>(*target).exchange(value);
}
inline int32_t InterlockedExchangeAdd(int32_t* target, int32_t addend) noexcept {
  return std::atomic_ref<int32_t>(*target).fetch_add(addend);
}
// Stores `exchange` only when the value equals `comparand`.
inline int32_t InterlockedCompareExchange(int32_t* target, int32_t exchange, int32_t comparand) noexcept {
  std::atomic_ref<int32_t>(*target).compare_exchange_strong(comparand, exchange);
  return comparand;
}

}  // namespace platform
