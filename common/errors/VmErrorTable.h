#pragma once
// The virtual machine's error definition table (422 rows).
#include <cstdint>

#include "common/errors/CXError.h"

extern const gstErrorDef gstVmErrorDef[];
extern const uint32_t gnVmErrorDefCount;

// Identifiers this library raises through the virtual machine's module.
enum : uint32_t {
  kErrProcessorException = 1121,
  kErrComponentLoad = 1065,
  kErrValueBindingRefused = 3009,
  kErrElementCheckFailed = 3017,
};
