#include "vm/native/parameters/ArgumentBlock.h"

#include <algorithm>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/sequences/EntryIntegers.h"

int32_t nConvertArguments(SArgumentBlock* pBlock, uint32_t n, int32_t** ppOut, CExecContext* pContext,
                          CXError* pError) noexcept {
  *ppOut = pBlock->pnIntegers;
  const uint32_t nEnd = std::min(n, pBlock->nCount);
  for (; pBlock->nConverted < nEnd; ++pBlock->nConverted) {
    const uint32_t i = pBlock->nConverted;
    if (!bEntryToInt32(pBlock->pFirst[i], &pBlock->pnIntegers[i], pContext, pError)) return kArgumentsNotConverted;
  }
  if (n == pBlock->nCount) return kArgumentsAllConverted;
  return n < pBlock->nCount ? kArgumentsSomeConverted : kArgumentsBeyondCount;
}

void DropLeadingArguments(SArgumentBlock* pBlock, uint32_t n) noexcept {
  const uint32_t nDropped = std::min(n, pBlock->nCount);
  std::copy(pBlock->pnIntegers + nDropped, pBlock->pnIntegers + pBlock->nCount, pBlock->pnIntegers);
  pBlock->pFirst += nDropped;
  pBlock->nCount -= nDropped;
  pBlock->nConverted -= std::min(nDropped, pBlock->nConverted);
}
