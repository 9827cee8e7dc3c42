#pragma once
// The language functions that describe a value: its type as the program
// sees it and its size.
#include <cstdint>

#include "vm/builtins/tables/BuiltinTables.h"

// The type code a program sees for the low 8 bits of a value's type code,
// the texts of the running code compared in binary order or not.
uint16_t nVisibleTypeCode(uint16_t code, bool binaryText) noexcept;

// Errors of the size of a value along a dimension.
enum : uint32_t {
  kErrSizeNotDynamic = 2306,
  kErrSizeNotArray = 2308,
};

SBuiltinFamily ValueFamily() noexcept;
