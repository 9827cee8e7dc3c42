#include "vm/builtins/text/WordProcedureCaller.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The error of a procedure that cannot be called, and the call kind that
// finds a procedure anywhere (those of the calls for each element).
constexpr uint32_t kErrProcedureNotCallable = 1066;
constexpr int32_t kCallAnyProcedure = 10;

// Whether the named procedure exists and accepts one argument; the
// refusal's error goes to pError.
bool bTakesOneArgument(CExecContext* pContext, const std::u16string& name, CXError* pError) noexcept {
  CCodeEntry* pProcedure = nullptr;
  CCodeModule* pModule = nullptr;
  CCodeStore* pStore = pStoreOf(pContext);
  bool bFound = false;
  try {
    bFound = pContext->bFindProcedure(name, u"", &pProcedure);
  } catch (...) {
  }
  if (bFound && pStore && pStore->nGetModule(pProcedure, &pModule, true, pError) == kModuleReady && pModule) {
    pContext->m_clError.Reset();
    return !pModule->bCheckArgCount(1, false, false, pError);
  }
  pContext->m_clError.Reset();
  if (pError && !pError->bIsError()) SetVmError(pError, kErrProcedureNotCallable, name.c_str());
  return false;
}

}  // namespace

bool WordProcedureCaller::bWord(const char16_t* word, uint32_t length) noexcept {
  CRefString text;
  text.nAssignWide(word, int32_t(length));
  CStackEntry argument{};
  argument.SetString(text);
  CStackEntry result{};
  const bool bDone = m_pContext->ExecuteProcess(m_procedure, kCallAnyProcedure, &argument, 1, &result, 0);
  if (!bDone && m_pError && m_pContext->m_clError.bIsError()) m_pError->CopyFrom(m_pContext->m_clError);
  m_pContext->m_clError.Reset();
  argument.Clear(m_pContext);
  if (result.m_nOwns) result.Clear(m_pContext);
  return bDone && m_pContext->m_nState == kStateRunning;
}

void CallProcedureForEachWord(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* pText = pTextArgument(arguments, 0);
  const CRefString* pName = pTextArgument(arguments, 1);
  const std::u16string text(pText && pText->pszGet() ? pText->pszGet() : u"");
  const std::u16string name(pName && pName->pszGet() ? pName->pszGet() : u"");
  CXError* pError = pCallError(library);
  if (!bTakesOneArgument(call->pContext, name, pError)) return;
  WordProcedureCaller caller(call->pContext, name, pError);
  TextForEachWord(caller, text.data(), uint32_t(text.size()));
}
