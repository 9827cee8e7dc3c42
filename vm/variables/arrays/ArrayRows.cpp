// Changes of an array's shape: redimensioning, the row operations of the
// first dimension, range copies, whole-array assignment and raw moves.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Blocks below this size double when they grow: few reallocations while an
// array is small, for at most this much unused room.
constexpr size_t kSmallBlockBytes = 32 * 1024;

// A buffer of one row of that size, freed by the caller; null with the
// error set when none can be had.
uint8_t* pNewRowBuffer(size_t nBytes, CXError* pError) noexcept {
  auto* pBuffer = static_cast<uint8_t*>(std::malloc(nBytes ? nBytes : 1));
  if (!pBuffer) SetVmError(pError, kErrArrayNoMemory);
  return pBuffer;
}

}  // namespace

void CArray::MoveElements(EMove how, uint8_t* pDestination, const uint8_t* pSource, size_t nBytes) noexcept {
  if (nBytes == 0 || pDestination == pSource) return;
  if (how == kMoveOverlapping)
    std::memmove(pDestination, pSource, nBytes);
  else
    std::memcpy(pDestination, pSource, nBytes);
  if ((m_elementType.nCode() & 0xfeff) == kVtStructure) CStructRef::Repoint(pSource, nBytes, pDestination);
}

void CArray::CarryOver(uint8_t* pTo, const uint32_t* pNewStrides, const int32_t* pNewSizes, uint32_t nDimension,
                       uint8_t* pFrom, CExecContext* pContext, bool* pbOk, CXError* pError) noexcept {
  const size_t nSize = m_nElementSize;
  const auto nOld = uint32_t(m_anSizes[nDimension]);
  const auto nNew = uint32_t(pNewSizes[nDimension]);
  const uint32_t nKeep = std::min(nOld, nNew);
  const size_t nOldStride = m_anStrides[nDimension];
  const size_t nNewStride = pNewStrides[nDimension];
  if (nDimension + 1 == m_nDimensions) {
    MoveElements(kMoveCopy, pTo, pFrom, nKeep * nSize);
  } else {
    for (uint32_t j = 0; j < nKeep; ++j)
      CarryOver(pTo + j * nNewStride * nSize, pNewStrides, pNewSizes, nDimension + 1, pFrom + j * nOldStride * nSize,
                pContext, pbOk, pError);
  }
  if (nOld > nKeep)
    ::FreeElements(m_elementType, pFrom + nKeep * nOldStride * nSize, uint32_t((nOld - nKeep) * nOldStride), pContext);
  if (nNew > nKeep &&
      !bInitElements(m_elementType, pTo + nKeep * nNewStride * nSize, uint32_t((nNew - nKeep) * nNewStride), u"",
                     pContext, pError))
    *pbOk = false;
}

bool CArray::bRedimension(uint32_t nCount, const int32_t* pSizes, CExecContext* pContext, CXError* pError) noexcept {
  if (nCheckValid(this, pError) != 3) return false;
  if (nCount != m_nDimensions) {
    SetVmError(pError, kErrArrayRedimCount);
    return false;
  }
  if (m_nKind == kArrayInline) {
    SetVmError(pError, kErrArrayFixedSize);
    return false;
  }
  if (!bSetSizes(nCount, pSizes, pError)) return false;
  int32_t anSizes[kArrayMaxDimensions] = {};
  std::memcpy(anSizes, pSizes, nCount * sizeof(int32_t));
  uint32_t anStrides[kArrayMaxDimensions] = {};
  uint64_t nNewCount = 1;
  for (uint32_t i = nCount; i-- > 0;) {
    anStrides[i] = uint32_t(nNewCount);
    nNewCount *= uint32_t(anSizes[i]);
  }
  if (nCount == 0) nNewCount = 0;
  const uint32_t nCapacity = nGrowCapacity(uint32_t(nNewCount), 0);
  uint8_t* pData = nCapacity || nNewCount == 0 ? pAllocate(nCapacity, pError) : nullptr;
  if (!pData) return false;
  bool bOk = true;
  if (nCount) CarryOver(pData, anStrides, anSizes, 0, m_pData, pContext, &bOk, pError);
  std::free(m_pData);
  AdoptStorage(pData, nCapacity);
  m_nCount = uint32_t(nNewCount);
  std::memcpy(m_anSizes, anSizes, sizeof anSizes);
  std::memcpy(m_anStrides, anStrides, sizeof anStrides);
  RefreshAppendLimit();
  return bOk;
}

