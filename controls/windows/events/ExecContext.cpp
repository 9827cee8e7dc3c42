#include "controls/windows/events/ExecContext.h"

#include "common/component/NumberedOperation.h"

namespace exec_context {

void AddRef(void* context) noexcept { CallNumberedOperation<void>(context, kAddRef); }

void Release(void* context) noexcept { CallNumberedOperation<void>(context, kRelease); }

bool bPushValue(void* context, const CTypedValue& value, CXError* error) noexcept {
  return CallNumberedOperation<bool, const CTypedValue*, CXError*>(context, kPushTypedValue, &value, error);
}

void SetResultReceiver(void* context, CTypedValue* value) noexcept {
  CallNumberedOperation<void>(context, kSetResultReceiver, value);
}

void SetCurrentObject(void* context, void* object) noexcept {
  CallNumberedOperation<void, void*, uintptr_t>(context, kSetCurrentObject, object, uintptr_t(0));
}

bool bRunEventCode(void* context, void* codeOwner, uint32_t code, uint32_t event, CXError* error,
                   uint32_t parameterCount) noexcept {
  bool handled = false;
  return CallNumberedOperation<bool, void*, uint32_t, uint32_t, CXError*, uint32_t, bool*>(
      context, kRunEventCode, codeOwner, code, event, error, parameterCount, &handled);
}

}  // namespace exec_context
