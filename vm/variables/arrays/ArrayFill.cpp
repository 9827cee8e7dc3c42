#include "vm/variables/arrays/ArrayFill.h"

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bHoldsComposite(uint16_t nCode) {
  switch (nCode & 0xfeff) {
    case 36: case 37: case 4132: case 4133: case 111: case 4207:
      return true;
    default:
      return false;
  }
}

// Appends one element and gives it its object: inline structures are
// initialised by the append, a structure held by reference gets a new one,
// a class instance held in an object slot a new instance; instances held by
// pointer are made by the source when it copies.
uint8_t* pAppendElement(CArray& array, CExecContext* pContext, CXError* pError) {
  uint8_t* pElement = array.pInsertRows(-1, 1, pContext, pError);
  if (!pElement) return nullptr;
  const uint16_t nCode = array.ElementType().nCode() & 0xfeff;
  if (nCode != kVtClassInstance && nCode != kVtClassReference && nCode != kVtDynamicStructure) return pElement;
  auto* pDescription = static_cast<CClassDescription*>(array.ElementType().pDescription());
  if (nCode != kVtDynamicStructure)
    return CObjectSlot(pElement).bNew(pDescription, true, u"", nullptr, nullptr, pContext, pError) ? pElement : nullptr;
  CStructInstance* pStructure = pDescription ? CStructInstance::pNew(pDescription) : nullptr;
  if (!pStructure) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  StoreStorage(pElement, pStructure);
  return pElement;
}

}  // namespace

bool bFillFromSource(CArray& array, IArrayFillSource* pSource, CExecContext* pContext, CXError* pError) noexcept {
  if (!bHoldsComposite(array.ElementType().nCode())) return true;
  if (!pSource || pSource->nApplies(array.ElementType().pDescription(), pContext, pError) != 0) return false;
  if (!array.bDeleteAll(false, pContext, pError)) return false;
  for (;;) {
    const int32_t nNext = pSource->nNext(pContext, pError);
    if (nNext == 0) return true;
    if (nNext != 1) return false;
    uint8_t* pElement = pAppendElement(array, pContext, pError);
    if (!pElement) return false;
    IElement* pObject = pElementObject(array, pElement, pContext, pError);
    if (!pObject) return false;
    const bool bCopied = pSource->bCopyInto(pObject, pContext, pError);
    pObject->Release();
    if (!bCopied) return false;
  }
}