bool CArray::bGrowStorage(uint32_t nCapacity, CXError* pError) noexcept {
  if (nCapacity <= m_nCapacity) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  const bool bNewBlock = nCapacity > m_nSlots;
  if (bNewBlock) {
    const size_t nSize = m_nElementSize ? m_nElementSize : 1;
    const uint32_t nLimit = uint32_t(INT32_MAX / nSize);
    const uint32_t nGrowth = size_t(m_nSlots) * nSize < kSmallBlockBytes ? m_nSlots : m_nSlots / 2;
    const uint32_t nTarget = std::min(m_nSlots + nGrowth, nLimit);
    uint32_t nSlots = nCapacity;
    while (nSlots < nTarget) {
      const uint32_t nNext = nGrowCapacity(nSlots, 1);
      if (nNext <= nSlots || nNext > nLimit) break;
      nSlots = nNext;
    }
    // The block grows in place when it can; the elements keep their bytes.
    // When the roomier block cannot be had, the capacity alone is asked for.
    const auto nOld = reinterpret_cast<uintptr_t>(m_pData);
    auto* pData = static_cast<uint8_t*>(std::realloc(m_pData, size_t(nSlots) * nSize));
    if (!pData && nSlots > nCapacity) {
      nSlots = nCapacity;
      pData = static_cast<uint8_t*>(std::realloc(m_pData, size_t(nSlots) * nSize));
    }
    if (!pData) {
      SetVmError(pError, kErrArrayNoMemory);
      return false;
    }
    if (reinterpret_cast<uintptr_t>(pData) != nOld && (m_elementType.nCode() & 0xfeff) == kVtStructure)
      CStructRef::Repoint(nOld, size_t(m_nCount) * m_nElementSize, pData);
    std::memset(pData + size_t(m_nSlots) * m_nElementSize, 0, size_t(nSlots - m_nSlots) * m_nElementSize);
    m_pData = pData;
    m_nSlots = nSlots;
  }
  m_nCapacity = nCapacity;
  RefreshAppendLimit(bNewBlock);
  return true;
}

uint8_t* CArray::pAppendRowGrowing(CExecContext* pContext, CXError* pError) noexcept {
  const uint32_t nRow = m_nDimensions ? m_anStrides[0] : 0;
  // One-element rows bumped up to the limit stand on the policy step the
  // limit was set to: that is the capacity, found without a walk.
  if (nRow == 1 && m_nAppendLimit != 0 && m_nCount == m_nAppendLimit)
    m_nCapacity = m_nAppendLimit;
  else
    SyncCapacity();
  // Rows that need no initialising are bumped here: a wider row that fits,
  // or any row once the block is grown; the others are inserted.
  const bool bBumps = m_bZeroIsEmpty && m_nStamp == kArrayStampValid && m_pData && nRow != 0;
  if (!bBumps || m_nCount > uint32_t(INT32_MAX) - nRow) return pInsertRows(-1, 1, pContext, pError);
  const uint32_t nCount = m_nCount + nRow;
  if (m_nCapacity - m_nCount >= nRow) {
    if (nRow == 1) return pInsertRows(-1, 1, pContext, pError);  // room the inline path did not take
    uint8_t* pRow = m_pData + size_t(m_nCount) * m_nElementSize;
    ++m_anSizes[0];
    m_nCount = nCount;
    return pRow;
  }
  const uint32_t nCapacity = nGrowCapacity(m_nCount, nRow);
  if (nCapacity < nCount) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  if (!bGrowStorage(nCapacity, pError)) return nullptr;
  uint8_t* pRow = m_pData + size_t(m_nCount) * m_nElementSize;
  ++m_anSizes[0];
  m_nCount = nCount;
  return pRow;
}

bool CArray::bCheckRow(int32_t nRow, CXError* pError) const noexcept {
  if (nRow >= 0 && nRow < nRows()) return true;
  SetVmError(pError, kErrArrayIndexRange, 1, nRows(), nShownPosition(nRow));
  return false;
}

