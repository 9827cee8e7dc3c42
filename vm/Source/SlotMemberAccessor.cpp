/*
 * Builds and tears down the accessor, which owns both the member's reference and a duplicate of
 * the owner slot.
 */
#include "vm/Source/SlotMemberAccessor.h"

#include <new>

CSlotMemberAccessor* CSlotMemberAccessor::pNew(const CStackEntry& owner, IVariable* pMember) noexcept {
  auto* pAccessor = new (std::nothrow) CSlotMemberAccessor(owner, pMember);
  // The caller's reference was handed over at the call, so it is dropped on failure too.
  if (!pAccessor) pMember->Release();
  return pAccessor;
}

CSlotMemberAccessor::CSlotMemberAccessor(const CStackEntry& owner, IVariable* pMember) noexcept
    : m_pMember(pMember) {
  m_owner.Duplicate(owner);
}

CSlotMemberAccessor::~CSlotMemberAccessor() {
  // The member points into the object: it goes first.
  m_pMember->Release();
  m_owner.Clear(nullptr);
}
