#pragma once
// CComponentVariable: the variable through which compiled code reads,
// assigns, increments and decrements a variable of a component (a global
// value such as a setting), named by component number and identifier. The
// value lives in the component; each operation asks the call context's
// table of component elements for it, under the context's component-variable
// lock while language threads run.
#include <cstdint>

#include "vm/types/variablemodel/Variable.h"

class CComponentVariable final : public CFullVariable {
 public:
  CComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept;
  CComponentVariable(const CComponentVariable& other, int) noexcept
      : CFullVariable(other, 0), m_nComponent(other.m_nComponent), m_nIdentifier(other.m_nIdentifier) {}

  // Reading and writing reach the component's value.
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  const int32_t m_nComponent;
  const uint16_t m_nIdentifier;

 private:
  bool bStepComponentValue(int32_t nSign, CExecContext* pContext, CXError* pError) noexcept;
  template <class FOperation>
  bool bOnComponentValue(CExecContext* pContext, CXError* pError, bool bCommit, FOperation&& operation) noexcept;
};

// A component variable in a block of the current thread's pool; null when
// no memory is left.
CComponentVariable* pAllocComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept;
