#include "vm/native/objects/NewArrays.h"

#include <algorithm>
#include <cstdint>

#include "common/errors/CXError.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// Pops the n sizes into pSizes (first dimension first); false when one is
// no integer. Every slot is popped.
bool bPopSizes(CExecContext* p, uint32_t n, int32_t* pSizes) noexcept {
  bool bAll = true;
  for (uint32_t k = n; k-- > 0;) {
    bAll = p->bGetInt32At(0, &pSizes[k]) && bAll;
    p->Pop();
  }
  return bAll;
}

}  // namespace

bool PushNewArray(CExecContext* pContext) noexcept {
  const uint32_t nDimensions = ReadU8(pContext);
  int32_t anSizes[kArrayMaxDimensions] = {};
  const bool bCountFits = nDimensions > 0 && nDimensions <= kArrayMaxDimensions &&
                          nDimensions <= pContext->nStackDepth();
  const bool bSizes = bCountFits && bPopSizes(pContext, nDimensions, anSizes);
  const uint16_t nElementType = ReadU16(pContext);
  if (!bCountFits) {
    pContext->PopN(std::min(nDimensions, pContext->nStackDepth()));
    SetVmError(&pContext->m_clError, kErrArrayIndexCount, kArrayMaxDimensions, nDimensions);
    return false;
  }
  if (!bSizes) return false;  // the conversion's failure is reported
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(nElementType, 0));
  if (!pArray) {
    SetVmError(&pContext->m_clError, kErrArrayNoMemory);
    return false;
  }
  bool bDone = pArray->bInitDimensions(nDimensions, anSizes, kArrayWorkingCopy, nullptr, pContext,
                                       &pContext->m_clError) &&
               pContext->nEnsureStackRoom(1) == 0;
  if (bDone) {
    pArray->StoreInStackEntry(pContext->m_pStackTop++);
    bDone = pContext->bCheckStackEnd(&pContext->m_clError);
  }
  pArray->Release(pContext);
  return bDone;
}
