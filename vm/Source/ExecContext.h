#pragma once
// The part of the execution context that the value operators and the
// variables use: the evaluation options in force, how warnings of the value
// operations are treated, and the component elements the call reaches. The
// interpreter's context builds on it.
#include <cstdint>

class CComponentElementTable;
class CExecContext;
class CXError;

// The virtual machine's lock around component-variable access while
// language threads run: false when it cannot be taken (the context's error
// is then set).
bool bLockComponentVariables(CExecContext* pContext) noexcept;
void UnlockComponentVariables(CExecContext* pContext) noexcept;

class CExecContext {
 public:
  // The pair of evaluation option words; the second holds the option flags
  // passed to the value operations.
  uint32_t m_anOperationOptions[2] = {0, 0};
  // Whether warnings of the value operations (odd byte count) are reported.
  bool m_bReportWarnings = false;

  // The table of component elements, the element manager that loads them,
  // and the context's own error object.
  CComponentElementTable* m_pElementTable = nullptr;
  void* m_pElementManager = nullptr;
  CXError* m_pError = nullptr;
  // The lock pair taken around component variables while language threads
  // run; the virtual machine's unless the context is given another.
  bool (*m_pfnLockComponentVariables)(CExecContext* pContext) noexcept = bLockComponentVariables;
  void (*m_pfnUnlockComponentVariables)(CExecContext* pContext) noexcept = UnlockComponentVariables;
};

// The evaluation options in force for the context (null when there is none).
const uint32_t* pGetOperationOptions(const CExecContext* pContext) noexcept;
// The option flags passed to the value operations (0 without a context).
uint32_t nOperationFlags(const CExecContext* pContext) noexcept;
