#include "vm/variables/arrays/ArrayAccess.h"

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

bool bHoldsCompositeElements(uint16_t nCode) noexcept {
  switch (nCode & 0xff) {
    case 36: case 37: case 72: case 111: case 133: case 137: return true;
    default: return false;
  }
}

void CArrayLineAccess::AddRef() noexcept { m_array.AddRef(); }
int32_t CArrayLineAccess::Release() noexcept { return m_array.Release(nullptr); }
IElement* CArrayLineAccess::pGetValueElement() noexcept { return m_array.pGetElement(); }
int32_t CArrayLineAccess::nCount() noexcept { return m_array.nRows(); }
bool CArrayLineAccess::bHoldsComposites() noexcept { return bHoldsCompositeElements(m_array.ElementType().nCode()); }

IElement* CArrayLineAccess::pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept {
  uint8_t* pElement = m_array.pElementAt(1, &nIndex, 0, pContext, pError);
  return pElement ? pElementObject(m_array, pElement, pContext, pError) : nullptr;
}

void CArrayGridAccess::AddRef() noexcept { m_array.AddRef(); }
int32_t CArrayGridAccess::Release() noexcept { return m_array.Release(nullptr); }
IElement* CArrayGridAccess::pGetValueElement() noexcept { return m_array.pGetElement(); }
bool CArrayGridAccess::bHoldsComposites() noexcept { return bHoldsCompositeElements(m_array.ElementType().nCode()); }

int32_t CArrayGridAccess::nRows(CXError* pError) noexcept {
  if (m_array.nDimensions() == 2) return m_array.nSize(0);
  SetVmError(pError, kErrArrayIndexCount, m_array.nDimensions(), 2u);
  return -1;
}

int32_t CArrayGridAccess::nColumns(CXError* pError) noexcept {
  if (m_array.nDimensions() == 2) return m_array.nSize(1);
  SetVmError(pError, kErrArrayIndexCount, m_array.nDimensions(), 2u);
  return -1;
}

IElement* CArrayGridAccess::pCellAt(int32_t nRow, int32_t nColumn, CExecContext* pContext, CXError* pError) noexcept {
  const int32_t anIndices[2] = {nRow, nColumn};
  uint8_t* pElement = m_array.pElementAt(2, anIndices, 0, pContext, pError);
  if (!pElement) return nullptr;
  // Cells are plain variables whatever the element type.
  CVariable* pCell = pAllocVariable(m_array.ElementType(), pElement, &m_array, 0);
  if (!pCell) SetVmError(pError, kErrArrayNoMemory);
  return pCell;
}
