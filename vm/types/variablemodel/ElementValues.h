#pragma once
// Typed values that hold an element interface: type 108 (arrays and
// associative arrays handed over as values) and type 142 (the element list
// of a dynamic value). Every holder of these types stores a CElementValueRef,
// so that a reader can get back to the element and ask its kind.
#include <cstdint>

#include "common/values/CTypedValue.h"

class IElement;

// The interface a typed value holds for an element: its counts are the
// element's. Objects embed one next to their IElement.
class CElementValueRef final : public IValueInterface {
 public:
  explicit CElementValueRef(IElement* pElement) noexcept : m_pElement(pElement) {}
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  IElement* pElement() const noexcept { return m_pElement; }

 private:
  IElement* const m_pElement;
};

// The value becomes type 108 holding the element, with one more reference.
void StoreElementInTypedValue(CTypedValue* pValue, CElementValueRef* pElement) noexcept;
// The same with another interface type code (142 for dynamic values).
void StoreElementInTypedValue(CTypedValue* pValue, uint16_t nType, CElementValueRef* pElement) noexcept;
// The element a value of that type holds (no reference taken), or null.
IElement* pElementInTypedValue(const CTypedValue& value, uint16_t nType = kTypeElementRef) noexcept;
