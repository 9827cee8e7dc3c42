#pragma once
// CPropertyNode: a property of a class instance handed around as a
// variable object. Only property 21 (the instance's class name) can be
// read; every property is refused for writing. Nodes come from their own
// per-thread pool. A node keeps the instance's storage count, so it can
// still tell a released instance from a live one.
#include <cstdint>

#include "vm/variables/model/ValuePropertyNode.h"
#include "vm/types/variablemodel/VariableObject.h"

class CInstance;

class CPropertyNode final : public CVariableObject {
 public:
  // A node with one reference; null when no block can be had.
  static CPropertyNode* pNew(int32_t nProperty, CInstance* pInstance) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindPropertyNode; }
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  bool bIsProperty() noexcept override { return true; }
  CPropertyNode* pDuplicate() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  int32_t nProperty() const noexcept { return m_nProperty; }
  CInstance* pInstance() const noexcept { return m_pInstance; }

 private:
  CPropertyNode(int32_t nProperty, CInstance* pInstance) noexcept;
  ~CPropertyNode();

  [[maybe_unused]] int32_t m_nZero = 0;
  int32_t m_nProperty;
  CInstance* m_pInstance;
};
