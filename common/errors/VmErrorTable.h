#pragma once
// The virtual machine's error definition table: the 422 base rows, then the
// rows of the errors that the variable, code, project and interpreter layers
// raise.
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
  kErrVmValueNotConverted = 1021,  // (source type code, target type code)
};
