#include "compiler/attributes/AttributeValue.h"

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"

int32_t CAttributeValue::nGetInt() const noexcept {
  switch (m_kind) {
    case kAttributeKindFlag: return 1;
    case kAttributeKindInteger: return m_integer;
    case kAttributeKindAny: {
      int32_t value = 0;
      return m_any.nGetInt32(&value) == 0 ? value : 0;
    }
    default: return 0;
  }
}

bool bValueText(const CTypedValue& value, std::u16string* text) {
  CRefString ref;
  if (value.nGetRefString(&ref) != 0) {
    CTypedValue converted(value);
    if (converted.nConvert(kTypeString, 0, nullptr) != 0 || converted.nGetRefString(&ref) != 0) return false;
  }
  *text = ref.pszGet() ? ref.pszGet() : u"";
  return true;
}

std::u16string CAttributeValue::Text() const {
  if (m_kind == kAttributeKindText) return m_text;
  std::u16string text;
  if (m_kind != kAttributeKindAny || !bValueText(m_any, &text)) return u"";
  return text;
}

uint16_t CAttributeValue::nGetTypeCode() const noexcept {
  switch (m_kind) {
    case kAttributeKindFlag: return kTypeBoolean;
    case kAttributeKindInteger: return kTypeInt32;
    case kAttributeKindText: return kTypeString;
    default: return m_any.nLowType();
  }
}

std::unique_ptr<CAttributeValue> CAttributeValue::pClone() const {
  auto copy = std::make_unique<CAttributeValue>(m_id, m_kind);
  copy->m_integer = m_integer;
  copy->m_text = m_text;
  copy->m_any.Assign(m_any);
  return copy;
}
