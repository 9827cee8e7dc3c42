/*
 * Picks the element that stands for a stored value. The storage kind's own hook is asked first;
 * otherwise a structure gives a reference on itself and an instance gives its native element.
 * Where neither applies, the variable passed as pSelf stands for the value, with a reference added
 * for the caller.
 */
#include "vm/variables/model/ValueInterface.h"

#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

IElement* pSelfWithReference(IElement* pSelf) noexcept {
  if (pSelf) pSelf->AddRef();
  return pSelf;
}

// The element a native class gives its instances; the variable itself for
// an instance of a class of the language.
IElement* pInstanceInterface(CInstance* pInstance, IElement* pSelf) noexcept {
  IElement* pNative = pInstance ? pInstance->pGetElement() : nullptr;
  return pNative ? pNative : pSelfWithReference(pSelf);
}

}  // namespace

IElement* pGetValueInterfaceOfType(void* pStorage, const CValueType& type, IElement* pSelf) noexcept {
  // The mask clears bit 8, so a code with that bit set takes the same path as one without it:
  // 0x16f becomes 0x6f, which is 111.
  const uint16_t nCode = type.nCode() & 0xfeff;
  const SStorageKind* pKind = pStorageKind(nCode);
  // The hook runs before the null test below, so a kind's pGetElement can be handed a null
  // pStorage.
  if (pKind && pKind->pGetElement) return pKind->pGetElement(pStorage, type);
  if (!pStorage) return pSelfWithReference(pSelf);
  switch (nCode) {
    case kVtStructure: {
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      CStructRef* pReference = pScope ? CStructRef::pFind(static_cast<uint8_t*>(pStorage), pScope) : nullptr;
      return pReference ? static_cast<IElement*>(pReference) : nullptr;
    }
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass:
      return pInstanceInterface(CObjectSlot(pStorage).pInstance(), pSelf);
    case kVtNamedType: case kVtNamedTypeVariant:
      return pInstanceInterface(LoadStorage<CInstance*>(pStorage), pSelf);
    default:
      return pSelfWithReference(pSelf);
  }
}
