// Redimensioning an array variable: a dynamic array (4130) is replaced by a
// new array of kind 2 with the new dimensions and the element type of its
// declaration (or of the array it held); the old array is released. Other
// codes are refused as code this runtime does not know (reason 145).
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

constexpr uint32_t kReasonRedimension = 145;

// The element type of a dynamic array variable: its declaration's, else
// that of the array it holds; null for neither.
const CValueType* pElementTypeOf(const CValueType& type, const CArray* pHeld) noexcept {
  if (auto* pDescription = static_cast<CArrayDescription*>(type.pDescription())) return &pDescription->ElementType();
  return pHeld ? &pHeld->ElementType() : nullptr;
}

}  // namespace

bool CVariable::bRedimension(const int32_t* pSizes, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nProperty != -1 || nBaseCode() != kVtDynamicArray) {
    ReportCodeTooRecent(pError, kReasonRedimension);
    return false;
  }
  CArray* pOld = LoadStorage<CArray*>(m_pStorage);
  const CValueType* pElement = pElementTypeOf(m_type, pOld);
  if (!pElement) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return false;
  }
  CArray* pNew = pNewArray(kArrayWorkingCopy, *pElement);
  if (!pNew) return false;
  if (!pNew->bInitDimensions(nCount, pSizes, kArrayWorkingCopy, nullptr, pContext, pError)) {
    pNew->Release(pContext);
    return false;
  }
  StoreStorage(m_pStorage, pNew);
  if (pOld) pOld->Release(pContext);
  return true;
}
