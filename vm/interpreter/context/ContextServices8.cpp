// The context's second interface: heap slots, array values made from
// native data, slot conversion and the machine's slot pool.
#include <new>

#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/variables/arrays/Array.h"

CStackEntry* CExecContext::pNewSlot() noexcept {
  auto* pSlot = new (std::nothrow) CStackEntry;
  if (pSlot) pSlot->SetEmpty();
  return pSlot;
}

void CExecContext::FreeSlot(CStackEntry* pSlot) noexcept {
  if (!pSlot) return;
  if (pSlot->m_nOwns) pSlot->Clear(this);
  delete pSlot;
}

void* CExecContext::pNewArrayValue(uint16_t nTypeCode, uint32_t nCount, const void* pData) noexcept {
  if (nCount > uint32_t(INT32_MAX) || (nCount && !pData)) return nullptr;
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(nTypeCode, 0));
  if (!pArray) return nullptr;
  const int32_t nSize = int32_t(nCount);
  bool bDone = pArray->bInitDimensions(1, &nSize, kArrayWorkingCopy, nullptr, this, &m_clError);
  const auto* pSource = static_cast<const uint8_t*>(pData);
  for (uint32_t k = 0; bDone && k < nCount; ++k) {
    CStackEntry element;
    element.SetEmpty();
    bDone = bLoadRaw(&element, pSource + size_t(k) * pArray->nElementSize(), nTypeCode, nullptr, &m_clError) &&
            pArray->bSetElementValue(k, element, this, &m_clError);
    if (element.m_nOwns) element.Clear(this);
  }
  if (bDone) return pArray;
  pArray->Release(this);
  return nullptr;
}

uint32_t CExecContext::nArrayValueCount(const void* pArray) noexcept {
  return pArray ? static_cast<const CArray*>(pArray)->nCount() : 0;
}

void* CExecContext::pArrayValueElement(void* pArray, uint32_t nIndex, CStackEntry* pOut, CXError* pError) noexcept {
  auto* pValues = static_cast<CArray*>(pArray);
  if (!pValues || !pOut || nIndex >= pValues->nCount()) return nullptr;
  if (!pValues->bGetElementValue(nIndex, pOut, this, pError)) return nullptr;
  return pValues->pElementAtLinear(nIndex);
}

bool CExecContext::bConvertSlot(CStackEntry* pSlot, uint16_t nTypeCode) noexcept {
  return pSlot && bConvertInPlace(pSlot, nTypeCode, this, &m_clError);
}

void* CExecContext::pGetSlotPool() noexcept { return MachineObjects().pSlotPool; }

int CExecContext::nResolveSlot(CStackEntry* pSlot) noexcept {
  return pSlot ? pSlot->nDereference(0, this, &m_clError) : 0;
}
