#pragma once
// The name messages give a class or structure: its description's own name,
// the empty text when there is no description or it has no name.
#include "common/strings/TextOrEmpty.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/ValueType.h"

inline const char16_t* pszDescriptionName(const IValueTypeDescription* pDescription) noexcept {
  return pDescription ? pszOrEmpty(const_cast<IValueTypeDescription*>(pDescription)->pszName()) : u"";
}

inline const char16_t* pszDescriptionName(const CValueType& type) noexcept {
  return pszDescriptionName(type.pDescription());
}

inline const char16_t* pszClassNameOf(const CInstance* pInstance) noexcept {
  return pInstance ? pszDescriptionName(pInstance->pDescription()) : u"";
}
