#include "vm/variables/arrays/ArrayView.h"

#include <new>

#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayElementObjects.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/types/variablemodel/VariableErrors.h"

CArrayView::CArrayView(CArrayDescription* pDescription, uint8_t* pElements) noexcept
    : m_pDescription(pDescription), m_pElements(pElements) {
  m_pDescription->AddRef();
}

CArrayView::~CArrayView() { m_pDescription->Release(); }

CArrayView* CArrayView::pNew(CArrayDescription* pDescription, uint8_t* pElements) noexcept {
  if (!pDescription) return nullptr;
  return new (std::nothrow) CArrayView(pDescription, pElements);
}

int32_t CArrayView::Release() noexcept {
  const int32_t nLeft = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (nLeft == 0) delete this;
  return nLeft;
}

IElement* CArrayView::pGetValueElement() noexcept { return pWithReference(); }
int32_t CArrayView::nGetElementKind() noexcept { return kElementKindArray; }

int32_t CArrayView::nCount() const noexcept {
  return m_pDescription->nDimensions() ? int32_t(m_pDescription->nElementCount()) : -1;
}

IElement* CArrayView::pElementObject(int32_t nIndex, CExecContext*, CXError* pError) noexcept {
  if (nIndex < 0 || nIndex >= nCount()) {
    SetVmError(pError, kErrArrayIndexRange, 1, nCount(), nShownPosition(nIndex));
    return nullptr;
  }
  uint8_t* pElement = m_pElements + size_t(nIndex) * m_pDescription->nElementSize();
  return pElementObjectOfType(m_pDescription->ElementType(), pElement, this, pError);
}

bool CArrayView::bRefuseResize(CXError* pError) noexcept {
  SetVmError(pError, kErrArrayFixedSize);
  return false;
}

// The list goes into a working array of the view's shape first (the array's
// own list rules: shape, conversion of each leaf), then element by element
// into the stored elements.
bool CArrayView::bAssignList(const CStackEntry& list, bool bStrict, CExecContext* pContext, CXError* pError) noexcept {
  CArray* pWork = m_pDescription->pInstantiate(pContext, pError);
  if (!pWork) return false;
  bool bOk = pWork->bAssignList(list, false, bStrict, u"", pContext, pError);
  for (uint32_t i = 0; bOk && i < m_pDescription->nDimensions(); ++i)
    if (pWork->nSize(i) != m_pDescription->nSize(i)) bOk = bRefuseResize(pError);
  const uint32_t nSize = m_pDescription->nElementSize();
  for (uint32_t i = 0; bOk && i < pWork->nCount(); ++i)
    bOk = bAssignElement(m_pDescription->ElementType(), m_pElements + size_t(i) * nSize, pWork->pElementAtLinear(i),
                         pContext, pError);
  pWork->Release(pContext);
  return bOk;
}
