#pragma once
#include <atomic>
#include <cstdint>

// Base of the system's reference-counted objects: the operation table, then
// the count. The count starts at 1; releasing the last reference deletes the
// object through its own (virtual) destructor, so an object made in one
// deliverable is always freed by that deliverable's code.
class CKVUnknown {
 public:
  CKVUnknown() noexcept = default;
  CKVUnknown(const CKVUnknown&) = delete;
  CKVUnknown& operator=(const CKVUnknown&) = delete;

  virtual ~CKVUnknown() = default;  // 0: deleting destructor
  // 1: drops one reference; answers the remaining count.
  virtual int32_t Release() noexcept {
    int32_t left = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  int32_t AddRef() noexcept { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t nRefCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

 private:
  std::atomic<int32_t> m_refCount{1};
};
