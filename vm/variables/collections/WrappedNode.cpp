/*
 * Each step runs only if the one before it gave something, so another class, an absent host, an
 * unknown instance and a failed array creation all come out as null.
 */
#include "vm/variables/collections/WrappedNode.h"

#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"

bool bWrapsVariantNode(CInstance* pInstance) noexcept {
  // A null instance answers false, so callers may pass one unchecked.
  return pInstance && pInstance->bIsComponentClass(kVariantMemberClass);
}

CVariantMember* pPrepareWrappedNode(CInstance* pInstance, CExecContext* pContext, CXError* pError) noexcept {
  IVariantHost* pHost = bWrapsVariantNode(pInstance) ? pVariantHost() : nullptr;
  CVariantMember* pNode = pHost ? pHost->pNodeOfInstance(pInstance) : nullptr;
  return pNode ? pNode->pMakeArray(pContext, pError) : nullptr;
}
