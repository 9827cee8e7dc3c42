#include "controls/objectmodel/language/ValueReceiver.h"

#include "common/values/CTypedValue.h"

bool CStoringReceiver::bTakeInteger(int32_t value) noexcept {
  out_->SetInt32(value);
  return true;
}

bool CStoringReceiver::bTakeBoolean(bool value) noexcept {
  out_->SetBoolean(value);
  return true;
}

bool CStoringReceiver::bTakeValue(const CTypedValue& value, CXError*) noexcept {
  out_->Assign(value);
  return true;
}
