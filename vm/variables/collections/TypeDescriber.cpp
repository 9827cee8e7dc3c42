#include "vm/variables/collections/TypeDescriber.h"

#include <new>

#include "vm/variables/arrays/ArrayDescription.h"

bool MakeArrayTypeValue(CValueType* pTarget, const CValueType& elementType, int32_t nFirst, int32_t nSecond) noexcept {
  auto* pDescription = new (std::nothrow) CArrayDescription();
  if (!pDescription) return false;
  const int32_t anSizes[2] = {nFirst, nSecond};
  if (!pDescription->bSetDimensions(nSecond < 0 ? 1 : 2, anSizes, nullptr)) {
    pDescription->Release();
    return false;
  }
  pDescription->SetElementType(elementType);
  pTarget->Release();
  pTarget->SetCode(kArrayTypeCode);
  pTarget->SetParameters(0);
  pTarget->SetDescription(pDescription);
  pDescription->Release();  // the type holds it now
  return true;
}

namespace {

int32_t nDescribe(STypeTarget* pTarget, const CValueType& elementType, int32_t nFirst, int32_t nSecond) noexcept {
  pTarget->nFlags |= 1;
  return MakeArrayTypeValue(&pTarget->type, elementType, nFirst, nSecond) ? 0 : -1;
}

}  // namespace

int32_t nDescribeAsArray(STypeTarget* pTarget, const CValueType& elementType, int32_t nCount) noexcept {
  return nCount == -1 ? -1 : nDescribe(pTarget, elementType, nCount, -1);
}

int32_t nDescribeAsGrid(STypeTarget* pTarget, const CValueType& elementType, int32_t nRows,
                        int32_t nColumns) noexcept {
  return nRows == -1 || nColumns == -1 ? -1 : nDescribe(pTarget, elementType, nRows, nColumns);
}
