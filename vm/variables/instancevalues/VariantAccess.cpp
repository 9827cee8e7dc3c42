/*
 * Reaches the members of a variant value through the installed host, after turning an empty
 * variant into a tree. Both access functions run bTreeIfEmpty first, so the variant stays a tree
 * even if no member is found afterwards. The host is a plain global pointer, not owned here; until
 * SetVariantHost installs one, member access gives null.
 */
#include "vm/variables/instancevalues/VariantAccess.h"

#include "common/values/CTypedValue.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNoMembersParameter = 2048;

IVariantHost* g_pHost = nullptr;

// An empty variant becomes a tree with a new root; false without memory.
bool bTreeIfEmpty(CTypedValue* pVariant) noexcept {
  if (!pVariant->bIsEmpty()) return true;
  CVariantMember* pRoot = CVariantMember::pNewRoot();
  if (!pRoot) return false;
  // The variant takes its own reference (count 2), so releasing the creator's leaves it the sole
  // holder (count 1).
  pRoot->StoreInValue(pVariant);
  pRoot->Release();
  return true;
}

}  // namespace

void SetVariantHost(IVariantHost* pHost) noexcept { g_pHost = pHost; }
IVariantHost* pVariantHost() noexcept { return g_pHost; }

IVariable* CVariantMember::piGetVariable() noexcept {
  return g_pHost ? g_pHost->pInstanceForNode(*this, nullptr, nullptr) : nullptr;
}

CCollectionMemberRef* pMemberCollection(CTypedValue* pVariant, CExecContext* pContext, CXError* pError) noexcept {
  if (!bTreeIfEmpty(pVariant)) return nullptr;
  CVariantMember* pNode = CVariantMember::pFromValue(*pVariant);
  if (!pNode) {
    SetVmError(pError, kErrVariantNoMembers, kNoMembersParameter);
    return nullptr;
  }
  CInstance* pInstance = g_pHost ? g_pHost->pInstanceForNode(*pNode, pContext, pError) : nullptr;
  if (!pInstance) return nullptr;
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  CCollectionMemberRef* pRef = pTable && !pTable->m_members.empty()
                                   ? CCollectionMemberRef::pNew(pInstance, *pTable->m_members[0], pContext, pError)
                                   : nullptr;
  // The host's instance came with a reference, which goes back whether or not pRef was made.
  pInstance->Release();
  return pRef;
}

IElement* pGetMemberOfVariant(CTypedValue* pVariant, std::u16string_view name, CExecContext* pContext,
                              CXError* pError) noexcept {
  if (!bTreeIfEmpty(pVariant) || !g_pHost) return nullptr;
  // Starts true, so the host only has to clear it; a null member with the flag still true means
  // not found, and no error is added here.
  bool bHasMembers = true;
  IElement* pMember = g_pHost->pFindMember(*pVariant, name, &bHasMembers, pContext, pError);
  if (!bHasMembers) SetVmError(pError, kErrVariantNoMembers, kNoMembersParameter);
  return pMember;
}
