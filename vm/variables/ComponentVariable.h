#pragma once
// CComponentVariable: the variable through which compiled code reads,
// assigns, increments and decrements a variable of a component (a global
// value such as a setting), named by component number and identifier. The
// value lives in the component; each operation asks the call context's
// table of component elements for it.
#include <cstdint>

#include "vm/variables/Variable.h"

class CComponentElementTable;

// What a call context gives the component variables.
class IComponentVariableContext {
 public:
  virtual CComponentElementTable* pElementTable() noexcept = 0;
  virtual void* pElementManager() noexcept = 0;
  // The call context's own error object.
  virtual CXError* pContextError() noexcept = 0;
  // Whether language threads run: component variables are then locked.
  virtual bool bThreadsRunning() noexcept = 0;
  // False when the lock cannot be taken (the context's error is set).
  virtual bool bLockComponentVariables() noexcept = 0;
  virtual void UnlockComponentVariables() noexcept = 0;

 protected:
  ~IComponentVariableContext() = default;
};

// Attaches the component services to a call context (null detaches).
void BindComponentVariableContext(const CExecContext* pContext, IComponentVariableContext* pServices) noexcept;
IComponentVariableContext* pComponentVariableContext(const CExecContext* pContext) noexcept;

class CComponentVariable final : public CFullVariable {
 public:
  CComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept;
  CComponentVariable(const CComponentVariable& other, int) noexcept
      : CFullVariable(other, 0), m_nComponent(other.m_nComponent), m_nIdentifier(other.m_nIdentifier) {}

  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  const int32_t m_nComponent;
  const uint16_t m_nIdentifier;

 private:
  bool bStepComponentValue(int32_t nSign, CExecContext* pContext, CXError* pError) noexcept;
};

// A component variable in a block of the current thread's pool; null when
// no memory is left.
CComponentVariable* pAllocComponentVariable(int32_t nComponent, uint16_t nIdentifier, int32_t nElementIndex) noexcept;
