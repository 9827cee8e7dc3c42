// The array object: description, dimensioning, validity, element access and
// automatic growth, release.
#include "vm/variables/arrays/Array.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The product of the sizes, or UINT64_MAX when it overflows the limit.
uint64_t nProduct(uint32_t nCount, const int32_t* pSizes, uint32_t nElementSize) {
  // Without dimensions the count is 0 here, whereas nElementCount() answers 1 for the same array.
  if (nCount == 0) return 0;
  uint64_t n = 1;
  for (uint32_t i = 0; i < nCount; ++i) {
    // Sizes must already be known to be non-negative, since the cast would turn -1 into a huge
    // factor. The product cannot wrap: the limit check of the previous step keeps it below 2^31
    // bytes, and the next size is below 2^31 too.
    n *= uint64_t(pSizes[i]);
    if (n * (nElementSize ? nElementSize : 1) > kArrayMaxBytes) return UINT64_MAX;
  }
  return n;
}

// Whether every stride (the product of the sizes after its dimension) is
// addressable: an empty dimension makes the whole product 0, not the strides
// of the dimensions behind it.
bool bStridesFit(uint32_t nCount, const int32_t* pSizes, uint32_t nElementSize) {
  uint64_t nStride = 1;
  for (uint32_t i = nCount; i-- > 1;) {
    // Sizes {0, 50000, 50000} have product 0 and pass nProduct, but here the stride reaches 50000
    // and then 2500000000, above the limit, so they are refused.
    nStride *= uint64_t(pSizes[i]);
    if (nStride * (nElementSize ? nElementSize : 1) > kArrayMaxBytes) return false;
  }
  return true;
}

}  // namespace

// Arrays start without a reference: their creator takes the first.
CArray::CArray(int32_t nKind) noexcept : m_nKind(nKind) { m_nRefs.store(0, std::memory_order_relaxed); }

// Frees no elements: Release calls FreeElements before it deletes the array.
CArray::~CArray() { m_elementType.Release(); }

// Answers an array that is not dimensioned yet, its one reference owned by the caller. On null no
// error is set, so the caller reports it, as pInstantiate does.
CArray* pNewArray(int32_t nKind, const CValueType& elementType) noexcept {
  auto* pArray = new (std::nothrow) CArray(nKind);
  if (!pArray) return nullptr;
  pArray->SetElementType(elementType);
  pArray->AddRef();
  return pArray;
}

void CArray::SetElementType(const CValueType& type) noexcept {
  m_elementType.Assign(type);
  // Bit 0x0100 of the code is ignored: a code with no other bit set has element size 0, which the
  // size limits count as 1.
  m_nElementSize = (type.nCode() & 0xfeff) ? type.nStorageSize() : 0;
  m_bZeroIsEmpty = nStorageClass(type) == 1 && !(nStorageFlags(type) & kStorageNeedsInit);
  RefreshAppendLimit();
}

void CArray::RefreshAppendLimit(bool bSlotsOnPolicy) noexcept {
  const uint32_t nRow = m_nDimensions ? m_anStrides[0] : 0;
  // pAppendRow tests nothing but the limit, so every condition for a plain bump has to be settled
  // here. An array without storage of its own gets limit 0.
  const bool bBump = m_bZeroIsEmpty && m_nStamp == kArrayStampValid && m_pData && nRow != 0 && m_nCapacity >= nRow;
  // Only rows of one element take the inline path; wider rows are bumped
  // by pAppendRowGrowing.
  if (!bBump || nRow != 1)
    m_nAppendLimit = 0;
  else
    m_nAppendLimit = bSlotsOnPolicy ? m_nSlots : nLastStepWithinSlots();
}

// With minimum growth 10, capacity 10 and 35 slots, the steps are 20, 30, 40; 40 passes the slots,
// so the answer is 30. A step that does not rise (0 when the policy can go no further) also ends
// the walk.
uint32_t CArray::nLastStepWithinSlots() const noexcept {
  uint32_t nStep = m_nCapacity;
  for (;;) {
    const uint32_t nNext = nGrowCapacity(nStep, 1);
    if (nNext <= nStep || nNext > m_nSlots) return nStep;
    nStep = nNext;
  }
}

