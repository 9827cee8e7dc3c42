#include "vm/builtins/runinfo/ExecutionInformation.h"

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

constexpr uint16_t kExecutionInformation = 153;

// The calling context answers the item of the kind for the value, passed
// as it was given; an item it does not give is the empty text.
void ExecutionInformation(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const bool withValue = call->nSyntax >= 1;
  CTypedValue value;
  if (withValue && !bValueArgument(*call, arguments, 1, &value)) return;
  CTypedValue result;
  call->pContext->bDebugInfo(uint32_t(nIntArgument(arguments, 0)), &result, withValue ? &value : nullptr);
  call->pContext->SetStackValue(call->nArgCount, &result, kTypeVariant);
}

const SBuiltinNameRow kNames[] = {
    {kExecutionInformation, u"InfoExécution", u"ExecutionInformation"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kExecutionInformation, "v:i", &ExecutionInformation},
    {kExecutionInformation, "v:i[73]", &ExecutionInformation},
};

}  // namespace

SBuiltinFamily ExecutionInformationFamily() noexcept { return {kNames, kSyntaxes}; }
