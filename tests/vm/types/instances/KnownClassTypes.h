#pragma once
// Value types that know one class, by its name without regard to case, for
// tests of objects made from a class named at run time.
#include <cwctype>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/valuetypes/ValueType.h"

namespace testclasses {

// Types that know one class, by its name without regard to case.
class CKnownClass final : public IValueTypeContext {
 public:
  explicit CKnownClass(CClassDescription* pClass) : m_pClass(pClass) {}
  IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept override {
    return bSameText(pszName, m_pClass->Name().c_str()) ? m_pClass : nullptr;
  }
  IValueTypeDescription* pCreateStructureDescription(bool) noexcept override { return nullptr; }
  IValueTypeDescription* pCreateObjectDescription(CBinaryStream&, uint32_t) noexcept override { return nullptr; }
  CKVUnknown* pFindNamedObject(const char16_t*) noexcept override { return nullptr; }
  bool bAcceptUnknownCode(uint16_t, const char16_t*) noexcept override { return false; }
  IValueTypeDescription* pReadSizedObjectDescription(uint16_t, CBinaryStream&, uint32_t, uint32_t) noexcept override {
    return nullptr;
  }
  IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t, CBinaryStream&, uint32_t) noexcept override {
    return nullptr;
  }
  IValueTypeDescription* pCreateArrayDescription() noexcept override { return nullptr; }
  const CValueType* pFindValueType(const char16_t*) noexcept override { return nullptr; }
  const char16_t* pszClassName(IValueTypeDescription*) noexcept override { return u""; }
  int32_t nStringMode() noexcept override { return 0; }
  uint32_t nObjectId(void*) noexcept override { return 0; }
  void* pObjectFromId(uint32_t) noexcept override { return nullptr; }
  bool WriteObject(void*, CBinaryStream&) noexcept override { return false; }
  void* pReadObject(CBinaryStream&) noexcept override { return nullptr; }
  const char16_t* pszObjectName(void*) noexcept override { return u""; }
  IValueTypeDescription* pReadCode113Description(CBinaryStream&, uint32_t) noexcept override { return nullptr; }

 private:
  static bool bSameText(const char16_t* a, const char16_t* b) {
    for (; *a && *b; ++a, ++b)
      if (std::towlower(*a) != std::towlower(*b)) return false;
    return *a == *b;
  }
  CClassDescription* m_pClass;
};

}  // namespace testclasses
