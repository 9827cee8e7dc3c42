// Arrays from list literals: the shape of a nested list, assignment of its
// leaves into the elements, and the comparison of an array with a list.
#include <algorithm>
#include <cstring>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/ListLiteral.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr int32_t kRagged = -1;
constexpr int32_t kTooDeep = -2;
constexpr int32_t kItemFailed = -3;  // an item's value failed to load, its error set

// Depth of a list below nLevel (0 for a leaf), each level's largest count
// kept in pSizes. Levels from nStop on belong to the elements (structures).
int32_t nMeasure(const CStackEntry& entry, uint32_t nLevel, uint32_t nStop, int32_t* pSizes, CExecContext* pContext,
                 CXError* pError) {
  if (nLevel == nStop || !bIsList(entry)) return 0;
  const uint32_t n = nListItemCount(entry);
  if (n == 0) return kRagged;
  if (nLevel >= kArrayMaxDimensions) return kTooDeep;
  pSizes[nLevel] = std::max(pSizes[nLevel], int32_t(std::min<uint32_t>(n, INT32_MAX)));
  int32_t nInner = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const CListItem item(entry, i, pContext, pError);
    if (!item.bFound()) return item.bOwnError() ? kItemFailed : kRagged;
    const int32_t d = nMeasure(*item, nLevel + 1, nStop, pSizes, pContext, pError);
    if (d < 0) return d;
    if (i > 0 && d != nInner) return kRagged;
    nInner = d;
  }
  return nInner + 1;
}

bool bHoldsStructures(const CValueType& type) {
  const uint16_t nCode = type.nCode() & 0xfeff;
  return nCode == kVtStructure || nCode == 37;
}

// Stores every leaf of the list into the element at its indices.
bool bStoreLeaves(CArray& array, const CStackEntry& entry, uint32_t nLevel, uint32_t nDepth, uint32_t nLinear,
                  CExecContext* pContext, CXError* pError) {
  if (nLevel == nDepth) return array.bSetElementValue(nLinear, entry, pContext, pError);
  const uint32_t n = nListItemCount(entry);
  for (uint32_t i = 0; i < n; ++i) {
    const CListItem item(entry, i, pContext, pError);
    if (!item.bFound() ||
        !bStoreLeaves(array, *item, nLevel + 1, nDepth, nLinear + i * array.nStride(nLevel), pContext, pError))
      return false;
  }
  return true;
}

}  // namespace

int32_t CArray::nListShape(const CStackEntry& list, bool bStrict, int32_t* pSizes, CExecContext* pContext,
                           CXError* pError) const noexcept {
  std::fill(pSizes, pSizes + kArrayMaxDimensions, 0);
  const uint32_t nStop = bHoldsStructures(m_elementType) && m_nDimensions ? m_nDimensions : kArrayMaxDimensions + 1;
  const int32_t nDepth = bIsList(list) ? nMeasure(list, 0, nStop, pSizes, pContext, pError) : kRagged;
  if (nDepth == kItemFailed) return -1;
  if (nDepth == kTooDeep) {
    SetVmError(pError, kErrArrayListDepth, int32_t(kArrayMaxDimensions + 1), int32_t(kArrayMaxDimensions));
    return -1;
  }
  if (nDepth <= 0) {
    SetVmError(pError, kErrArrayListShape);
    return -1;
  }
  // An array without dimensions takes the list's.
  if (bStrict && m_nDimensions != 0 && uint32_t(nDepth) != m_nDimensions) {
    SetVmError(pError, kErrArrayListDepth, nDepth, int32_t(m_nDimensions));
    return -1;
  }
  return nDepth;
}

bool CArray::bAssignList(const CStackEntry& list, bool bKeep, bool bStrict, const char16_t* pszName,
                         CExecContext* pContext, CXError* pError) noexcept {
  int32_t anSizes[kArrayMaxDimensions];
  const int32_t nDepth = nListShape(list, bStrict, anSizes, pContext, pError);
  if (nDepth < 0) return false;
  const auto nLevels = uint32_t(nDepth);
  if (m_nStamp != kArrayStampValid || nLevels != m_nDimensions || !m_pData) {
    // Elements described in an owner's block cannot be reshaped from here.
    if (m_nKind == kArrayInline && m_nStamp == kArrayStampValid) {
      SetVmError(pError, kErrArrayFixedSize);
      return false;
    }
    if (!bInitDimensions(nLevels, anSizes, m_nKind, m_pAttributes, pContext, pError)) return false;
  } else {
    bool bLarger = false;
    for (uint32_t i = 0; i < nLevels; ++i) {
      bLarger = bLarger || anSizes[i] > m_anSizes[i];
      anSizes[i] = std::max(anSizes[i], m_anSizes[i]);
    }
    if (bLarger && !bRedimension(nLevels, anSizes, pContext, pError)) return false;
    if (!bKeep) {
      ::FreeElements(m_elementType, m_pData, m_nCount, pContext);
      std::memset(m_pData, 0, size_t(m_nCount) * m_nElementSize);
      if (!bInitElements(m_elementType, m_pData, m_nCount, pszName ? pszName : u"", pContext, pError))
        return false;
    }
  }
  return bStoreLeaves(*this, list, 0, nLevels, 0, pContext, pError);
}

int32_t CArray::nCompareWithList(CArray* pArray, const CStackEntry& list, SListDifference* pDifference,
                                 CExecContext* pContext, CXError* pError) noexcept {
  SListDifference difference;
  const auto differ = [&](uint32_t nMessage, int32_t a, int32_t b, int32_t c) {
    difference = {nMessage, {a, b, c}};
    if (pDifference) *pDifference = difference;
    return 2;
  };
  if (!pArray) return differ(kMsgListNullArray, 0, 0, 0);
  CArray* pList = pNewArray(kArrayWorkingCopy, pArray->m_elementType);
  if (!pList) {
    SetVmError(pError, kErrArrayNoMemory);
    return 3;
  }
  pList->CopyDescription(*pArray);
  pList->m_nKind = kArrayInstantiated;
  int32_t nAnswer = 1;
  if (!pList->bAssignList(list, false, false, u"", pContext, pError)) {
    nAnswer = 3;
  } else if (pList->m_nDimensions != pArray->m_nDimensions) {
    nAnswer = differ(kMsgListDimensionCount, int32_t(pList->m_nDimensions), int32_t(pArray->m_nDimensions), 0);
  } else {
    for (uint32_t i = 0; i < pList->m_nDimensions && nAnswer == 1; ++i)
      if (pList->m_anSizes[i] != pArray->m_anSizes[i])
        nAnswer = differ(kMsgListDimensionSize, int32_t(i + 1), pList->m_anSizes[i], pArray->m_anSizes[i]);
    for (uint32_t i = 0; i < pList->m_nCount && nAnswer == 1; ++i) {
      CStackEntry a, b;
      a.SetEmpty();
      b.SetEmpty();
      int32_t bEqual = 0;
      bool bNull = false;
      if (!pList->bGetElementValue(i, &a, pContext, pError) || !pArray->bGetElementValue(i, &b, pContext, pError) ||
          !bStackEntriesEqual(pContext, a, b, &bEqual, u"=", &bNull, pError))
        nAnswer = 3;
      else if (!bEqual)
        nAnswer = differ(kMsgListElement, int32_t(i + 1), 0, 0);
      a.Clear(pContext);
      b.Clear(pContext);
    }
  }
  pList->Release(pContext);
  return nAnswer;
}
