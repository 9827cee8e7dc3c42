/*
 * Presents the array in a stack slot to a component as one flat run of elements counted from zero.
 * pArrayArgumentFace checks the slot's kind, builds the face and hands its ownership to the
 * context's temporaries, so the caller gets a plain pointer. Element calls test the index against
 * the current count first. They then split by slot kind: a dynamic array is worked on through
 * CArray after a validity check, a fixed one directly in its storage through its element type.
 */
#include "vm/interpreter/componenttypes/ArrayArguments.h"

#include <memory>

#include "common/component/ArrayArgumentFace.h"
#include "common/errors/CXError.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A state the array check answers for an array that can be used.
constexpr int32_t kArrayUsable = 3;

class CArrayArgument final : public IArrayArgument {
 public:
  CArrayArgument(CExecContext* pContext, uint32_t nComponent, const CStackEntry& slot) noexcept
      : m_pContext(pContext), m_nComponent(nComponent), m_slot(slot) {}

  int32_t nElementCount() noexcept override {
    if (m_slot.nKind() == kVtDynamicArray) {
      const auto* pArray = static_cast<const CArray*>(m_slot.pPointer());
      // A dynamic slot may hold no array. It then counts 0 elements, so bInRange refuses any index
      // before an element access reaches the null pointer.
      return pArray ? int32_t(pArray->nCount()) : 0;
    }
    IValueTypeDescription* pDescription = m_slot.m_type.pDescription();
    return pDescription ? int32_t(pDescription->nElementCount()) : 0;
  }

  // False means the index was out of range or the read failed. An element that is no instance, or
  // an instance of a class other than the one nTypeCode names within m_nComponent, still answers
  // true and leaves *ppObject null, so callers must test both.
  bool bElementObject(int32_t nIndex, uint32_t nTypeCode, void** ppObject, CXError* pError) noexcept override {
    *ppObject = nullptr;
    if (!bInRange(nIndex, pError)) return false;
    CStackEntry value{};
    if (!bReadElement(uint32_t(nIndex), &value, pError)) {
      value.Clear(m_pContext);
      return false;
    }
    // The array's element keeps the instance alive once the copy goes.
    CInstance* pInstance = pComponentInstanceOfSlot(value);
    if (pInstance && pInstance->pDescription() == pComponentClassOfCode(m_pContext, m_nComponent, nTypeCode))
      *ppObject = *ppComponentTypeObjectWord(pInstance);
    value.Clear(m_pContext);
    return true;
  }

  int32_t nDimensionCount() noexcept override {
    const auto* pArray = pDynamicArray();
    return pArray ? int32_t(pArray->nDimensions()) : 1;
  }

  bool bResize(int32_t nCount, const int32_t* pSizes, CXError* pError) noexcept override {
    if (CArray* pArray = pDynamicArray())
      return nCount >= 0 && pArray->bRedimension(uint32_t(nCount), pSizes, m_pContext, pError);
    // An array of fixed size keeps its size: only that size is accepted.
    if (nCount == 1 && pSizes[0] == nElementCount()) return true;
    SetVmError(pError, kErrArrayFixedSize);
    return false;
  }

  bool bStoreInteger(int32_t nIndex, int32_t nValue, CXError* pError) noexcept override {
    if (!bInRange(nIndex, pError)) return false;
    CStackEntry value{};
    value.SetInt32(nValue);
    // The integer is handed over as a 32-bit entry in both branches; fitting it to the element
    // type is left to the array's setter or to bAssignToStorage.
    if (CArray* pArray = pDynamicArray())
      return CArray::nCheckValid(pArray, pError) == kArrayUsable &&
             pArray->bSetElementValue(uint32_t(nIndex), value, m_pContext, pError);
    uint8_t* pElement = nullptr;
    const CValueType* pElementType = pFixedElement(uint32_t(nIndex), &pElement, pError);
    return pElementType && bAssignToStorage(value, pElement, *pElementType, nullptr, m_pContext, pError);
  }

  bool bElementInteger(int32_t nIndex, int32_t* pnValue, CXError* pError) noexcept override {
    *pnValue = 0;
    if (!bInRange(nIndex, pError)) return false;
    CStackEntry value{};
    // The result is kept in a variable so that the entry is cleared whether the read, the
    // conversion or neither failed.
    const bool bRead = bReadElement(uint32_t(nIndex), &value, pError) &&
                       bConvertToInt32(value, pnValue, kInt32AcceptWide, pError);
    value.Clear(m_pContext);
    return bRead;
  }

