#pragma once
// The tracing forms of the interpreter's call instructions (entries 32 and
// 109 of the version-7 and version-8 tables, 15 and 16 of the base table):
// while a trace sink takes call records, each call is wrapped by its entry
// and exit records; otherwise they run the plain call.
#include "vm/interpreter/context/ExecContext.h"

// Installs the tracing forms in the three tables and marks tracing active;
// run each time a trace sink is opened.
void InstallTraceHandlers() noexcept;

KP_OPCODE_CALL void OpTracedCallFunction(CExecContext* p) noexcept;
KP_OPCODE_CALL void OpTracedCallFunctionEx(CExecContext* p) noexcept;
KP_OPCODE_CALL void OpTracedCallFunctionResult(CExecContext* p) noexcept;
KP_OPCODE_CALL void OpTracedCallFunctionNoResult(CExecContext* p) noexcept;
