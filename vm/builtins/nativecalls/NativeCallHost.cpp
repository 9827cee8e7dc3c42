#include "vm/builtins/nativecalls/NativeCallHost.h"

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

SNativeCallHost NativeCallHost(const SBuiltinCall& call, CComponentBase* library) noexcept {
  SNativeCallHost host;
  host.pContext = call.pContext;
  host.pArguments = call.pContext->m_pStackTop - int32_t(call.nArgCount);
  host.nArguments = int32_t(call.nArgCount);
  host.pError = pCallError(library);
  return host;
}

const CApiDescription* pDescriptionArgument(const SBuiltinCall& call, void** arguments, uint32_t position) noexcept {
  return CApiDescription::pFromElement(pObjectArgument(call, arguments, position));
}
