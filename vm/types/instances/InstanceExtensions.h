#pragma once
// The extensions of a class instance, made on first use: the critical
// section that instance locks enter, the owners that compose the instance,
// its association identifier, the failure record that marks it unusable,
// and the implementation a component provides with the site it calls.
#include <cstdint>
#include <vector>

#include "platform/CriticalSection.h"
#include "vm/types/instances/InstanceImplementation.h"

class CInstance;
class CXError;

class CInstanceExtensions {
 public:
  explicit CInstanceExtensions(CInstance* pInstance) noexcept : site(pInstance) {}
  CInstanceExtensions(const CInstanceExtensions&) = delete;
  CInstanceExtensions& operator=(const CInstanceExtensions&) = delete;
  // Gives back the owners' storage counts and deletes the failure record.
  ~CInstanceExtensions();

  platform::CriticalSection& Lock() noexcept { return m_lock; }

  // Owners of the instance through composition, one storage count each.
  bool bAddOwner(CInstance* pOwner) noexcept;
  // Removes one entry of the owner and drops its storage count.
  void RemoveOwner(CInstance* pOwner) noexcept;
  const std::vector<CInstance*>& Owners() const noexcept { return m_owners; }
  // The instances attached to this one, in order, one reference each
  // (given back when this instance is destroyed).
  std::vector<CInstance*> attached;
  void ReleaseAttached() noexcept;
  // Takes over another instance's association identifier and adds its
  // owners that are not owners here yet; false when no memory is left.
  bool bCopyFrom(const CInstanceExtensions& source) noexcept;

  // The destruction notices: as its destruction begins the instance leaves
  // its association; once destroyed it gives its owners back (their storage
  // counts), which it no longer needs.
  void BeforeDestruction() noexcept { nAssociation = 0; }
  void AfterDestruction() noexcept;

  uint32_t nAssociation = 0;  // 0: none

  // The failure record (owned), null when none; when ignorable, a check
  // with flags whose low 16 bits are 1 passes over it.
  CXError* pFailure = nullptr;
  bool bFailureIgnorable = false;
  void DropFailure() noexcept;

  IInstanceImplementation* pImplementation = nullptr;
  uint32_t anImplementationWords[2] = {};
  // No reference is held on the implementation yet: nobody holds the
  // instance, which goes when the implementation does.
  bool bImplementationWeak = false;
  bool bChanged = false;  // set by the implementation
  CInstanceSite site;

 private:
  platform::CriticalSection m_lock;
  std::vector<CInstance*> m_owners;
};
