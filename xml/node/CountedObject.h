#pragma once
// CountedObject: the atomic reference count shared by the node, attribute
// and namespace objects. The count starts at 1; the last Release deletes the
// object as its own class, since the interfaces have no virtual destructor.
#include <atomic>
#include <cstdint>

template <class TObject, class TInterface>
class CCountedObject : public TInterface {
 public:
  int32_t AddRef() noexcept override { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t Release() noexcept override {
    const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<TObject*>(this);
    return left;
  }

 private:
  std::atomic<int32_t> m_nRefs{1};
};
