#pragma once
// The reference count of the engine's shared objects (descriptions, the
// analysis, record images): one use at construction, deleted when the
// last use is given back. A class keeps its destructor private and names
// CRefCounted<itself> a friend, so that only Release deletes it.
#include <atomic>
#include <cstdint>
#include <memory>

template <class T>
class CRefCounted {
 public:
  void AddRef() noexcept { m_uses.fetch_add(1, std::memory_order_relaxed); }
  // The uses that remain.
  uint32_t Release() noexcept {
    const uint32_t left = m_uses.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<T*>(this);
    return left;
  }

 protected:
  CRefCounted() noexcept = default;
  ~CRefCounted() = default;

 private:
  std::atomic<uint32_t> m_uses{1};
};

// One use of a shared object, given back at the end of its scope (also
// when the scope is left by an error).
template <class T>
struct SGiveBackUse {
  void operator()(T* object) const noexcept { object->Release(); }
};
template <class T>
using UseHolder = std::unique_ptr<T, SGiveBackUse<T>>;
