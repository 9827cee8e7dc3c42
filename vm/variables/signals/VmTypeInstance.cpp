#include "vm/variables/signals/VmTypeInstance.h"

#include "vm/types/state/StackEntry.h"

CVmTypeInstance::~CVmTypeInstance() {
  if (m_pAttachment) m_pAttachment->Release();
}

void CVmTypeInstance::Attach(IElement* pAttachment) noexcept {
  if (m_pAttachment) m_pAttachment->Release();
  m_pAttachment = pAttachment;
}

int32_t CVmTypeInstance::Release() noexcept {
  const int32_t n = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (n == 0) delete this;
  return n;
}

IElement* CVmTypeInstance::pGetValueElement() noexcept {
  AddRef();
  return this;
}

CVmTypeInstance* CVmTypeInstance::pOfType(IObjectBase* pObject, const SVmTypeInfo& type) noexcept {
  if (!pObject || pObject->pGetStaticTypeInfo() != &type) return nullptr;
  return static_cast<CVmTypeInstance*>(pObject);
}

CVmTypeInstance* CVmTypeInstance::pOfType(IElement* pElement, const SVmTypeInfo& type) noexcept {
  if (!pElement || pElement->nGetElementKind() != kElementKindInstance) return nullptr;
  return pOfType(static_cast<IObjectBase*>(pElement->pQuery11()), type);
}

void CVmTypeInstance::PutInSlot(CStackEntry* pSlot) noexcept {
  IValueInterface* pHeld = &m_valueRef;
  AddRef();
  pSlot->SetRaw(kVmInstanceSlot, &pHeld, sizeof pHeld, 1);
}

IElement* CVmTypeInstance::pElementOfSlot(const CStackEntry& slot) noexcept {
  if (slot.nCode() != kVmInstanceSlot) return nullptr;
  auto* pHeld = dynamic_cast<CElementValueRef*>(static_cast<IValueInterface*>(slot.pPointer()));
  return pHeld ? pHeld->pElement() : nullptr;
}