uint32_t CArray::nCapacity() const noexcept {
  // A full array of one-element rows grows from its count, which is then
  // the capacity reached before.
  uint32_t nCapacity = m_nCapacity;
  // Replays the policy's one-element steps that the inline appends passed: with 10 recorded and 25
  // elements it goes 10, 20, 30 and answers 30.
  while (nCapacity < m_nCount) {
    const uint32_t nNext = nGrowCapacity(nCapacity, 1);
    if (nNext <= nCapacity) break;
    nCapacity = nNext;
  }
  return nCapacity;
}

uint64_t CArray::nByteSize() const noexcept {
  return nProduct(m_nDimensions, m_anSizes, m_nElementSize) * m_nElementSize;
}

void CArray::AddRef() noexcept { nChangeCount(m_nRefs, 1); }

int32_t CArray::Release(CExecContext* pContext) noexcept {
  const int32_t nLeft = nChangeCount(m_nRefs, -1);
  if (nLeft != 0) return nLeft;
  // Has to come before the delete, because the elements need a context to be freed and the
  // destructor has none.
  FreeElements(pGetCurrentExecContext(pContext));
  delete this;
  return 0;
}

// Copies the description alone: strides, count, stamp and storage stay as they were, so a step
// such as bInitStorageExact must follow before elements are addressed by the new sizes.
void CArray::CopyDescription(const CArray& other) noexcept {
  SetElementType(other.m_elementType);
  m_nDimensions = other.m_nDimensions;
  std::memcpy(m_anSizes, other.m_anSizes, sizeof m_anSizes);
  m_nFlags = other.m_nFlags;
  m_pAttributes = other.m_pAttributes;
  RefreshAppendLimit();
}

uint32_t CArray::nGrowCapacityChecked(uint32_t n, uint32_t nExtra) const noexcept {
  const uint64_t nNeeded = uint64_t(n) + nExtra;
  uint64_t nResult = nNeeded + m_nMinGrowth;
  if (m_nGrowthMode == 1) {
    const uint64_t g = nNeeded * kGrowthNumerator / kGrowthDenominator;
    // For one more element, 50 gives 56, below 50 + 10, so the result is 60; 100 gives 111, above
    // 110, so the result is 111. An empty array gets 10 slots.
    nResult = g < uint64_t(n) + m_nMinGrowth ? uint64_t(n) + m_nMinGrowth : g;
    if (nResult < nNeeded) nResult = nNeeded;
  }
  const uint64_t nSize = m_nElementSize ? m_nElementSize : 1;
  // When only the spare room is too much, the capacity is cut to the largest that fits. With
  // 8-byte elements, 250000000 needed would grow to 275000000 and is cut to 268435455. The answer
  // is 0 when even the needed count does not fit.
  if (nResult * nSize > kArrayMaxBytes) nResult = nNeeded * nSize <= kArrayMaxBytes ? kArrayMaxBytes / nSize : 0;
  return uint32_t(nResult);
}

void CArray::ComputeStrides() noexcept {
  if (m_nDimensions == 0) return;
  m_anStrides[m_nDimensions - 1] = 1;
  // Sizes {2, 3, 4} give strides 12, 4, 1. The first size enters no stride, so adding rows leaves
  // the strides valid. The 32-bit product relies on bStridesFit having passed.
  for (uint32_t i = m_nDimensions - 1; i-- > 0;) m_anStrides[i] = m_anStrides[i + 1] * uint32_t(m_anSizes[i + 1]);
}

uint8_t* CArray::pAllocate(uint32_t nCapacity, CXError* pError) const noexcept {
  const size_t nBytes = size_t(nCapacity) * m_nElementSize;
  // Zero-filled because slots past the element count must be zero for pAppendRow. At least one
  // byte is asked for, so that null means only lack of memory.
  auto* p = static_cast<uint8_t*>(std::calloc(nBytes ? nBytes : 1, 1));
  if (!p) SetVmError(pError, kErrArrayNoMemory);
  return p;
}

// Only checks the sizes and stores nothing; the callers set the fields afterwards. Negative sizes
// are refused first because the products below cast to unsigned.
bool CArray::bSetSizes(uint32_t nCount, const int32_t* pSizes, CXError* pError) noexcept {
  if (nCount > kArrayMaxDimensions) {
    SetVmError(pError, kErrArrayIndexCount, kArrayMaxDimensions, nCount);
    return false;
  }
  for (uint32_t i = 0; i < nCount; ++i)
    if (pSizes[i] < 0) {
      SetVmError(pError, kErrArrayNegative);
      return false;
    }
  if (nProduct(nCount, pSizes, m_nElementSize) == UINT64_MAX || !bStridesFit(nCount, pSizes, m_nElementSize)) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  return true;
}

