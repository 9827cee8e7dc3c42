#pragma once
// The rows the function table is built from, one per element in index
// order.
#include <cstdint>

namespace com {

inline constexpr uint32_t kFunctionCount = 427;

struct SFunctionRow {
  uint32_t flags;
  const char* overloads;  // "result(parameter,...)" separated by ";"
};

extern const SFunctionRow kFunctionRows[kFunctionCount];

}  // namespace com
