#pragma once
// The managed-object instruction of the compiled code (opcode 250): one
// sub-operation byte, then the identifiers of the managed class, member or
// method the sub-operation hands to the process-wide managed bridge.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

// Errors of the instruction's sub-operations that no machine runs.
constexpr uint32_t kErrManagedSubOperationRetired = 1194;  // sub-operations 38 to 54
constexpr uint32_t kErrManagedSubOperationUnknown = 2453;  // 0 to 4, 6 to 20, 23 to 26
// Place number of the sub-operations newer than this machine.
constexpr uint32_t kPlaceManagedSubOperation = 18;
// Source line of the stack-end check at the start of the instruction.
constexpr int kManagedInstructionLine = 1744;

// Installed in the three opcode tables at library start. A failure is
// raised with promotion.
KP_OPCODE_CALL void OpManaged(CExecContext* pContext) noexcept;
