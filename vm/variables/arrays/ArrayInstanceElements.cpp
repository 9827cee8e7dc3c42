// Class instances held by array elements, for the native access interface:
// instance reference cells, and whole typed values (code 31) that hold a
// code-111 value.
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayNativeAccess.h"
#include "vm/variables/arrays/RowComparison.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Places of the conversion failures of the class check.
constexpr int32_t kUelElementClass = 146;
constexpr int32_t kUelElementNotInstance = 142;

// The code of the value an element holds when it is a whole typed value.
uint16_t nHeldCode(const uint8_t* pElement, CInstance** ppInstance) {
  // The bytes go into aligned storage, so the element itself need not be aligned for a
  // CTypedValue. No constructor or destructor runs on the copy, so nothing the element holds is
  // released here.
  alignas(CTypedValue) uint8_t bytes[sizeof(CTypedValue)];
  std::memcpy(bytes, pElement, sizeof bytes);
  const auto& held = *reinterpret_cast<const CTypedValue*>(bytes);
  *ppInstance = pInstanceFromValue(held);
  return held.nLowType();
}

bool bOfClass(const CInstance* pInstance, const void* pClass) {
  // An instance without a description belongs to no class. pClass arrives untyped and has to point
  // to a CMemberScope.
  const CMemberScope* pScope = pInstance->pDescription();
  return pScope && pScope->nInheritanceDepth(static_cast<const CMemberScope*>(pClass)) != 0;
}

}  // namespace

// Answers the element count when every element passes, so an empty array of a fitting type gives
// 0, and -1 with the error set otherwise.
int32_t CArrayNativeAccess::nCheckClass(const void* pClass, CXError* pError) noexcept {
  const uint16_t nCode = m_array.ElementType().nCode();
  // The mask drops bit 8, so 0x011f and 0x001f both count as code 31.
  const bool bTypedValues = (nCode & 0xfeff) == kTypeVariant;
  if (!pClass || (!bTypedValues && RowLayoutOf(nCode) != ERowLayout::kInstance)) {
    ReportConversionFailure(pError, nCode, kVtNamedType, kUelElementClass);
    return -1;
  }
  for (uint32_t i = 0; i < m_array.nCount(); ++i) {
    const uint8_t* pElement = m_array.pElementAtLinear(i);
    CInstance* pInstance = nullptr;
    if (bTypedValues) {
      const uint16_t nHeld = nHeldCode(pElement, &pInstance);
      // A typed value without an instance is refused, while an empty reference cell passes the
      // check below.
      if (!pInstance) {
        ReportConversionFailure(pError, nHeld, kVtNamedType, kUelElementNotInstance);
        return -1;
      }
    } else {
      pInstance = pCellInstance(pElement);
    }
    if (pInstance && !bOfClass(pInstance, pClass)) {
      ReportConversionFailure(pError, nCode, kVtNamedType, kUelElementClass);
      return -1;
    }
  }
  return int32_t(m_array.nCount());
}

void* CArrayNativeAccess::pInstanceAt(int32_t nIndex, CXError* pError) noexcept {
  // The sign is tested before the cast, which would turn -1 into 4294967295.
  const uint8_t* pElement = nIndex >= 0 ? m_array.pElementAtLinear(uint32_t(nIndex)) : nullptr;
  if (!pElement) {
    SetVmError(pError, kErrArrayIndexRange, 1, int32_t(m_array.nCount()), nShownPosition(nIndex));
    return nullptr;
  }
  const uint16_t nCode = m_array.ElementType().nCode();
  if ((nCode & 0xfeff) == kTypeVariant) {
    CInstance* pInstance = nullptr;
    nHeldCode(pElement, &pInstance);
    // Null with no error set means the element holds no instance; only a bad index reports one.
    return pInstance;
  }
  return RowLayoutOf(nCode) == ERowLayout::kInstance ? pCellInstance(pElement) : nullptr;
}
