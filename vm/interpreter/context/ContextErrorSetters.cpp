#include "vm/interpreter/context/ContextErrorSetters.h"

#include "common/errors/CXError.h"
#include "common/text/WideText.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The parameter of the errors that carry no text.
constexpr int32_t kErrorParameter = 1024;
// The answer of nAnswer255.
constexpr uint32_t kAnswer255 = 255;

}  // namespace

void* SetIndexError(CXError* pError, int32_t nIndex, int32_t nMaximum) noexcept {
  if (nIndex > 0)
    SetVmError(pError, kErrIndexAboveMaximum, nIndex, nMaximum);
  else
    SetVmError(pError, kErrIndexMissing, kErrorParameter);
  return nullptr;
}

void* SetError1059(CXError* pError, const char16_t* pszValue) noexcept {
  SetVmError(pError, kErrNameUnresolved, pszValue ? pszValue : u"");
  return nullptr;
}

void* SetError1151(CXError* pError) noexcept {
  SetVmError(pError, kErrNoFittingMember, kErrorParameter);
  return nullptr;
}

int32_t nAnswer255(uint32_t* pnOut) noexcept {
  if (pnOut) *pnOut = kAnswer255;
  return 1;
}

uint32_t nSumOfWords(const uint16_t* pList) noexcept {
  uint32_t nSum = 0;
  for (; pList && *pList; ++pList) nSum += *pList;
  return nSum;
}

int32_t bTextsEqual(const char16_t* pszA, const char16_t* pszB) noexcept {
  return nWideCompare(pszA, pszB) == 0 ? 1 : 0;
}

IFirstOperation* CallFirstOperation(IFirstOperation* pObject, uintptr_t nFirst, uintptr_t nSecond) noexcept {
  if (pObject) pObject->FirstOperation(nFirst, nSecond);
  return pObject;
}
