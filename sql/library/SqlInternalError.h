#pragma once
// An internal failure of this library (module 10), raised where execution
// cannot go on: it ends the statement being executed.
#include <cstdint>

namespace sql {

inline constexpr uint32_t kErrNoCollationComparer = 28000012;
// A sub-query used as a value gave more than one row (message 3027).
inline constexpr uint32_t kErrSubqueryRows = 28000006;
inline constexpr uint32_t kMsgSubqueryRows = 3027;

struct SqlInternalError {
  int32_t position;
  uint32_t error;
  uint32_t message = 0;  // the library's message carried as the error's text, 0 for none
};

}  // namespace sql