uint8_t* CArray::pInsertRows(int32_t nPosition, uint32_t nRows, CExecContext* pContext, CXError* pError,
                             bool bCallerFills) noexcept {
  if (nCheckValid(this, pError) != 3) return nullptr;
  SyncCapacity();
  if (m_nDimensions == 0) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return nullptr;
  }
  if (nPosition == -1) nPosition = m_anSizes[0];
  if (nPosition < 0 || nPosition > m_anSizes[0]) {
    SetVmError(pError, kErrArrayIndexRange, 1, m_anSizes[0], nShownPosition(nPosition));
    return nullptr;
  }
  const size_t nSize = m_nElementSize;
  const uint64_t nAdded = uint64_t(nRows) * m_anStrides[0];
  const uint64_t nNewCount = m_nCount + nAdded;
  if (uint64_t(m_anSizes[0]) + nRows > uint64_t(INT32_MAX) || nNewCount * (nSize ? nSize : 1) > uint64_t(INT32_MAX)) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  const size_t nBefore = size_t(nPosition) * m_anStrides[0];
  const size_t nAfter = m_nCount - nBefore;
  if (m_nCapacity < nNewCount && !bGrowStorage(nGrowCapacity(m_nCount, uint32_t(nAdded)), pError)) return nullptr;
  MoveElements(kMoveOverlapping, m_pData + (nBefore + nAdded) * nSize, m_pData + nBefore * nSize, nAfter * nSize);
  std::memset(m_pData + nBefore * nSize, 0, size_t(nAdded) * nSize);
  uint8_t* pGap = m_pData + nBefore * nSize;
  if (!bCallerFills && !m_bZeroIsEmpty && !bInitElements(m_elementType, pGap, uint32_t(nAdded), u"", pContext, pError)) {
    // Close the gap again: the array keeps its rows.
    MoveElements(kMoveOverlapping, pGap, pGap + nAdded * nSize, nAfter * nSize);
    std::memset(pGap + nAfter * nSize, 0, size_t(nAdded) * nSize);
    return nullptr;
  }
  m_anSizes[0] += int32_t(nRows);
  m_nCount = uint32_t(nNewCount);
  return pGap;
}

bool CArray::bDeleteRow(int32_t nRow, CExecContext* pContext, CXError* pError) noexcept {
  if (nCheckValid(this, pError) != 3 || !bCheckRow(nRow, pError)) return false;
  SyncCapacity();
  const size_t nSize = m_nElementSize;
  const size_t nRowElements = m_anStrides[0];
  uint8_t* pRow = m_pData + size_t(nRow) * nRowElements * nSize;
  ::FreeElements(m_elementType, pRow, uint32_t(nRowElements), pContext);
  const size_t nTail = m_nCount - (size_t(nRow) + 1) * nRowElements;
  MoveElements(kMoveOverlapping, pRow, pRow + nRowElements * nSize, nTail * nSize);
  // The slots past the element count stay zero-filled (appends rely on it).
  std::memset(pRow + nTail * nSize, 0, nRowElements * nSize);
  --m_anSizes[0];
  m_nCount -= uint32_t(nRowElements);
  return true;
}

bool CArray::bSwapRows(int32_t nA, int32_t nB, CXError* pError) noexcept {
  if (nCheckValid(this, pError) != 3 || !bCheckRow(nA, pError) || !bCheckRow(nB, pError)) return false;
  if (nA == nB) return true;
  const size_t nBytes = nRowBytes();
  uint8_t* pTemporary = pNewRowBuffer(nBytes, pError);
  if (!pTemporary) return false;
  uint8_t* pA = m_pData + size_t(nA) * nBytes;
  uint8_t* pB = m_pData + size_t(nB) * nBytes;
  MoveElements(kMoveCopy, pTemporary, pA, nBytes);
  MoveElements(kMoveCopy, pA, pB, nBytes);
  MoveElements(kMoveCopy, pB, pTemporary, nBytes);
  std::free(pTemporary);
  return true;
}

