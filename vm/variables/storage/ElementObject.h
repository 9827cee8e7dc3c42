#pragma once
// An element object of the virtual machine: an object with its own count
// (always changed interlocked) and its own member description.
#include <atomic>
#include <cstdint>

class CExecContext;

class CElementObject {
 public:
  CElementObject() noexcept = default;
  CElementObject(const CElementObject&) = delete;
  CElementObject& operator=(const CElementObject&) = delete;

  void AddRef() noexcept { m_nRefCount.fetch_add(1, std::memory_order_relaxed); }
  int32_t nRefCount() const noexcept { return m_nRefCount.load(std::memory_order_relaxed); }

 protected:
  virtual ~CElementObject() = default;
  // Lets the object finish with the context before it is deleted.
  virtual void Finish(CExecContext*) noexcept {}

 private:
  friend int32_t ReleaseElementObject(CElementObject*, CExecContext*) noexcept;
  std::atomic<int32_t> m_nRefCount{1};
};

// Drops one count; at 0 the object finishes and is deleted. Answers the
// remaining count.
int32_t ReleaseElementObject(CElementObject* pObject, CExecContext* pContext) noexcept;
