#pragma once
// One member of a combination variable, presented as a boolean variable:
// reading tells whether the variable's value holds the member's set,
// writing a truth value adds the member's set to the value or removes it,
// and writes the variable back.
#include <cstdint>

#include "vm/types/variablemodel/Variable.h"

class CCombinationSet;

constexpr int32_t kNodeKindCombinationMember = 33;

class CCombinationAccessNode final : public CVariable {
 public:
  // A new node (count 1) holding one reference on the member's set (null:
  // the empty set) and one on the variable; null when no block can be had.
  static CCombinationAccessNode* pCreate(IVariable* pVariable, CCombinationSet* pMemberSet) noexcept;

  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 1; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  // A value that does not convert to a truth value is a conversion failure.
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kNodeKindCombinationMember; }

  IVariable* pVariable() const noexcept { return m_pVariable; }
  CCombinationSet* pMemberSet() const noexcept { return m_pMemberSet; }

 private:
  CCombinationAccessNode(IVariable* pVariable, CCombinationSet* pMemberSet) noexcept;
  ~CCombinationAccessNode() override;

  IVariable* m_pVariable;
  CCombinationSet* m_pMemberSet;
};
