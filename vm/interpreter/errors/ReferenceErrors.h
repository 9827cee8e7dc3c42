#pragma once
// Errors of the lookups behind the reference instructions: the execution
// context of a window, the objects the language designates by keyword and
// the elements found by name.
#include <cstdint>

enum : uint32_t {
  kErrWindowVariableNotFound = 1004,
  kErrNoRunningElement = 1008,
  kErrNoSelfInstance = 1010,
  kErrNoSecondElement = 1011,
  kErrNoHostElement = 1012,
  kErrNoOwnElement = 1015,
  kErrNoDatabaseContext = 1023,
  kErrNoCurrentObject = 1055,
  kErrNoWindowContext = 1060,
  kErrNoDesignatedObject = 1106,
  kErrNoHostOfInstance = 1120,
  kErrNoParentField = 1165,
  kErrNameInComponentCall = 1170,
};
