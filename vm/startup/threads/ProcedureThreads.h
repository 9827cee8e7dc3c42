#pragma once
// The language threads as the interpreter's calls of thread procedures
// reach them: installed at library start, they start threads through the
// published machine.

// Installs the machine's language threads for calls of thread procedures.
void InstallMachineProcedureThreads() noexcept;