bool CArray::bMoveRow(int32_t nFrom, int32_t nTo, CXError* pError) noexcept {
  if (nCheckValid(this, pError) != 3 || !bCheckRow(nFrom, pError) || !bCheckRow(nTo, pError)) return false;
  if (nFrom == nTo) return true;
  const size_t nBytes = nRowBytes();
  uint8_t* pTemporary = pNewRowBuffer(nBytes, pError);
  if (!pTemporary) return false;
  uint8_t* pFrom = m_pData + size_t(nFrom) * nBytes;
  uint8_t* pTo = m_pData + size_t(nTo) * nBytes;
  MoveElements(kMoveCopy, pTemporary, pFrom, nBytes);
  if (nFrom < nTo)
    MoveElements(kMoveOverlapping, pFrom, pFrom + nBytes, size_t(nTo - nFrom) * nBytes);
  else
    MoveElements(kMoveOverlapping, pTo + nBytes, pTo, size_t(nFrom - nTo) * nBytes);
  MoveElements(kMoveCopy, pTo, pTemporary, nBytes);
  std::free(pTemporary);
  return true;
}

bool CArray::bDeleteAll(bool bKeepColumns, CExecContext* pContext, CXError* pError) noexcept {
  if (nCheckValid(this, pError) != 3) return false;
  if (m_nDimensions == 0) return true;
  int32_t anSizes[kArrayMaxDimensions];
  std::memcpy(anSizes, m_anSizes, sizeof anSizes);
  anSizes[0] = 0;
  if (m_nDimensions == 2 && !bKeepColumns) anSizes[1] = 0;
  if (!(m_nFlags & kArrayKeepStorage)) return bRedimension(m_nDimensions, anSizes, pContext, pError);
  SyncCapacity();
  ::FreeElements(m_elementType, m_pData, m_nCount, pContext);
  std::memset(m_pData, 0, size_t(m_nCount) * m_nElementSize);
  std::memcpy(m_anSizes, anSizes, sizeof anSizes);
  m_nCount = 0;
  ComputeStrides();
  RefreshAppendLimit();
  return true;
}

bool CArray::bAppendArray(const CArray& other, int32_t nPosition, CExecContext* pContext, CXError* pError) noexcept {
  if (nCheckValid(this, pError) != 3 || nCheckValid(&other, pError) != 3) return false;
  if (!m_elementType.bEqual(other.m_elementType)) {
    SetVmError(pError, kErrArrayAppendType);
    return false;
  }
  bool bSameShape = other.m_nDimensions == m_nDimensions;
  for (uint32_t i = 1; bSameShape && i < m_nDimensions; ++i) bSameShape = other.m_anSizes[i] == m_anSizes[i];
  if (!bSameShape) {
    SetVmError(pError, kErrArrayAppendSize);
    return false;
  }
  const int32_t nRowsAdded = other.nRows();
  if (nRowsAdded <= 0 || other.m_nCount == 0) return true;
  const int32_t nAt = nPosition == -1 ? m_anSizes[0] : nPosition;
  uint8_t* pGap = pInsertRows(nPosition, uint32_t(nRowsAdded), pContext, pError, true);
  if (!pGap) return false;
  const size_t nRowBytes = this->nRowBytes();
  // Inserted into itself: the source rows are read where they lie now.
  for (int32_t r = 0; r < nRowsAdded; ++r) {
    const uint8_t* pSource = &other == this ? m_pData + size_t(r < nAt ? r : r + nRowsAdded) * nRowBytes
                                             : other.m_pData + size_t(r) * nRowBytes;
    if (bCopyConstructElements(m_elementType, pGap + size_t(r) * nRowBytes, pSource, m_anStrides[0], u"", pContext,
                               pError))
      continue;
    // Rows r and after hold nothing: initialise them so the array stays whole.
    bInitElements(m_elementType, pGap + size_t(r) * nRowBytes, uint32_t((nRowsAdded - r) * m_anStrides[0]), u"",
                  pContext, nullptr);
    return false;
  }
  return true;
}

