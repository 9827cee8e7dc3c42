#pragma once
// A component element source that has no component: every load fails and
// every name is unknown. For tests of the machine that run no component.
#include "vm/variables/model/ComponentElementTable.h"

class CNoComponents final : public IComponentElementSource {
 public:
  bool bLoadComponentElementTables(int32_t, uint32_t, void*, SComponentEntry*, CXError*) noexcept override {
    return false;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return nullptr; }
  CComponentBase* pManagerLibraryObject(int32_t) noexcept override { return nullptr; }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return nullptr; }
};
