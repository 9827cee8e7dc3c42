/*
 * Sets up, copies and destroys structure blocks by following the member layout in their
 * description. Copying recurses through the base links before assigning the scope's own members,
 * while set-up and member destruction are handed to the instance member functions. Without a
 * description, set-up and copy succeed without touching the block.
 */
#include "vm/arrays/StructStorage.h"

#include "vm/arrays/ElementStorage.h"
#include "vm/arrays/StructRef.h"
#include "vm/classes/MemberScope.h"
#include "vm/instances/InstanceMembers.h"

namespace {

// Assigns each non-static member, bases first (the walk of the member set-up).
bool bCopyMembers(CMemberScope* pScope, uint8_t* pTo, const uint8_t* pFrom, CExecContext* pContext,
                  CXError* pError) {
  for (const SBaseLink& link : pScope->m_bases)
    if (!bCopyMembers(link.pBase, pTo + link.nOffset, pFrom + link.nOffset, pContext, pError)) return false;
  // Member offsets count from the end of the base part: with a base part of 16 bytes, offset 4 is
  // byte 20 of the block.
  const uint32_t nBase = pScope->m_nBasePartSize;
  for (CVariableEntry* pEntry : pScope->m_variables) {
    if (pEntry->bStatic()) continue;
    const uint32_t nAt = nBase + pEntry->nOffset;
    // The first failure ends the copy; members already assigned keep their new values.
    if (!bAssignElement(pEntry->type, pTo + nAt, pFrom + nAt, pContext, pError)) return false;
  }
  return true;
}

}  // namespace

bool bInitStructure(CMemberScope* pDescription, uint8_t* pData, const char16_t* pszName, CExecContext* pContext,
                    CXError* pError) noexcept {
  if (!pDescription) return true;
  return bInitInstanceMembers(pDescription, pData, pContext, 0, pszName, pError);
}

bool bCopyStructure(CMemberScope* pDescription, uint8_t* pDestination, const uint8_t* pSource,
                    CExecContext* pContext, CXError* pError) noexcept {
  if (!pDescription || pDestination == pSource) return true;
  return bCopyMembers(pDescription, pDestination, pSource, pContext, pError);
}

void FreeStructure(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept {
  CStructRef::bDetachStorage(pDescription, pData, pContext);
}

void DestroyStructureMembers(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept {
  if (pDescription) FreeInstanceMembers(pDescription, pData, pContext);
}
