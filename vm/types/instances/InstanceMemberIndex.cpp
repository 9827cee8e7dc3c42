/*
 * Turns a member index into the accessor held by the instance's component class, then uses that
 * accessor to fetch the member's collection object. Both the collection and the reference
 * functions go through pAccessorAt, which checks the index and writes the error report. A member
 * reference lives in a pooled block and keeps its instance and collection until DeleteThis gives
 * them back.
 */
#include "vm/types/instances/InstanceMemberIndex.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/errors/KVUnknown.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstancePools.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/valuetypes/CodeVersionErrors.h"

namespace {

constexpr uint32_t kNewAccessorKind = 5;
constexpr uint32_t kUelMemberCollection = 153;
constexpr uint32_t kUelMemberReference = 51;

// The accessor of member nIndex, or null with the report of a member this
// machine does not know.
const void* pAccessorAt(CInstance* instance, int32_t index, uint32_t uel, CXError* error) noexcept {
  CClassDescription* description = instance ? instance->pDescription() : nullptr;
  IComponentClass* cls = description ? description->m_pComponentClass : nullptr;
  const int32_t total = cls ? cls->nTotalMemberCount() : 0;
  const void* accessor = nullptr;
  // The test against the total comes first, so an index out of range never causes the class
  // description to be completed. The table count is read only after completion: with a total of 10
  // and a table of 8, index 9 passes the first test but gets no accessor.
  if (cls && index >= 0 && index < total && bCompleteClassDescription(description, error) &&
      index < cls->nMemberTableCount())
    accessor = cls->pMemberAccessor(index);
  if (accessor || !error) return accessor;
  ReportCodeTooRecent(error, kNewAccessorKind, 0, uel);
  // Index 12 of a class with 10 members, component 3 and type 7 adds "A - 3 - 7 - 12 - 10";
  // without a description the first two numbers are -1.
  error->AddFormattedText(u"A - %d - %d - %d - %d", description ? description->m_nOwnerComponent : -1,
                          description ? description->m_nTypeIndex : -1, index, total);
  return nullptr;
}

}  // namespace

CInstanceMemberRef::CInstanceMemberRef(CInstance* instance, const void* accessor) noexcept
    : m_pInstance(instance), m_pAccessor(accessor) {
  instance->AddRef();
}

void CInstanceMemberRef::DeleteThis(bool) noexcept {
  // The collection is null when the reference is given up before it received one.
  if (m_pCollection) m_pCollection->Release();
  CInstance::Release(m_pInstance, 0, nullptr, nullptr);
  // The block came from the pool, so the destructor is called by hand and the memory goes back
  // there instead of to delete.
  this->~CInstanceMemberRef();
  PoolGive(kPooledInstanceMemberRef, this);
}

bool bKnownInstanceMember(CInstance* instance, int32_t index, CXError* error) noexcept {
  return pAccessorAt(instance, index, kUelMemberCollection, error) != nullptr;
}

CKVUnknown* pInstanceMemberCollection(CInstance* instance, int32_t index, CExecContext* context,
                                      CXError* error) noexcept {
  const void* accessor = pAccessorAt(instance, index, kUelMemberCollection, error);
  if (!accessor) return nullptr;
  // A non-null accessor proves that the instance, its description and its component class exist,
  // so none is tested again.
  return instance->pDescription()->m_pComponentClass->pGetMemberCollection(instance, accessor, context, error);
}

CInstanceMemberRef* pInstanceMemberReference(CInstance* instance, int32_t index, CExecContext* context,
                                             CXError* error) noexcept {
  const void* accessor = pAccessorAt(instance, index, kUelMemberReference, error);
  if (!accessor) return nullptr;
  void* block = pPoolTake(kPooledInstanceMemberRef, sizeof(CInstanceMemberRef));
  if (!block) return nullptr;
  auto* ref = new (block) CInstanceMemberRef(instance, accessor);
  // SetCollection adds no reference: the one returned by the class passes to the member reference,
  // which releases it in DeleteThis.
  ref->SetCollection(instance->pDescription()->m_pComponentClass->pGetMemberCollection(instance, accessor, context, error));
  if (ref->pCollection()) return ref;
  ref->Release();
  return nullptr;
}
