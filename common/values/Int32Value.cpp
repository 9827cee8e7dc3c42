/*
 * Reads directly first and converts a copy only if that fails; a Null-marked integer still answers
 * false.
 */
#include "common/values/Int32Value.h"

#include "common/values/CTypedValue.h"

bool bInt32Of(const CTypedValue& value, int32_t* number) noexcept {
  if (value.nGetInt32(number) == 0) return true;
  CTypedValue copy(value);
  if (copy.nConvert(kTypeInt32, 0, nullptr) == 0 && copy.nGetInt32(number) == 0) return true;
  *number = 0;
  return false;
}
