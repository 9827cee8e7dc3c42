#pragma once
// The members of a structure stored inline, laid out by its description:
// set-up, copy and destruction of one block. Destruction first offers the
// block to a live structure reference on it (which then keeps a private
// copy), so references taken on a structure outlive its storage.
#include <cstdint>

#include "vm/types/classes/MemberScope.h"

class CExecContext;
class CXError;
struct CStackEntry;

bool bInitStructure(CMemberScope* pDescription, uint8_t* pData, const char16_t* pszName, CExecContext* pContext,
                    CXError* pError) noexcept;
// Assigns every member of the source block to the destination block.
bool bCopyStructure(CMemberScope* pDescription, uint8_t* pDestination, const uint8_t* pSource,
                    CExecContext* pContext, CXError* pError) noexcept;
// Frees the members of a block, unless a structure reference takes it over.
void FreeStructure(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept;
// Frees the members without looking for a reference.
void DestroyStructureMembers(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept;

// Calls visit(member, offset in the block) for each instance member in
// declaration order, the bases' members first; stops at the first false.
template <class Visit>
bool bForEachStructureMember(CMemberScope* pDescription, const Visit& visit, uint32_t nAt = 0) {
  if (!pDescription) return true;
  for (const SBaseLink& link : pDescription->m_bases)
    if (!bForEachStructureMember(link.pBase, visit, nAt + link.nOffset)) return false;
  for (CVariableEntry* pEntry : pDescription->m_variables)
    if (!pEntry->bStatic() && !visit(*pEntry, nAt + pDescription->m_nBasePartSize + pEntry->nOffset)) return false;
  return true;
}
// Stores the items of a list literal into the members in declaration order,
// each converted to its member's type; an item that is a list fills a member
// that is an inline structure the same way. Members beyond the list keep
// their values; more items than members is error 1047.
bool bAssignStructureList(CMemberScope* pDescription, uint8_t* pData, const CStackEntry& list, CExecContext* pContext,
                          CXError* pError) noexcept;