bool CArray::bInitDimensions(uint32_t nCount, const int32_t* pSizes, int32_t nKind, CAttributeList* pAttributes,
                             CExecContext* pContext, CXError* pError) noexcept {
  if (!bSetSizes(nCount, pSizes, pError)) return false;
  // The new storage is made ready before the old content goes, so that a
  // failure leaves the array as it was.
  const auto nElements = uint32_t(nProduct(nCount, pSizes, m_nElementSize));
  const uint32_t nCapacity = nGrowCapacity(nElements, 0);
  uint8_t* pData = pAllocate(nCapacity, pError);
  if (!pData) return false;
  // Values such as variants need their default even when no context is
  // given: zero bytes are no variant, and freeing them would fault.
  if (!bInitElements(m_elementType, pData, nElements, u"", pGetCurrentExecContext(pContext), pError)) {
    std::free(pData);
    return false;
  }
  FreeElements(pContext);
  m_nDimensions = nCount;
  // Clears the array's own sizes before copying, so pSizes must not point to them.
  std::memset(m_anSizes, 0, sizeof m_anSizes);
  std::memcpy(m_anSizes, pSizes, nCount * sizeof(int32_t));
  m_nCount = nElements;
  ComputeStrides();
  AdoptStorage(pData, nCapacity);
  m_nStamp = kArrayStampValid;
  m_nKind = nKind;
  if (pAttributes) m_pAttributes = pAttributes;
  if (bHasAttribute(pAttributes, kArrayKeepStorageAttribute)) m_nFlags |= kArrayKeepStorage;
  // AdoptStorage worked out the limit before the stamp was valid and so got 0; it is worked out
  // again now that the stamp is set.
  RefreshAppendLimit();
  return true;
}

CArray* CArray::pInstantiate(CAttributeList* pAttributes, CExecContext* pContext, CXError* pError) const noexcept {
  // This null comes without an error, unlike the failures below.
  if (m_nDimensions == 0) return nullptr;
  CArray* pArray = pNewArray(kArrayWorkingCopy, m_elementType);
  if (!pArray) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  pArray->m_nFlags = m_nFlags;
  pArray->m_pAttributes = m_pAttributes;
  if (!pArray->bInitDimensions(m_nDimensions, m_anSizes, kArrayInstantiated, pAttributes, pContext, pError)) {
    // Drops the only reference and so deletes the array; while its stamp is still new,
    // FreeElements has nothing to do.
    pArray->Release(pContext);
    return nullptr;
  }
  return pArray;
}

bool CArray::bInitStorageExact(void* pStorage, CExecContext* pContext, const char16_t* pszName,
                               CXError* pError) noexcept {
  if (!bSetSizes(m_nDimensions, m_anSizes, pError)) return false;
  m_nCount = uint32_t(nProduct(m_nDimensions, m_anSizes, m_nElementSize));
  // An inline array has no spare slots: the capacity is exactly the count. m_pData is not set to
  // pStorage, which is how FreeElements knows to leave the elements to their owner.
  m_nCapacity = m_nSlots = m_nCount;
  ComputeStrides();
  if (!bInitElements(m_elementType, static_cast<uint8_t*>(pStorage), m_nCount, pszName, pContext, pError))
    return false;
  m_nStamp = kArrayStampValid;
  m_nKind = kArrayInline;
  RefreshAppendLimit();
  return true;
}

int32_t CArray::nCheckValid(const CArray* pArray, CXError* pError) noexcept {
  if (!pArray || pArray->m_nStamp == kArrayStampNew) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return 2;
  }
  if (pArray->m_nStamp == kArrayStampValid) return 3;
  if (pArray->m_nStamp == kArrayStampFreed) {
    SetVmError(pError, kErrArrayFreed);
    return 5;
  }
  // An unknown stamp sets no error, so callers must compare with 3 rather than rely on an error.
  return 0;
}

