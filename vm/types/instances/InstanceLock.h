#pragma once
// CInstanceLock: held on the caller's stack while the members of one or two
// class instances are read or changed, so that threads sharing the
// instances never see them half changed. It holds a reference on each
// instance and enters its critical section; two instances are always
// entered in ascending address order, so two threads that lock the same
// pair cannot wait on each other.
#include <cstdint>

class CInstance;
class CXError;
namespace platform {
class CriticalSection;
}

class CInstanceLock {
 public:
  CInstanceLock() noexcept = default;
  explicit CInstanceLock(CInstance* pInstance) noexcept { LockOne(pInstance); }
  CInstanceLock(CInstance* pFirst, CInstance* pSecond) noexcept { LockTwo(pFirst, pSecond); }
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;
  ~CInstanceLock() { Unlock(); }

  // A lock still held is released first. A null instance is skipped; the
  // same instance named twice is entered twice.
  void LockOne(CInstance* pInstance) noexcept;
  void LockTwo(CInstance* pFirst, CInstance* pSecond) noexcept;
  // Leaves the critical sections in order and drops the references.
  void Unlock() noexcept;

  // Whether every instance named was entered. False when the critical
  // section of one could not be made (no memory for its extension block):
  // the caller must then leave the members alone; error 1063 is set.
  bool bHeld(CXError* pError) const noexcept;

  uint32_t nCount() const noexcept { return m_nCount; }
  CInstance* pInstance(uint32_t i) const noexcept { return m_instances[i]; }

 private:
  void Enter(CInstance* pInstance) noexcept;

  uint32_t m_nCount = 0;
  bool m_bMissed = false;  // an instance without a critical section
  CInstance* m_instances[2] = {};  // one reference each
  platform::CriticalSection* m_locks[2] = {};  // entered ones
};
