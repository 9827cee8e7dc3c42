/*
 * Both directions go through one numbered context operation, told apart by its write flag, and its
 * boolean is returned unchanged.
 */
#include "controls/windows/boxes/InputVariable.h"

#include "common/component/NumberedOperation.h"
#include "common/values/CTypedValue.h"

namespace input_variable {

namespace {

bool bArgVariableValue(void* context, uint32_t i, uint32_t n, CTypedValue* value, bool write,
                       CXError* error) noexcept {
  return CallNumberedOperation<bool, uint32_t, uint32_t, CTypedValue*, bool, CXError*>(context, kArgVariableValue, i,
                                                                                      n, value, write, error);
}

}  // namespace

bool bRead(void* context, uint32_t i, uint32_t n, CTypedValue* value, CXError* error) noexcept {
  return bArgVariableValue(context, i, n, value, false, error);
}

bool bWrite(void* context, uint32_t i, uint32_t n, const CTypedValue& value, CXError* error) noexcept {
  // The operation takes a non-const pointer whichever way the value goes, so it gets a local copy
  // and the caller's const value stays out of its reach.
  CTypedValue written(value);
  return bArgVariableValue(context, i, n, &written, true, error);
}

}  // namespace input_variable
