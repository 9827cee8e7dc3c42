#pragma once
// What a command's column list keeps of a bound column's description.
#include <cstdint>

namespace sql {

struct SqlColumnDescription {
  int32_t nItemType = 0;
  int32_t nSize = 0;
  int32_t nPrecision = 0;
  int32_t nScale = 0;
  int32_t nCollation = 0;
  int32_t nArraySize = 1;
};

}  // namespace sql