uint8_t* CArray::pElementAt(uint32_t nIndices, const int32_t* pIndices, int32_t nBase, CExecContext* pContext,
                            CXError* pError) noexcept {
  // Each growth makes one dimension larger, so the loop ends.
  for (;;) {
    if (nCheckValid(this, pError) != 3) return nullptr;
    if (nIndices != m_nDimensions || m_nDimensions == 0) {
      SetVmError(pError, kErrArrayIndexCount, m_nDimensions, nIndices);
      return nullptr;
    }
    uint64_t nLinear = 0;
    bool bGrow = false;
    for (uint32_t i = 0; i < nIndices; ++i) {
      // Worked out in 64 bits, so that subtracting the base from the smallest index cannot
      // overflow.
      const int64_t d = int64_t(pIndices[i]) - nBase;
      if (d < 0) {
        SetVmError(pError, kErrArrayNegative);
        return nullptr;
      }
      if (d >= m_anSizes[i]) {
        bGrow = true;
        break;
      }
      // With sizes {2, 3, 4} and base 1, indices (2, 1, 3) give 1 * 12 + 0 * 4 + 2 * 1 = 14.
      nLinear += uint64_t(d) * m_anStrides[i];
    }
    if (!bGrow) return m_pData + nLinear * m_nElementSize;
    // After growth everything is looked up again, since strides and storage may have changed.
    // Element addresses obtained earlier must not be used after this.
    if (!bGrowToIndex(nIndices, pIndices, nBase, pContext, pError)) return nullptr;
  }
}

bool CArray::bGrowToIndex(uint32_t nIndices, const int32_t* pIndices, int32_t nBase, CExecContext* pContext,
                          CXError* pError) noexcept {
  int32_t anSizes[kArrayMaxDimensions];
  std::memcpy(anSizes, m_anSizes, sizeof anSizes);
  const uint32_t nMode = m_nFlags & kArrayGrowMask;
  if (nMode == kArrayGrowToIndex && bSizeCanChange()) {
    // Every dimension takes the size of its index; sizes never shrink here.
    for (uint32_t i = 0; i < nIndices; ++i) {
      const int64_t nWanted = int64_t(pIndices[i]) - nBase + 1;
      if (nWanted > anSizes[i]) anSizes[i] = int32_t(nWanted);
    }
    return bRedimension(nIndices, anSizes, pContext, pError);
  }
  if (nMode == kArrayGrowByOne && bSizeCanChange()) {
    int32_t nGrowing = -1;
    uint32_t nAsking = 0;
    bool bInError = false;
    for (uint32_t i = 0; i < nIndices; ++i) {
      const int64_t d = int64_t(pIndices[i]) - nBase;
      // Only an index exactly one past the end may ask for growth. With sizes {2, 3} and base 1,
      // (3, 1) grows to {3, 3}; (4, 1) skips a row and (3, 4) asks in two dimensions, so both are
      // refused.
      if (d < 0 || d > m_anSizes[i]) bInError = true;
      else if (d == m_anSizes[i]) nGrowing = int32_t(i), ++nAsking;
    }
    if (!bInError && nAsking == 1) {
      ++anSizes[nGrowing];
      return bRedimension(nIndices, anSizes, pContext, pError);
    }
  }
  for (uint32_t i = 0; i < nIndices; ++i)
    if (int64_t(pIndices[i]) - nBase >= m_anSizes[i]) {
      SetVmError(pError, kErrArrayIndexRange, i + 1, m_anSizes[i], nShownPosition(int64_t(pIndices[i]) - nBase));
      break;
    }
  return false;
}

uint8_t* CArray::pElementAtLinear(uint32_t nIndex) const noexcept {
  // Never grows the array and sets no error; spare slots past the count are out of range too.
  if (m_nStamp != kArrayStampValid || nIndex >= m_nCount) return nullptr;
  return m_pData + size_t(nIndex) * m_nElementSize;
}

void CArray::FreeElements(CExecContext* pContext) noexcept {
  if (m_nStamp == kArrayStampFreed || m_nStamp == kArrayStampNew) return;
  // Stamped before the elements go, so a call that comes back here while they are being freed
  // returns at once.
  m_nStamp = kArrayStampFreed;
  m_nAppendLimit = 0;
  // Elements described in an owner's block (no storage of the array's own)
  // are the owner's to free.
  if (m_pData) {
    ::FreeElements(m_elementType, m_pData, m_nCount, pContext);
    std::free(m_pData);
    AdoptStorage(nullptr, 0);
  }
  // Cleared last, as freeing the elements needs the count. Dimensions and sizes stay, so
  // pInstantiate still works from a freed array.
  m_nCount = 0;
}

void CArray::RememberSort(std::vector<SSortCriterion> criteria, uint32_t nOptions) noexcept {
  m_sortCriteria = std::move(criteria);
  m_nSortOptions = nOptions;
}

// Forgets the remembered sort only; the row of the last find in m_nSearchState is kept.
void CArray::ClearSortState() noexcept {
  m_sortCriteria.clear();
  m_nSortOptions = 0;
}
