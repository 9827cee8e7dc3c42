#include "controls/objectmodel/language/ValueReceiver.h"

#include "common/values/CTypedValue.h"

bool CTypedValueReceiver::bTakeInteger(int32_t value) noexcept {
  out_->SetInt32(value);
  return true;
}

bool CTypedValueReceiver::bTakeBoolean(bool value) noexcept {
  out_->SetBoolean(value);
  return true;
}

bool CTypedValueReceiver::bTakeValue(const CTypedValue& value, CXError*) noexcept {
  out_->Assign(value);
  return true;
}

int32_t CTypedValueReceiver::nGetInt32() const noexcept {
  int32_t value = 0;
  out_->nGetInt32(&value);
  return value;
}
