#pragma once
// A variable the routine declares, local or global: its name, its type and
// its index in the routine's list of local or global variables (its slot
// in the code), what its declaration wrote for attributes, and for a local
// the name that the local name table holds for it.
#include <cstdint>
#include <string>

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
  // Block-scoped locals: the lines the name is visible between.
  int32_t firstLine = -1;
  int32_t blockEndLine = -1;
  CDeclaredName* declared = nullptr;  // owned by the local name table
};
