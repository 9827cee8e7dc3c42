#pragma once
// A variable the routine declares, local or global: its name, its type and
// its index in the routine's list of local or global variables (its slot
// in the code), what its declaration wrote for attributes, and for a local
// the name that the local name table holds for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/attributes/AttributeValue.h"

#include "compiler/types/CompiledType.h"

struct CDeclaredName;
struct CLeaf;

struct CVariableRecord {
  std::u16string name;
  CCompiledType type;
  int32_t index = 0;
  const CLeaf* leaf = nullptr;
  uint32_t attributeFlags = 0;
  int32_t attributeColumn = -1;
  // The attributes its declaration gave it.
  std::vector<std::unique_ptr<CAttributeValue>> attributes;
  CDeclaredName* declared = nullptr;  // owned by the local name table
  // For a parameter: its number among the parameters (-1: none) and
  // whether the caller's variable is passed to it.
  int32_t parameter = -1;
  bool byReference = false;
};