  // A fixed array is seen as one dimension of all its elements.
  int32_t nDimensionSize(int32_t nDimension) noexcept override {
    const auto* pArray = pDynamicArray();
    // A dynamic slot without an array also ends here, giving one dimension of size 0, in step with
    // nDimensionCount.
    if (!pArray) return nDimension == 0 ? nElementCount() : 0;
    // The sign is tested before the cast, since -1 as unsigned would be a huge number. With three
    // dimensions 0 to 2 are valid and any other gives 0.
    return nDimension >= 0 && uint32_t(nDimension) < pArray->nDimensions() ? pArray->nSize(uint32_t(nDimension)) : 0;
  }

  // On an index out of range *pValue is left untouched.
  bool bElementValue(int32_t nIndex, CTypedValue* pValue, CXError* pError) noexcept override {
    if (!bInRange(nIndex, pError)) return false;
    CStackEntry value{};
    const bool bRead =
        bReadElement(uint32_t(nIndex), &value, pError) && value.bToTypedValue(pValue, 0, m_pContext, pError);
    value.Clear(m_pContext);
    return bRead;
  }

 private:
  bool bInRange(int32_t nIndex, CXError* pError) noexcept {
    const int32_t nCount = nElementCount();
    // With 5 elements the indexes 0 to 4 pass. Index 5 fails, and the error carries the bounds 1
    // and 5 along with the shown form of the position.
    if (nIndex >= 0 && nIndex < nCount) return true;
    SetVmError(pError, kErrArrayIndexRange, 1, nCount, nShownPosition(nIndex));
    return false;
  }

  CArray* pDynamicArray() const noexcept {
    return m_slot.nKind() == kVtDynamicArray ? static_cast<CArray*>(m_slot.pPointer()) : nullptr;
  }

  // The element type of a fixed array and the storage of its element at
  // the position; null with the error set when the slot holds none.
  const CValueType* pFixedElement(uint32_t nIndex, uint8_t** ppElement, CXError* pError) const noexcept {
    IValueTypeDescription* pDescription = m_slot.m_type.pDescription();
    const CValueType* pElementType = pDescription ? pDescription->pElementType() : nullptr;
    // Elements lie end to end: with a storage size of 8, position 3 starts at byte 24. The
    // position is not checked here, so callers must have run bInRange first.
    auto* pData = static_cast<uint8_t*>(m_slot.pPointer());
    if (!pElementType || !pData) {
      ReportConversionFailure(pError, m_slot.nCode(), kTypeVariant);
      return nullptr;
    }
    *ppElement = pData + size_t(nIndex) * pElementType->nStorageSize();
    return pElementType;
  }

  // Expects a checked index. The caller clears *pOut afterwards, on failure too.
  bool bReadElement(uint32_t nIndex, CStackEntry* pOut, CXError* pError) noexcept {
    if (m_slot.nKind() == kVtDynamicArray) {
      auto* pArray = static_cast<CArray*>(m_slot.pPointer());
      return CArray::nCheckValid(pArray, pError) == kArrayUsable &&
             pArray->bGetElementValue(nIndex, pOut, m_pContext, pError);
    }
    uint8_t* pElement = nullptr;
    const CValueType* pElementType = pFixedElement(nIndex, &pElement, pError);
    return pElementType && bReadFromStorage(pOut, pElement, *pElementType, nullptr, m_pContext, pError);
  }

  CExecContext* m_pContext;
  uint32_t m_nComponent;
  // Held by reference and consulted anew in each call, so the count after bResize is that of the
  // array as it then stands.
  const CStackEntry& m_slot;
};

}  // namespace

void* pArrayArgumentFace(CExecContext* pContext, uint32_t nComponent, const CStackEntry& slot,
                         CXError* pError) noexcept {
  if (slot.nKind() != kVtDynamicArray && slot.nKind() != kVtFixedArray) {
    ReportConversionFailure(pError, slot.nCode(), kVtFixedArray);
    return nullptr;
  }
  std::shared_ptr<CArrayArgument> pFace;
  // make_shared throws when memory runs out, which must not leave a noexcept function; the pointer
  // then stays empty and the test below reports it.
  try {
    pFace = std::make_shared<CArrayArgument>(pContext, nComponent, slot);
  } catch (...) {
  }
  // Once the context shares ownership, the face outlives this function's own pointer. If it cannot
  // be kept, the face goes with pFace and no address is returned.
  if (!pFace || !bKeepTemporaryOwned(pContext, pFace)) {
    SetVmError(pError, kErrNoMemory);
    return nullptr;
  }
  // The cast comes before the conversion to void*, because the receiver reads the address as an
  // IArrayArgument and a base need not share the address of the whole object.
  return static_cast<IArrayArgument*>(pFace.get());
}
