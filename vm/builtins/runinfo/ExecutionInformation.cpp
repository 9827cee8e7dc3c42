#include "vm/builtins/runinfo/ExecutionInformation.h"

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/ExecContext.h"

namespace {

constexpr uint16_t kExecutionInformation = 153;

// The calling context answers the item of the kind for the value (an
// integer, when given); an item it does not give is the empty text.
void ExecutionInformation(SBuiltinCall* call, CComponentBase*, void** arguments) {
  CTypedValue value;
  if (call->nSyntax >= 1) value.SetInt32(nIntArgument(arguments, 1));
  CTypedValue result;
  call->pContext->bDebugInfo(uint32_t(nIntArgument(arguments, 0)), &result, call->nSyntax >= 1 ? &value : nullptr);
  call->pContext->SetStackValue(call->nArgCount, &result, kTypeVariant);
}

const SBuiltinNameRow kNames[] = {
    {kExecutionInformation, u"InfoExécution", u"ExecutionInformation"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kExecutionInformation, "v:i", &ExecutionInformation},
    {kExecutionInformation, "v:ii", &ExecutionInformation},
};

}  // namespace

SBuiltinFamily ExecutionInformationFamily() noexcept { return {kNames, kSyntaxes}; }
