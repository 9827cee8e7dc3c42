#include "vm/variables/arrays/ArrayViewInterfaces.h"

#include <new>

#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayView.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A bound interface holding its own view.
template <class Interface>
class CViewFacet : public Interface {
 public:
  CViewFacet(CArrayView* pView, const CArrayDescription& description) noexcept
      : m_pView(pView), m_description(description) {}
  void Release() noexcept override {
    m_pView->Release();
    delete this;
  }

 protected:
  virtual ~CViewFacet() = default;
  CArrayView* m_pView;  // one reference held
  const CArrayDescription& m_description;  // kept alive by the view
};

class CViewInfo final : public CViewFacet<ICollectionInfo> {
 public:
  using CViewFacet::CViewFacet;
  int32_t nCheck(CXError* pError) noexcept override {
    if (m_description.nDimensions() == 1 || m_description.nDimensions() == 2) return 1;
    SetVmError(pError, kErrArrayOneOrTwoDimensions);
    return 0;
  }
  int32_t nCount() noexcept override { return m_description.nDimensions() ? m_description.nSize(0) : -1; }
  uint32_t nAssignList(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pView->bAssignList(list, true, pContext, pError) ? kCollectionDone : kCollectionFailed;
  }
};

class CViewReader final : public CViewFacet<IElementReader> {
 public:
  using CViewFacet::CViewFacet;
  const CValueType* pElementType() noexcept override { return &m_description.ElementType(); }
  int32_t nCount() noexcept override { return m_pView->nCount(); }
  IElement* pElementAt(int32_t nIndex, CExecContext* pContext, CXError* pError) noexcept override {
    return m_pView->pElementObject(nIndex, pContext, pError);
  }
};

template <class Facet, class Interface>
int32_t nBindView(CArrayDescription* pDescription, uint8_t* pElements, Interface** ppHolder, CXError* pError) {
  if (!pDescription) {
    SetVmError(pError, kErrArrayNotDimensioned);
    return 0;
  }
  CArrayView* pView = CArrayView::pNew(pDescription, pElements);
  Facet* pFacet = pView ? new (std::nothrow) Facet(pView, *pDescription) : nullptr;
  if (!pFacet) {
    if (pView) pView->Release();
    SetVmError(pError, kErrArrayNoMemory);
    return 0;
  }
  if (*ppHolder) (*ppHolder)->Release();
  *ppHolder = pFacet;
  return 1;
}

}  // namespace

int32_t nBindViewInfo(CArrayDescription* pDescription, uint8_t* pElements, ICollectionInfo** ppHolder,
                      CXError* pError) noexcept {
  return nBindView<CViewInfo>(pDescription, pElements, ppHolder, pError);
}

int32_t nBindViewReader(CArrayDescription* pDescription, uint8_t* pElements, IElementReader** ppHolder,
                        CXError* pError) noexcept {
  if (pDescription && pDescription->nDimensions() != 1) {
    SetVmError(pError, kErrArrayOneDimension);
    return 0;
  }
  return nBindView<CViewReader>(pDescription, pElements, ppHolder, pError);
}

int32_t nBindViewResizing(CXError* pError) noexcept {
  CArrayView::bRefuseResize(pError);
  return 0;
}
