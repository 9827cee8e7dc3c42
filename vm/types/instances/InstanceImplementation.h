#pragma once
// The implementation of a class instance provided by a component: the
// object that holds the members, and the site through which it calls its
// instance back (changed, failed, gone). An implementation has at most one
// instance; CInstance::pFromImplementation finds it or makes it.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CInstance;
class CXError;
class IElement;
class IInstanceSite;

// The class an implementation belongs to.
class IImplementationClass {
 public:
  // Whether the class is the one a requester asks for.
  virtual bool bAccepts(const void* pRequester) noexcept = 0;
  virtual CClassDescription* pDescription() noexcept = 0;

 protected:
  ~IImplementationClass() = default;
};

// Handed to implementations of interface version 12 and above when they are released.
struct SImplementationCallBlock {
  uint32_t nSize = 28;
  CExecContext* pContext = nullptr;
  uint32_t anReserved[5] = {};
};
static_assert(sizeof(void*) != 4 || sizeof(SImplementationCallBlock) == 28);

class IInstanceImplementation {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual int32_t nInterfaceVersion() noexcept = 0;
  virtual IImplementationClass* pClass() noexcept = 0;
  // The site registered by RegisterSite, null when none.
  virtual IInstanceSite* pRegisteredSite() noexcept = 0;
  virtual void RegisterSite(IInstanceSite* pSite, int32_t nMode) noexcept = 0;
  // The two words the instance keeps while the implementation is attached.
  virtual uint32_t nFirstWord() noexcept = 0;
  virtual uint32_t nSecondWord() noexcept = 0;
  // The release of interface versions 12 and above.
  virtual void ReleaseWith(SImplementationCallBlock* pBlock) noexcept = 0;
  // The element the implementation stands for (one reference), or null.
  virtual IElement* pElement() noexcept = 0;
  // The instance cleared its changed flag (interface versions 8 and above).
  virtual void ChangedCleared(SImplementationCallBlock* pBlock) noexcept { (void)pBlock; }

 protected:
  ~IInstanceImplementation() = default;
};

// What the implementation calls on its instance.
class IInstanceSite {
 public:
  virtual int32_t nVersion() noexcept = 0;  // 4
  // The implementation is gone: the instance forgets it, and an instance
  // that nobody holds yet destroys itself.
  virtual void ImplementationGone() noexcept = 0;
  virtual void SetChanged() noexcept = 0;
  // Marks the instance unusable (CInstance::RecordFailure) with the code
  // position of the context.
  virtual void RecordFailure(CExecContext* pContext, uint32_t nOption, const CXError& error) noexcept = 0;
  virtual const CXError* pFailure() noexcept = 0;
  // The implementation when its class accepts the requester and no failure
  // applies (the failure is then copied into pError); null otherwise.
  virtual IInstanceImplementation* pImplementationFor(const void* pRequester, CXError* pError) noexcept = 0;
  virtual void DropFailure() noexcept = 0;

 protected:
  ~IInstanceSite() = default;
};

// The site of one instance (kept in its extensions).
class CInstanceSite final : public IInstanceSite {
 public:
  explicit CInstanceSite(CInstance* pInstance) noexcept : m_pInstance(pInstance) {}
  CInstance* pInstance() const noexcept { return m_pInstance; }

  int32_t nVersion() noexcept override { return 4; }
  void ImplementationGone() noexcept override;
  void SetChanged() noexcept override;
  void RecordFailure(CExecContext* pContext, uint32_t nOption, const CXError& error) noexcept override;
  const CXError* pFailure() noexcept override;
  IInstanceImplementation* pImplementationFor(const void* pRequester, CXError* pError) noexcept override;
  void DropFailure() noexcept override;

 private:
  CInstance* m_pInstance;
};
