#pragma once
// Instances of the in-memory test classes whose data starts with 4-byte
// integers: making them with their values and reading them back.
#include <cstdint>
#include <cstring>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"

namespace testclasses {

// The data of an instance of a class loaded by name.
inline uint8_t* InstanceData(CInstance* i) { return i->pDataBase() + kLoadedByNameDisplacement; }

inline int32_t IntAt(CInstance* i, uint32_t offset) {
  int32_t n;
  std::memcpy(&n, InstanceData(i) + offset, 4);
  return n;
}

// A new instance (its count is the caller's) whose two first integers hold the values.
inline CInstance* NewWithInts(CClassDescription* d, int32_t first, int32_t second) {
  CInstance* i = CInstance::pNew(d);
  std::memcpy(InstanceData(i), &first, 4);
  std::memcpy(InstanceData(i) + 4, &second, 4);
  return i;
}

}  // namespace testclasses