bool CArray::bCopyRange(const CArray& source, int32_t nStart, int32_t nCount, const char16_t* pszName,
                        CExecContext* pContext, CXError* pError) noexcept {
  if (nCheckValid(&source, pError) != 3) return false;
  const int32_t nSourceRows = source.nRows() < 0 ? 0 : source.nRows();
  if (nCount == -1) nCount = nSourceRows - nStart;
  if (nStart < 0 || nStart > nSourceRows || nCount < 0 || int64_t(nStart) + nCount > nSourceRows) {
    SetVmError(pError, kErrArrayRangeSource);
    return false;
  }
  if (m_nKind == kArrayInstantiated) {
    if (m_nDimensions != source.m_nDimensions) {
      SetVmError(pError, kErrArrayRangeDimensions);
      return false;
    }
    if (!m_elementType.bEqual(source.m_elementType)) {
      SetVmError(pError, kErrArrayRangeType);
      return false;
    }
  }
  if (&source == this && nStart == 0 && nCount == nSourceRows) return true;
  if (m_nKind == kArrayInline) {
    // The elements live in the owner's block, whose size is fixed.
    SetVmError(pError, kErrArrayFixedSize);
    return false;
  }
  int32_t anSizes[kArrayMaxDimensions];
  std::memcpy(anSizes, source.m_anSizes, sizeof anSizes);
  if (source.m_nDimensions) anSizes[0] = nCount;
  const size_t nFirst = size_t(nStart) * (source.m_nDimensions ? source.m_anStrides[0] : 0);
  const uint16_t nCode = m_elementType.nCode() & 0xfeff;
  if (&source != this && nCode == kVtStructure && m_nStamp == kArrayStampValid &&
      m_nDimensions == source.m_nDimensions) {
    // Structures keep their storage (and the references taken on it).
    if (!bRedimension(m_nDimensions, anSizes, pContext, pError)) return false;
    for (uint32_t i = 0; i < m_nCount; ++i)
      if (!bAssignElement(m_elementType, m_pData + size_t(i) * m_nElementSize,
                          source.m_pData + (nFirst + i) * source.m_nElementSize, pContext, pError))
        return false;
    return true;
  }
  // The copy is made beside the old content, which is freed only once the
  // copy is complete: a failure leaves the array as it was.
  CArray copy(m_nKind);
  copy.SetElementType(source.m_elementType);
  if (!copy.bSetSizes(source.m_nDimensions, anSizes, pError)) return false;
  copy.m_nDimensions = source.m_nDimensions;
  std::memcpy(copy.m_anSizes, anSizes, sizeof anSizes);
  copy.m_nCount = uint32_t(nCount) * (source.m_nDimensions ? source.m_anStrides[0] : 0);
  copy.ComputeStrides();
  const uint32_t nCapacity = copy.nGrowCapacity(copy.m_nCount, 0);
  uint8_t* pData = copy.pAllocate(nCapacity, pError);
  if (!pData) return false;
  copy.AdoptStorage(pData, nCapacity);
  if (!bCopyConstructElements(copy.m_elementType, copy.m_pData, source.m_pData + nFirst * source.m_nElementSize,
                              copy.m_nCount, pszName, pContext, pError)) {
    std::free(copy.m_pData);
    copy.m_pData = nullptr;
    return false;
  }
  copy.m_nStamp = kArrayStampValid;
  FreeElements(pContext);
  SetElementType(copy.m_elementType);
  m_nDimensions = copy.m_nDimensions;
  std::memcpy(m_anSizes, copy.m_anSizes, sizeof m_anSizes);
  std::memcpy(m_anStrides, copy.m_anStrides, sizeof m_anStrides);
  m_nCount = copy.m_nCount;
  AdoptStorage(copy.m_pData, copy.m_nCapacity);
  m_nStamp = kArrayStampValid;
  RefreshAppendLimit();
  // The storage now belongs to this array.
  copy.m_pData = nullptr;
  copy.m_nStamp = kArrayStampNew;
  return true;
}

bool CArray::bAssignFrom(const CArray& source, CExecContext* pContext, CXError* pError) noexcept {
  if (&source == this) return true;
  if (nCheckValid(&source, pError) != 3) return false;
  CArray copy(m_nKind);
  copy.SetElementType(m_elementType);
  copy.m_nFlags = m_nFlags;
  if (!copy.bInitDimensions(source.m_nDimensions, source.m_anSizes, m_nKind, nullptr, pContext, pError)) return false;
  for (uint32_t i = 0; i < copy.m_nCount; ++i) {
    CStackEntry value;
    value.SetEmpty();
    bool bOk = bReadFromStorage(&value, source.m_pData + size_t(i) * source.m_nElementSize, source.m_elementType,
                                const_cast<CArray*>(&source), pContext, pError) &&
               bAssignToStorage(value, copy.m_pData + size_t(i) * copy.m_nElementSize, copy.m_elementType, &copy,
                                pContext, pError);
    value.Clear(pContext);
    if (!bOk) {
      copy.FreeElements(pContext);
      return false;
    }
  }
  FreeElements(pContext);
  m_nDimensions = copy.m_nDimensions;
  std::memcpy(m_anSizes, copy.m_anSizes, sizeof m_anSizes);
  std::memcpy(m_anStrides, copy.m_anStrides, sizeof m_anStrides);
  m_nCount = copy.m_nCount;
  AdoptStorage(copy.m_pData, copy.m_nCapacity);
  m_nStamp = kArrayStampValid;
  RefreshAppendLimit();
  copy.m_pData = nullptr;
  copy.m_nStamp = kArrayStampNew;
  return true;
}

