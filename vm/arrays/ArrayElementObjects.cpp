/*
 * Chooses by type code which object stands for an element: the nested array's own interface, a
 * structure reference, or a variable allocated for the element's storage. The array form supplies
 * its element type and itself as owner, then shares the general path.
 */
#include "vm/arrays/ArrayElementObjects.h"

#include "vm/arrays/Array.h"
#include "vm/arrays/ArrayErrors.h"
#include "vm/arrays/StructRef.h"
#include "vm/classes/MemberScope.h"
#include "vm/storage/StorageValues.h"
#include "vm/variables/Variable.h"
#include "vm/variables/VariableErrors.h"

IElement* pElementObject(CArray& array, uint8_t* pElement, CExecContext*, CXError* pError) noexcept {
  return pElementObjectOfType(array.ElementType(), pElement, &array, pError);
}

IElement* pElementObjectOfType(const CValueType& type, uint8_t* pElement, void* pOwner, CXError* pError) noexcept {
  // Bit 0x100 is masked off, so a code carrying it takes the same case as the plain one.
  switch (type.nCode() & 0xfeff) {
    case kVtDynamicArray: {
      auto* pNested = LoadStorage<CArray*>(pElement);
      return pNested ? pNested->pGetElement() : nullptr;
    }
    case kVtStructure: {
      // The element's reference (found or made): it follows the element when rows move.
      CStructRef* pReference =
          CStructRef::pFind(pElement, static_cast<CMemberScope*>(type.pDescription()));
      if (!pReference) SetVmError(pError, kErrArrayNoMemory);
      return pReference;
    }
    default:
      break;
  }
  CVariable* pVariable = pAllocVariable(type, pElement, pOwner, 0);
  if (!pVariable) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  return static_cast<IElement*>(pVariable);
}
