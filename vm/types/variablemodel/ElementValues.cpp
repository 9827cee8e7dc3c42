/*
 * Stores a CElementValueRef's interface pointer in a typed value and reads the element back out,
 * forwarding reference counts to the element.
 */
#include "vm/types/variablemodel/ElementValues.h"

#include <cstring>

#include "common/values/TypeCodes.h"
#include "vm/types/variablemodel/IVariable.h"

int32_t CElementValueRef::AddRef() noexcept {
  m_pElement->AddRef();
  // The element's AddRef returns nothing, so 1 is a constant, not the count.
  return 1;
}

int32_t CElementValueRef::Release() noexcept { return m_pElement->Release(); }

void StoreElementInTypedValue(CTypedValue* pValue, uint16_t nType, CElementValueRef* pElement) noexcept {
  IValueInterface* pHeld = pElement;
  pValue->SetType(nType);
  pValue->nSetRaw(&pHeld);  // the value takes its own reference
}

void StoreElementInTypedValue(CTypedValue* pValue, CElementValueRef* pElement) noexcept {
  StoreElementInTypedValue(pValue, kTypeElementRef, pElement);
}

IElement* pElementInTypedValue(const CTypedValue& value, uint16_t nType) noexcept {
  // The mask clears bit 0x0100 before comparing, so 364 (0x16c) matches 108 (0x6c) too.
  if ((value.nType() & 0xfeff) != nType) return nullptr;
  IValueInterface* pHeld = nullptr;
  std::memcpy(&pHeld, value.pData(), sizeof pHeld);
  // A null stored pointer answers null, just like a type mismatch.
  return pHeld ? static_cast<CElementValueRef*>(pHeld)->pElement() : nullptr;
}
