#pragma once
// The messages of the attribute checks.
#include <cstdint>

enum : int32_t {
  kErrUnknownAttribute = 1101,
  kErrAttributeNotHere = 1102,
  kErrAttributeTypeRefused = 1103,
  kErrAttributeTakesNoValue = 1104,
  kErrAttributeNeedsValue = 1105,
  kErrAttributeTakesOneValue = 1106,
  kErrAttributeValueInvalid = 1107,
  kErrAttributeObjCProcedure = 1112,
  kErrAttributeAssociatedVariable = 1114,
};
