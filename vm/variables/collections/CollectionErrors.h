#pragma once
// Errors of the collection members, in the virtual machine's error table.
#include <cstdint>

#include "vm/types/variablemodel/VariableErrors.h"

enum : uint32_t {
  kErrNoParameters = 1129,           // position 0 or negative
  kErrLoopTypeMismatch = 1135,       // (element type name in parentheses)
  kErrIndexNoMember = 1151,          // no member of a kind that fits the indexes
  kErrPositionRange = 1153,          // (position, count)
  kErrRowZero = 1154,
  kErrRowRange = 1155,               // (row, row count)
  kErrColumnZero = 1156,
  kErrColumnRange = 1157,            // (column, column count)
  kErrNoIndex = 1178,                // (member name)
  kErrLoopNoMember = 3306,           // (class name)
  kErrLoopNoTypedMember = 3307,      // (type name, class name)
};
