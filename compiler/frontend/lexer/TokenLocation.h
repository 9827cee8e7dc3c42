#pragma once
// The parser's location record of a token or a reduced symbol: 0-based
// lines, UTF-16 columns, the last column inclusive.
#include <cstdint>

struct CTokenLocation {
  int32_t first_line;
  int32_t first_column;
  int32_t last_line;
  int32_t last_column;
};
