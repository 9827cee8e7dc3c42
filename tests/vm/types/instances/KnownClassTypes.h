#pragma once
// Value types that know one class, by its name without regard to case, for
// tests of objects made from a class named at run time.
#include <cwctype>

#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/valuetypes/ValueType.h"

namespace testclasses {

// Types that know one class, by its name without regard to case.
class CKnownClass final : public testtypes::CEmptyTypeContext {
 public:
  explicit CKnownClass(CClassDescription* pClass) : m_pClass(pClass) {}
  IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept override {
    return bSameText(pszName, m_pClass->Name().c_str()) ? m_pClass : nullptr;
  }
  const char16_t* pszClassName(IValueTypeDescription*) noexcept override { return u""; }
  const char16_t* pszObjectName(void*) noexcept override { return u""; }

 private:
  static bool bSameText(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b)
      if (std::towlower(*a) != std::towlower(*b)) return false;
    return *a == *b;
  }
  CClassDescription* m_pClass;
};

}  // namespace testclasses
