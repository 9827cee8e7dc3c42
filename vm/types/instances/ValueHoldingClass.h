#pragma once
// What the machine's classes whose instances each stand for one object
// share: the class has no members of its own and converts its instances to
// and from a value; an instance's implementation holds that object, keeps
// the site its instance registers and has no words of its own.
#include <atomic>
#include <cstdint>

#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceImplementation.h"

class CValueHoldingClass : public IComponentClass, public IImplementationClass {
 public:
  int32_t nTotalMemberCount() noexcept override { return 0; }
  bool bComplete(CXError*) noexcept override { return true; }
  int32_t nMemberTableCount() noexcept override { return 0; }
  const void* pMemberAccessor(int32_t) noexcept override { return nullptr; }
  CKVUnknown* pGetMemberCollection(CInstance*, const void*, CExecContext*, CXError*) noexcept override {
    return nullptr;
  }
  bool bHoldsValue() noexcept override { return true; }
  bool bAccepts(const void*) noexcept override { return true; }

  // A new instance of the class holding a copy of the source's object
  // (one count); null with the error set.
  virtual CInstance* pNewCopyOf(CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept = 0;
  // The target takes the source's value as an assignment gives it; false
  // with the error set.
  virtual bool bCopyInto(CInstance* pTarget, CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept;
  // Brings the object the instance holds back to its initial state; false
  // with the error set. Refused (1162) unless the class has a reset.
  virtual bool bResetHeld(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept;

 protected:
  ~CValueHoldingClass() = default;
};

// The class of the instance when it is one of these, else null.
CValueHoldingClass* pValueHoldingClassOf(const CInstance* pInstance) noexcept;

// An implementation counted from one; the derived class says what its last
// release does (most delete themselves).
class CHeldObjectImplementation : public IInstanceImplementation {
 public:
  void AddRef() noexcept override { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t nInterfaceVersion() noexcept override { return 1; }
  IInstanceSite* pRegisteredSite() noexcept override { return m_pSite; }
  void RegisterSite(IInstanceSite* pSite, int32_t) noexcept override { m_pSite = pSite; }
  uint32_t nFirstWord() noexcept override { return 0; }
  uint32_t nSecondWord() noexcept override { return 0; }
  void ReleaseWith(SImplementationCallBlock*) noexcept override { Release(); }

 protected:
  ~CHeldObjectImplementation() = default;
  // True for the release that took the last count.
  bool bReleaseLast() noexcept { return m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1; }

  std::atomic<int32_t> m_nRefs{1};

 private:
  IInstanceSite* m_pSite = nullptr;
};
