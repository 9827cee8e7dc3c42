#pragma once
// The running state of one procedure call, kept on the caller's native
// stack while the callee runs: the view of the callee's compiled block, the
// running code over its code instance's frame, and the caller's call state.
#include <cstdint>
#include <optional>

#include "vm/Source/ExecContext.h"
#include "vm/Source/RunningCode.h"

// Error numbers of procedure calls.
enum : uint32_t {
  kErrProcedureNotFound = 1027,
  kErrNoResult = 1005,
  kErrCodeCannotRun = 1185,
  kErrCallProcedureNotFound = 1134,
};

struct SProcedureRun {
  SCodeBlock block;
  std::optional<CRunningCode> code;
  CCodeInstance* pInstance = nullptr;  // deleted when the call is left
  SCallSave save{nullptr, nullptr, nullptr};
};

// Answers of the code store's instance request as call statuses.
int32_t nCallStatusOfModule(int nModuleAnswer) noexcept;