bool CArray::bReverse(CXError* pError) noexcept {
  const int32_t n = nRows();
  for (int32_t i = 0; i < n / 2; ++i)
    if (!bSwapRows(i, n - 1 - i, pError)) return false;
  return true;
}

bool CArray::bCheckDescription(const CArray* pExpected, CXError* pError) const noexcept {
  if (!pExpected || pExpected->m_nDimensions == 0) return true;
  if (!pExpected->m_elementType.bEqual(m_elementType)) {
    SetVmError(pError, kErrArrayDescType);
    return false;
  }
  if (pExpected->m_nDimensions != m_nDimensions) {
    SetVmError(pError, kErrArrayDescCount, pExpected->m_nDimensions, m_nDimensions);
    return false;
  }
  for (uint32_t i = 0; i < m_nDimensions; ++i)
    if (pExpected->m_anSizes[i] != -1 && pExpected->m_anSizes[i] != m_anSizes[i]) {
      SetVmError(pError, kErrArrayDescSize, i + 1, pExpected->m_anSizes[i], m_anSizes[i]);
      return false;
    }
  return true;
}

CArray* CArray::pShareOrCopy(CExecContext* pContext, CXError* pError) noexcept {
  if (nRefCount() == 1) {
    AddRef();
    return this;
  }
  return this->pCopy(pContext, pError);
}

CArray* CArray::pCopy(CExecContext* pContext, CXError* pError) noexcept {
  CArray* pCopy = pNewArray(kArrayWorkingCopy, m_elementType);
  if (!pCopy) {
    SetVmError(pError, kErrArrayNoMemory);
    return nullptr;
  }
  pCopy->m_nFlags = m_nFlags;
  pCopy->m_pAttributes = m_pAttributes;
  if (!pCopy->bCopyRange(*this, 0, -1, u"", pContext, pError)) {
    pCopy->Release(pContext);
    return nullptr;
  }
  return pCopy;
}

bool CArray::bStoreInTypedValue(CArray* pArray, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  if (!pArray) {
    pOut->SetInt32(0);
    pOut->SetMarkerBits(kTypeNullBit);
    return true;
  }
  CArray* pStored = pArray->pShareOrCopy(pContext, pError);
  if (!pStored) return false;
  const bool bElementList = pArray->m_nKind == kArrayTypedValues;
  if (bElementList) pStored->m_nKind = kArrayTypedValues;  // a copy stays an element list
  const uint16_t nType = bElementList ? kTypeInterface142 : kTypeElementRef;
  StoreElementInTypedValue(pOut, nType, &pStored->m_valueRef);
  pStored->Release(pContext);
  return true;
}

CArray* CArray::pFromTypedValue(const CTypedValue& value) noexcept {
  IElement* pElement = pElementInTypedValue(value, kTypeElementRef);
  if (!pElement) pElement = pElementInTypedValue(value, kTypeInterface142);
  if (!pElement || pElement->nGetElementKind() != kElementKindArray) return nullptr;
  return static_cast<CArray*>(pElement);
}

bool CArray::bGetElementValue(uint32_t nIndex, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  uint8_t* pElement = pElementAtLinear(nIndex);
  if (!pElement) {
    nCheckValid(this, pError);
    return false;
  }
  return bReadFromStorage(pOut, pElement, m_elementType, this, pContext, pError);
}

bool CArray::bSetElementValue(uint32_t nIndex, const CStackEntry& value, CExecContext* pContext,
                              CXError* pError) noexcept {
  uint8_t* pElement = pElementAtLinear(nIndex);
  if (!pElement) {
    nCheckValid(this, pError);
    return false;
  }
  return bAssignToStorage(value, pElement, m_elementType, this, pContext, pError);
}
