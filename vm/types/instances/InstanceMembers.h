#pragma once
// Set-up and release of the static members of a class in its static block
// (the members of instance data are CMemberScope::bInitMembers and
// FreeMembers, defined beside these).
#include <cstdint>

#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"

class CExecContext;
class CMemberTable;
class CXError;

// Calls visit(entry, address) for each non-static member of the data laid
// out by the scope, bases first, and stops at the first visit that answers
// false.
template <class Visit>
bool bEachInstanceMember(CMemberScope* scope, uint8_t* data, Visit& visit) {
  for (const SBaseLink& link : scope->m_bases)
    if (!bEachInstanceMember(link.pBase, data + link.nOffset, visit)) return false;
  for (CVariableEntry* entry : scope->m_variables) {
    if (entry->bStatic()) continue;
    if (!visit(*entry, data + scope->m_nBasePartSize + entry->nOffset)) return false;
  }
  return true;
}

// The static members of one class (not those of its bases) in its static
// block, at block + offset: set up by their value types, each named
// "Class##member"; a failing member has message 7913 (member, class) put in
// front of its error, and the members set up before it are released.
bool bInitStaticMembers(CMemberScope* pScope, uint8_t* pBlock, CExecContext* pContext, CXError* pError) noexcept;
// Releases what every static member of the class holds.
void FreeStaticMembers(CMemberScope* pScope, uint8_t* pBlock, CExecContext* pContext) noexcept;

// The instance that holds a member slot, as the owner its composed objects
// record and give back, with the association identifier an associated
// member takes (the running call owner's; 0 when none).
class COwnerHolder final : public IInstanceHolder {
 public:
  explicit COwnerHolder(CInstance* pOwner, uint32_t nAssociation = 0) noexcept
      : m_pOwner(pOwner), m_nAssociation(nAssociation) {}
  uint32_t nAssociationId() noexcept override { return m_nAssociation; }
  CInstance* pOwnerInstance() noexcept override { return m_pOwner; }

 private:
  CInstance* m_pOwner;
  uint32_t m_nAssociation;
};

// Releases the class-instance members (code 37, by value or by reference)
// that the class of one part of the instance declares (null: the
// instance's own class; its bases' members are their parts'), in member
// order: each slot is emptied (its flags kept) and its instance released
// with the slot's flags, the instance given as the owner of compositions.
// Other members stay. False without an instance of a class, or at the
// first release whose destructor failed.
bool bReleaseInstanceMembers(CInstance* pInstance, const CMemberTable* pPart, CExecContext* pContext) noexcept;
