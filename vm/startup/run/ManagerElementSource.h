#pragma once
// The component manager as the source of the element tables that the main
// execution context calls components through: a component is loaded on
// first need and its function and variable tables are read from its
// component information.
#include "vm/variables/model/ComponentElementTable.h"

class CVM;

class CManagerElementSource final : public IComponentElementSource {
 public:
  explicit CManagerElementSource(CVM& vm) noexcept : m_vm(vm) {}

  bool bLoadComponentElementTables(int32_t component, uint32_t loadWord, void* elementManager,
                                   SComponentEntry* entry, CXError* error) noexcept override;
  const char16_t* pszComponentName(int32_t component) noexcept override;
  CComponentBase* pManagerLibraryObject(int32_t component) noexcept override;
  int32_t nPlatformCode() noexcept override;
  const char16_t* pszPlatformName() noexcept override;

 private:
  CVM& m_vm;
};
