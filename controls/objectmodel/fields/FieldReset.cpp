// A field put back to its initial value: the value its description gave
// it, or the one the code stored since as the initial value. The fields of
// this library restore the same value whatever the reset's mode.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"

void CField::ResetValue(int32_t) noexcept {
  CTypedValue value;
  if (Value.bIsEmpty())
    value.SetString(u"");
  else
    value = Value;
  SetProperty1(&value);
}
