#pragma once
// What a program dump says of a project prepared for execution: the record
// it runs under, then its context's project, the element table through
// which that context calls components, and the context, each as the 64-bit
// identity the dump names objects by (0: none).
#include <cstdint>

#include "vm/variables/serialization/ObjectIdentity.h"

struct SExecutionState {
  uint64_t record = 0;
  uint64_t project = 0;
  uint64_t elementTable = 0;
  uint64_t context = 0;
};
