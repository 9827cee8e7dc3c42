#include "vm/variables/model/ModelServices.h"

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/frames/ArgumentInspection.h"
#include "vm/types/values/ObjectEquality.h"
#include "vm/variables/model/ObjectTextReaders.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/CompositeStorage.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"

namespace {

// Two element references are equal when the first element says it is the
// second (two references to the same element are).
int32_t nElementsEqual(const void* pLeft, const void* pRight) noexcept {
  auto* pFirst = static_cast<IElement*>(const_cast<void*>(pLeft));
  return pRight && pFirst->bIsSame(static_cast<IElement*>(const_cast<void*>(pRight))) ? kObjectsEqual
                                                                                       : kObjectsDifferent;
}

IValueTypeDescription* pReferencedStructure(const void* pReference) noexcept {
  return static_cast<const CStructRef*>(pReference)->pDescription();
}

bool bArrayFits(const CValueType& type, const void* pValue, bool bByValueOnElementType, bool* pbByValue,
                CXError* pError) noexcept {
  const auto* pDeclared = static_cast<CArrayDescription*>(type.pDescription());
  const auto& array = *static_cast<const CArray*>(pValue);
  if (!pDeclared) return true;
  if (!pDeclared->ElementType().bEqual(array.ElementType())) {
    if (!bByValueOnElementType) {
      SetVmError(pError, kErrArrayDescType);
      return false;
    }
    *pbByValue = true;
  }
  if (pDeclared->nDimensions() != array.nDimensions()) {
    SetVmError(pError, kErrArrayDescCount, pDeclared->nDimensions(), array.nDimensions());
    return false;
  }
  for (uint32_t d = 0; d < array.nDimensions(); ++d) {
    const int32_t nDeclared = pDeclared->nSize(d);
    if (nDeclared != -1 && nDeclared != array.nSize(d)) {
      SetVmError(pError, kErrArrayDescSize, d + 1, nDeclared, array.nSize(d));
      return false;
    }
  }
  return true;
}

bool bTextToValueSetValue(const CValueType& type, CStackEntry* pArgument) noexcept {
  const SValueSetServices* pServices = pValueSetServices();
  CRefString text;
  if (!pServices || !pServices->bAssignFromText || pArgument->nToRefString(&text, 0) != 0) return false;
  uint8_t value[sizeof(void*)] = {};
  if (!pServices->bAssignFromText(value, type, pszOrEmpty(text.pszGet()), 0)) return false;
  pArgument->Clear(nullptr);
  pArgument->SetRaw(uint16_t(type.nCode() & kTypeCompareMask), value, sizeof value, 0);
  pArgument->m_type.Assign(type);
  return true;
}

constexpr SArgumentInspection kArgumentInspection{pReferencedStructure, bArrayFits, bTextToValueSetValue};

}  // namespace

void InstallVariableModelServices() noexcept {
  InstallCompositeStorageKinds();
  SetObjectEquality(kTypeElementRef, nElementsEqual);
  InstallObjectTextReaders();
  SetArgumentInspection(&kArgumentInspection);
}
