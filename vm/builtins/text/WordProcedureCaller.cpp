/*
 * Splits a text into words and calls a named application procedure with each. The procedure is
 * checked once before the walk, then the caller object receives the words from TextForEachWord and
 * its answer decides whether the walk goes on. Check and calls report into the same error object.
 */
#include "vm/builtins/text/WordProcedureCaller.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/support/ProcedureValueCalls.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Whether the named procedure exists and accepts one argument; the
// refusal's error goes to pError.
bool bTakesOneArgument(CExecContext* pContext, const std::u16string& name, CXError* pError) noexcept {
  CCodeEntry* pProcedure = nullptr;
  CCodeModule* pModule = nullptr;
  CCodeStore* pStore = pStoreOf(pContext);
  const bool bFound = pContext->bFindProcedure(name, u"", &pProcedure);
  if (bFound && pStore && pStore->nGetModule(pProcedure, &pModule, true, pError) == kModuleReady && pModule) {
    // Cleared on both paths, so the lookup leaves no error behind in the context; a refusal is
    // told through pError alone.
    pContext->m_clError.Reset();
    // bCheckArgCount answers true for a refusal, hence the negation.
    return !pModule->bCheckArgCount(1, false, false, pError);
  }
  pContext->m_clError.Reset();
  // An error already set while getting the module is more precise and is kept.
  if (pError && !pError->bIsError()) SetVmError(pError, kErrProcedureNotCallable, name.c_str());
  return false;
}

}  // namespace

bool WordProcedureCaller::bWord(const char16_t* word, uint32_t length) noexcept {
  CRefString text;
  // The length is passed along, so the word needs no terminator.
  text.nAssignWide(word, int32_t(length));
  CStackEntry argument{};
  argument.SetString(text);
  return bCallProcedureWithValues(m_pContext, m_procedure, &argument, 1, m_pError);
}

void CallProcedureForEachWord(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* pText = pTextArgument(arguments, 0);
  const CRefString* pName = pTextArgument(arguments, 1);
  // Own copies keep the walked units in place while the called procedure runs.
  const std::u16string text(pszOrEmpty(pText));
  const std::u16string name(pszOrEmpty(pName));
  CXError* pError = pCallError(library);
  // A refused procedure ends the function before any word is delivered, even when the text is
  // empty.
  if (!bTakesOneArgument(call->pContext, name, pError)) return;
  WordProcedureCaller caller(call->pContext, name, pError);
  TextForEachWord(caller, text.data(), uint32_t(text.size()));
}
