/*
 * Sets up, copies, frees and fills structure blocks by walking their description. Copying and list
 * assignment share bForEachStructureMember, whose visitor gets each instance member with its
 * offset and ends the walk by returning false. Neither undoes its work on failure: members stored
 * before the failing one keep their new values.
 */
#include "vm/variables/arrays/StructStorage.h"

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

bool bInitStructure(CMemberScope* pDescription, uint8_t* pData, const char16_t* pszName, CExecContext* pContext,
                    CXError* pError) noexcept {
  // Without a description there are no members to set up, which counts as success.
  if (!pDescription) return true;
  return pDescription->bInitMembers(pData, pContext, 1, pszName, pError);
}

bool bCopyStructure(CMemberScope* pDescription, uint8_t* pDestination, const uint8_t* pSource,
                    CExecContext* pContext, CXError* pError) noexcept {
  // A block copied onto itself is left alone, so no member is assigned from its own storage.
  if (pDestination == pSource) return true;
  return bForEachStructureMember(pDescription, [&](CVariableEntry& member, uint32_t nAt) {
    return bAssignElement(member.type, pDestination + nAt, pSource + nAt, pContext, pError);
  });
}

void FreeStructure(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept {
  CStructRef::bDetachStorage(pDescription, pData, pContext);
}

void DestroyStructureMembers(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept {
  if (pDescription) pDescription->FreeMembers(pData, pContext);
}

bool bAssignStructureList(CMemberScope* pDescription, uint8_t* pData, const CStackEntry& list, CExecContext* pContext,
                          CXError* pError) noexcept {
  const uint32_t nItems = nListItemCount(list);
  if (!pDescription || !bIsList(list)) {
    SetVmError(pError, kErrStructNotAssignable);
    return false;
  }
  uint32_t nNext = 0;
  bool bFailed = false;
  // The walk's result is ignored because it is also false when the items simply run out; bFailed
  // tells the two apart. Two items for three members stop at the third visit with bFailed false,
  // and the assignment succeeds.
  bForEachStructureMember(pDescription, [&](CVariableEntry& member, uint32_t nOffset) {
    if (nNext == nItems) return false;
    const CListItem item(list, nNext++, pContext, pError);
    if (!item.bFound()) {
      // An error the item has already reported is kept, not replaced by the general one.
      if (!item.bOwnError()) SetVmError(pError, kErrStructNotAssignable);
      bFailed = true;
      return false;
    }
    uint8_t* pMember = pData + nOffset;
    // The mask drops bit 0x100 from the type code before the comparison. A list for an inline
    // structure recurses with that member's own description; anything else is converted as a
    // single value.
    const bool bStored =
        bIsList(*item) && (member.type.nCode() & 0xfeff) == kVtStructure
            ? bAssignStructureList(static_cast<CMemberScope*>(member.type.pDescription()), pMember, *item, pContext,
                                   pError)
            : bAssignToStorage(*item, pMember, member.type, nullptr, pContext, pError);
    bFailed = !bStored;
    return bStored;
  });
  if (bFailed) return false;
  if (nNext < nItems) {
    // The list is longer than the structure.
    SetVmError(pError, kErrStructNotAssignable);
    return false;
  }
  return true;
}
