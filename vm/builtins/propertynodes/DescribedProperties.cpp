/*
 * A member descriptor is turned into a property node of an access node, either by the shared
 * descriptor resolver or by looking the name up in the node's family and asking the node for the
 * property number found.
 */
#include "vm/builtins/propertynodes/DescribedProperties.h"

#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/PropertyReferences.h"
#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/code/memberpaths/StepNodes.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/types/variablemodel/VariableErrors.h"

IVariable* pDescribedPropertyIn(CLanguageDictionary* pDictionary, CAccessNode& node,
                                const SMemberDescriptor& descriptor, CXError* pError) noexcept {
  const bool bByName = !node.bHasPropertyId() && descriptor.pszName && descriptor.pszName[0] &&
                       nDescribedPropertyNumber(descriptor, node.nGetAccessKind()) == -1;
  if (!bByName) return pResolveMemberDescriptor(&node, &descriptor, nullptr, pError);
  IPathNode* pReference = pPropertyRefByNameIn(pDictionary, node.nGetFamily(), descriptor.pszName, pError);
  if (!pReference) return nullptr;
  // The number is copied out before the release, because the reference may be gone afterwards.
  const int32_t nProperty = nComponentPropertyIndex(pReference);
  pReference->Release();
  if (nProperty < 0) {
    SetVmError(pError, kErrUnknownComponentProperty, descriptor.pszName);
    return nullptr;
  }
  return node.pGetProperty(nProperty, pError);
}

IVariable* CAccessNode::pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext,
                                               CXError* pError) noexcept {
  // A null descriptor cannot be bound to the reference parameter of pDescribedPropertyIn, so the
  // resolver gets it directly, together with the context.
  if (!pDescriptor) return pResolveMemberDescriptor(this, pDescriptor, pContext, pError);
  CVM* pVm = CVM::pGet();
  return pDescribedPropertyIn(pVm ? pVm->pDictionary() : nullptr, *this,
                              *static_cast<const SMemberDescriptor*>(pDescriptor), pError);
}
