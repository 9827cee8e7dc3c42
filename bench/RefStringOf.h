#pragma once
// A reference-counted string holding a copy of a text, for the benchmarks
// of the text functions.
#include <cstdint>
#include <string_view>

#include "common/strings/CRefString.h"

inline CRefString RefStringOf(std::u16string_view text) {
  CRefString out;
  out.nAssignWide(text.data(), int32_t(text.size()));
  return out;
}
