/*
 * Implements the counted temporaries that wrap one object reference. The base owns the reference
 * and compares objects by address through short-lived identity objects, while the two derived
 * classes differ in how they take the reference and resolve member names.
 */
#include "vm/types/instances/ValueObjects.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/text/NameKey.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceMatching.h"
#include "vm/types/memberaccess/MemberPathNodes.h"

namespace {

// Has a single owner: the first Release deletes it, so it must be released exactly once.
class CObjectIdentity final : public IValueIdentity {
 public:
  explicit CObjectIdentity(uintptr_t identity) noexcept : m_nIdentity(identity) {}
  uintptr_t nIdentity() noexcept override { return m_nIdentity; }
  void Release() noexcept override { delete this; }

 private:
  uintptr_t m_nIdentity;
};

}  // namespace

CObjectValueBase::~CObjectValueBase() { m_ref.Release(nullptr); }

int32_t CObjectValueBase::Release() noexcept {
  // fetch_sub answers the count before the decrement, so a count of 1 gives left 0 and deletes the
  // object.
  const int32_t left = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// Null means either an empty reference or a failed allocation; bSameObject answers false for both.
IValueIdentity* CObjectValueBase::pGetIdentity() noexcept {
  if (!m_ref.pObject) return nullptr;
  return new (std::nothrow) CObjectIdentity(reinterpret_cast<uintptr_t>(m_ref.pObject));
}

int32_t CObjectValueBase::nGetObjectRef(CObjectRef* out) noexcept {
  CObjectRef::Copy(*out, m_ref);
  return 1;
}

bool CObjectValueBase::bSameObject(IValueObject* other) noexcept {
  IValueIdentity* identity = other ? other->pGetIdentity() : nullptr;
  if (!identity) return false;
  // The own object must be non-null too, so two empty values are never the same object.
  const bool same = m_ref.pObject && identity->nIdentity() == reinterpret_cast<uintptr_t>(m_ref.pObject);
  identity->Release();
  return same;
}

// The reference is taken in strong mode whatever mode the source had; its object must be a
// CInstance.
CInstanceValue::CInstanceValue(const CObjectRef& ref) noexcept {
  m_ref.SetInstance(static_cast<CInstance*>(ref.pObject), ref.pMemberTable, kRefModeStrong);
}

bool CInstanceValue::bPutIntoEntry(CStackEntry* out) noexcept {
  auto* instance = static_cast<CInstance*>(m_ref.pObject);
  if (!instance) return false;
  SetInstanceEntry(out, instance, m_ref.pMemberTable);
  return true;
}

// The reference is copied even when the answer is 0, so the caller has counts to release in either
// case.
int32_t CInstanceValue::nGetObjectRef(CObjectRef* out) noexcept {
  CObjectRef::Copy(*out, m_ref);
  return CInstance::nCheckValid(static_cast<CInstance*>(m_ref.pObject), 0, nullptr, nullptr) == kInstanceUsable;
}

CMemberPathNode* CInstanceValue::pGetMemberAccessor(const CNameKey& key, CXError* error) noexcept {
  return pResolveMemberPath(m_ref.pDescription, key, error);
}

CAutomationValue::CAutomationValue(const CObjectRef& ref) noexcept { CObjectRef::Copy(m_ref, ref); }

// The name is not looked up here, so an unknown member does not set the error at this point.
CMemberPathNode* CAutomationValue::pGetMemberAccessor(const CNameKey& key, CXError*) noexcept {
  return pNewLateBoundNode(key.source);
}

int32_t CInstanceValue::nMatch(const CStackEntry& value, CExecContext* pContext, CXError* pError,
                               uint32_t nFlags) noexcept {
  return nMatchInstance(m_ref.pDescription, value, pContext, pError, nFlags);
}
