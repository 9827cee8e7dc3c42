#include "vm/builtins/support/ProcedureValueCalls.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The call kind that finds a procedure anywhere.
constexpr int32_t kCallAnyProcedure = 10;

}  // namespace

bool bCallProcedureWithValues(CExecContext* pContext, const std::u16string& name, CStackEntry* pValues, uint32_t n,
                              CXError* pError) noexcept {
  CStackEntry result{};
  const bool bDone = pContext->ExecuteProcess(name, kCallAnyProcedure, pValues, n, &result, 0);
  if (!bDone && pError && pContext->m_clError.bIsError()) pError->CopyFrom(pContext->m_clError);
  pContext->m_clError.Reset();
  for (uint32_t i = 0; i < n; ++i) pValues[i].Clear(pContext);
  if (result.m_nOwns) result.Clear(pContext);
  return bDone && pContext->m_nState == kStateRunning;
}

CCodeEntry* pFindCallableProcedure(CExecContext* pContext, const std::u16string& name, CXError* pError) noexcept {
  CCodeEntry* pProcedure = nullptr;
  const bool bFound = pContext->bFindProcedure(name, u"", &pProcedure);
  pContext->m_clError.Reset();
  if (bFound) return pProcedure;
  SetVmError(pError, kErrProcedureNotCallable, name.c_str());
  return nullptr;
}
