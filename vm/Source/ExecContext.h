#pragma once
// The part of the execution context that the value operators use: the
// evaluation options in force and how warnings of the value operations are
// treated. The interpreter's context builds on it.
#include <cstdint>

class CExecContext {
 public:
  // The pair of evaluation option words; the second holds the option flags
  // passed to the value operations.
  uint32_t m_anOperationOptions[2] = {0, 0};
  // Whether warnings of the value operations (odd byte count) are reported.
  bool m_bReportWarnings = false;
};

// The evaluation options in force for the context (null when there is none).
const uint32_t* pGetOperationOptions(const CExecContext* pContext) noexcept;
// The option flags passed to the value operations (0 without a context).
uint32_t nOperationFlags(const CExecContext* pContext) noexcept;
