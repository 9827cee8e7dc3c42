#pragma once
// The interpreter's side of procedure values: a procedure found by name
// becomes one shared record per distinct procedure, kept for the machine's
// life, so that procedure values compare their procedures by pointer; a
// call copies the argument block into a frame of the calling context and
// runs the procedure's code that fits the arguments.

// Installs the interpreter's procedure services of procedure values
// (library start).
void InstallProcedureValueCalls() noexcept;
