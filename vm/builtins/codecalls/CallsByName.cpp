/*
 * Runs procedures and methods whose names are known only at run time. The handlers obtain the
 * name, and for some a kind, from the call and let the execution context find and run the target
 * with the remaining arguments. Those arguments are not copied: they stay on the machine stack,
 * and pFirstFurther points the procedure calls at them. Failures gather in the context's error,
 * and MoveContextError then transfers them to the library object.
 */
#include "vm/builtins/codecalls/CallsByName.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The declared arguments of the two syntaxes: (name, kind) and (name).
constexpr uint32_t kNameAndKindDeclared = 2;
constexpr uint32_t kCompositeDeclared = 1;
// (variable, method name).
constexpr uint32_t kMethodDeclared = 2;

void MoveContextError(CExecContext& context, CComponentBase* library) noexcept {
  CXError* error = pCallError(library);
  if (!error) return;
  // The context's error takes precedence. Without one, an error already held by the library is
  // kept, and only when neither exists is the general "not found" error set, so a failed call does
  // not end without an error here.
  if (context.m_clError.bIsError()) error->CopyFrom(context.m_clError);
  else if (!error->bIsError()) SetHeldError(library, kErrProcedureNotFound, u"");
  // Cleared once handed over, so that the context does not go on carrying an error the library now
  // holds.
  context.m_clError.Reset();
}

CStackEntry* pFirstFurther(const SBuiltinCall& call, uint32_t declared) noexcept {
  // The stack top lies one past the last argument. With five arguments of which two are declared,
  // the result is top - 3, the third argument; with none left it is the top itself, and the count
  // of 0 passed beside it keeps it from being read.
  return call.pContext->m_pStackTop - nFurtherArgumentCount(call, declared);
}

// The text a stack entry converts to; false (error set) when it does not.
bool bEntryToText(CStackEntry& entry, std::u16string* pOut, CExecContext* pContext, CXError* pError) {
  // The converted text belongs to this local value, so it is copied into the caller's string
  // before returning. A failed conversion is reported as a procedure not found, since the text was
  // to be its name.
  CTypedValue value;
  const char16_t* pszText = nullptr;
  if (!entry.bToTypedValue(&value, 0, pContext, pError)) return false;
  if (IsFailure(value.nConvert(kTypeString, 0, nullptr)) || IsFailure(value.nGetTextW(&pszText))) {
    SetVmError(pError, kErrProcedureNotFound, u"");
    return false;
  }
  *pOut = pszText ? pszText : u"";
  return true;
}

}  // namespace

void CallByConvertedNameAndKind(SBuiltinCall* call, CComponentBase* library, void**) {
  CExecContext& context = *call->pContext;
  // This syntax declares no arguments, so counting from 0 includes the name and the kind; they are
  // subtracted again when the target's arguments are passed on.
  const uint32_t nGiven = nFurtherArgumentCount(*call, 0);
  bool done = false;
  try {
    std::u16string name;
    int32_t nKind = 0;
    if (nGiven < kNameAndKindDeclared) {
      // The name is converted before the kind, and the first failure stops the chain, leaving its
      // own error in the context.
      SetVmError(&context.m_clError, kErrProcessKindInvalid);
    } else if (bEntryToText(FurtherArgument(*call, 0, 0), &name, &context, &context.m_clError) &&
               bEntryToInt32(FurtherArgument(*call, 0, 1), &nKind, &context, &context.m_clError)) {
      done = context.ExecuteProcess(name, nKind, pFirstFurther(*call, kNameAndKindDeclared),
                                    nFurtherArgumentCount(*call, kNameAndKindDeclared), &ResultEntry(*call), 0);
    }
  } catch (...) {
    // An exception leaves done false, so the error set here is moved to the library below.
    SetVmError(&context.m_clError, kErrProcedureNotFound, u"");
  }
  if (!done) MoveContextError(context, library);
}

void CallByNameAndKind(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CExecContext& context = *call->pContext;
  bool done = false;
  try {
    // Name and kind arrive already converted in the argument array here, so no stack entry has to
    // be converted first.
    done = context.ExecuteProcess(TextArgument(arguments, 0), nIntArgument(arguments, 1),
                                  pFirstFurther(*call, kNameAndKindDeclared),
                                  nFurtherArgumentCount(*call, kNameAndKindDeclared), &ResultEntry(*call), 0);
  } catch (...) {
    SetVmError(&context.m_clError, kErrProcedureNotFound, u"");
  }
  if (!done) MoveContextError(context, library);
}

void CallByCompositeName(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CExecContext& context = *call->pContext;
  bool done = false;
  try {
    // Only the name is declared, so everything after it goes to the procedure.
    done = context.bCallByQualifiedNameInto(TextArgument(arguments, 0), pFirstFurther(*call, kCompositeDeclared),
                                            nFurtherArgumentCount(*call, kCompositeDeclared), &ResultEntry(*call));
  } catch (...) {
    SetVmError(&context.m_clError, kErrProcedureNotFound, u"");
  }
  if (!done) MoveContextError(context, library);
}

void CallMethodByName(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CExecContext& context = *call->pContext;
  const std::u16string name = TextArgument(arguments, 1);
  // The method's result lands in the result entry, below the two declared
  // arguments; a failure goes to the library object's error.
  const bool done = context.bCallMethodOfValue(pVariableArgument(arguments, 0), name.c_str(),
                                               nFurtherArgumentCount(*call, kMethodDeclared), nullptr);
  // The call above passes only the count of the further arguments, without the pointer to them
  // that the procedure calls take.
  if (!done) MoveContextError(context, library);
}
