#pragma once
// The rows the database function table is built from.
#include <cstdint>

inline constexpr uint32_t kDatabaseFunctionCount = 396;

struct SFunctionRow {
  uint32_t flags;
  const char* overloads;  // "result(argument,...)" separated by ";", codes in hexadecimal
};

extern const SFunctionRow kFunctionRows[kDatabaseFunctionCount];
