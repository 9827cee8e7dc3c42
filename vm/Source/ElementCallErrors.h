#pragma once
// Error numbers of the virtual machine's table that the calls of language
// elements and the overload choice record, and the detail lines they add.
#include <cstdint>

enum : uint32_t {
  kErrFunctionGaveNoValue = 1005,  // a result was wanted and the function stored none
  kErrNoOverloadFits = 1037,
  kErrBadArgument = 1190,          // message: the argument at a position
  kErrDescriptionUnreadable = 1185,
  kErrComponentOfDatabase = 5002,  // component 1 cannot be had
  kErrCallRefusedHere = 5005,
  kErrComponentOfControls = 5009,  // component 31 cannot be had
};
// The components whose missing library has its own error.
constexpr uint32_t kComponentDatabase = 1;
constexpr uint32_t kComponentControls = 31;

// The line naming the function of an element call: component and index.
inline constexpr char16_t kFunctionLine[] = u"Fonction (%d,%d)";
