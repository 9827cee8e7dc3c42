#include "vm/builtins/tables/NativeCallFamily.h"

#include <cstdint>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/native/calls/NativeCall.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

// The engine's errors do not stop the program (a failed call gives no
// value); the status handling of the call keeps them as non-fatal ones.
void CallApiObject(void* pObject, void**, SNativeCallFrame* pFrame, CXError* pError) {
  const CApiDescription* pDescription = CApiDescription::pFromObject(static_cast<IObjectBase*>(pObject));
  if (!pDescription) {
    SetVmError(pError, kErrElementNotUsable, u"API");
    return;
  }
  SNativeCallHost host;
  host.pContext = pFrame->pContext;
  host.pArguments = pFrame->pResult + 1;
  host.nArguments = pFrame->nArgCount;
  host.pError = pError;
  CTypedValue result;
  if (CallDescriptionElement(host, pDescription, &result))
    pFrame->pContext->SetStackValue(uint32_t(pFrame->nArgCount), &result, kTypeVariant);
  if (pError->bIsError()) pError->nLevel = kLevelNonFatal;
}

// No declared argument, any number given; a typed value as the result.
const uint32_t kSignature[] = {kTypeVariant};
const SOverloadEntry kEntry{reinterpret_cast<uintptr_t>(&CallApiObject), {}, reinterpret_cast<uintptr_t>(kSignature),
                            kSyntaxOpenList};

}  // namespace

const SOverloadEntry* pApiCallEntry() noexcept { return &kEntry; }
