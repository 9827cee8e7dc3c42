#include "communication/component/dispatch/CallContext.h"

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "communication/component/module/ComModule.h"

namespace com {

void CCallContext::SetErrorV(CComponentBase* component, uint32_t error, va_list arguments) noexcept {
  CXError* own = component ? component->pGetError() : nullptr;
  if (!own) return;
  own->Reset();
  own->SetErrorV(ComModuleInfo(), error, arguments);
}

void CCallContext::SetError(CComponentBase* component, uint32_t error, ...) noexcept {
  va_list arguments;
  va_start(arguments, error);
  SetErrorV(component, error, arguments);
  va_end(arguments);
}

void CCallContext::TakeError(CComponentBase* component, CXError* error) noexcept {
  CXError* own = component ? component->pGetError() : nullptr;
  if (!own) return;
  if (!error) return own->Reset();
  if (error != own) own->MoveFrom(*error);
}

void CCallContext::CopyError(CComponentBase* component, const CXError* error) noexcept {
  CXError* own = component ? component->pGetError() : nullptr;
  if (own && error && error != own) own->CopyFrom(*error);
}

void SetComError(CXError* error, uint32_t number, ...) noexcept {
  if (!error) return;
  va_list arguments;
  va_start(arguments, number);
  error->SetErrorV(ComModuleInfo(), number, arguments);
  va_end(arguments);
}

}  // namespace com
