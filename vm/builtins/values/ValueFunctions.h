#pragma once
// The language functions that describe a value: its type as the program
// sees it and its size.
#include <cstdint>

#include "vm/builtins/tables/BuiltinTables.h"

// Errors of the size of a value along a dimension.
enum : uint32_t {
  kErrSizeNotDynamic = 2306,
  kErrSizeNotArray = 2308,
};

SBuiltinFamily ValueFamily() noexcept;
