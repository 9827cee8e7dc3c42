#include "vm/variables/instancevalues/InstanceTypedValue.h"

#include <atomic>
#include <cstring>
#include <new>

#include "common/values/CTypedValue.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceCopy.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/VariantMember.h"

namespace {

class CInstanceHolder final : public IValueInterface {
 public:
  explicit CInstanceHolder(CInstance* pInstance) noexcept : m_pInstance(pInstance) {
    if (m_pInstance) m_pInstance->AddRef();
  }
  int32_t AddRef() noexcept override { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t Release() noexcept override {
    const int32_t n = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (n == 0) {
      if (m_pInstance) m_pInstance->Release();
      delete this;
    }
    return n;
  }
  CInstance* pInstance() const noexcept { return m_pInstance; }

 private:
  ~CInstanceHolder() = default;
  std::atomic<int32_t> m_nRefs{1};
  CInstance* m_pInstance;
};

}  // namespace

CVariantMember* pSharedValueState(CInstance* pInstance) noexcept {
  IInstanceImplementation* pImplementation = pInstance->pImplementation();
  IElement* pElement = pImplementation ? pImplementation->pElement() : nullptr;
  CVariantMember* pState = CVariantMember::pFromElement(pElement);
  if (pElement) pElement->Release();
  return pState;
}

namespace {

// The value holds the state itself when nothing else shares it (only the
// reference taken here), else a copy of it. False without memory.
bool bStoreSharedState(CVariantMember* pState, CTypedValue* pOut) noexcept {
  CVariantMember* pHeld = pState;
  if (pState->nRefCount() > 2) pHeld = CVariantMember::pNewCopy(*pState);
  if (!pHeld) return false;
  pHeld->StoreInValue(pOut);
  if (pHeld != pState) pHeld->Release();
  return true;
}

}  // namespace

bool bStoreInstanceInValue(CInstance* pInstance, CTypedValue* pOut) noexcept {
  IValueInterface* pHeld = nullptr;
  if (pInstance) {
    pHeld = new (std::nothrow) CInstanceHolder(pInstance);
    if (!pHeld) return false;
  }
  pOut->SetType(kInstanceValueCode);
  pOut->nSetRaw(&pHeld);  // the value takes its own reference
  if (pHeld) pHeld->Release();
  return true;
}

CInstance* pInstanceFromValue(const CTypedValue& value) noexcept {
  if ((value.nType() & 0xfeff) != kInstanceValueCode) return nullptr;
  IValueInterface* pHeld = nullptr;
  std::memcpy(&pHeld, value.pData(), sizeof pHeld);
  return pHeld ? static_cast<CInstanceHolder*>(pHeld)->pInstance() : nullptr;
}

bool pInstanceToValue(CInstance* pInstance, CTypedValue* pOut, void*, CExecContext* pContext,
                      CXError* pError) noexcept {
  if (!pInstance) return bStoreInstanceInValue(nullptr, pOut);
  if (CVariantMember* pState = pSharedValueState(pInstance)) {
    const bool bDone = bStoreSharedState(pState, pOut);
    pState->Release();
    return bDone;
  }
  CInstance* pCopy = CInstance::pCreate(pInstance->pDescription(), pContext, nullptr, pError);
  if (!pCopy) return false;
  bool bDone = nCheckAndCopy(pCopy, nullptr, pInstance, nullptr, pContext, pError, nullptr) == kCopyDone;
  bDone = bDone && bStoreInstanceInValue(pCopy, pOut);
  pCopy->Release();
  return bDone;
}
