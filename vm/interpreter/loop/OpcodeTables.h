#pragma once
// The three opcode tables (base up to code version 102, version 7 for 103
// to 509, version 8 above 509), each of 257 entries: the 256 opcodes and a
// closing entry {0, 0}. They are filled before any code runs and change
// only when the traced call forms are installed.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

constexpr uint32_t kOpcodeTableSize = 257;
// A code version that selects the version-8 table.
constexpr uint32_t kEngineTableVersion = 600;

// The table of a code version.
const OpcodeHandler* pOpcodeTableForVersion(uint32_t nCodeVersion) noexcept;
// The tables by number: 0 base, 7 and 8.
const OpcodeHandler* pBaseOpcodeTable() noexcept;
const OpcodeHandler* pVersion7OpcodeTable() noexcept;
const OpcodeHandler* pVersion8OpcodeTable() noexcept;
// The sub-operation table of opcode 239: entries 0 to 3, then {0, 0}.
constexpr uint32_t kSubOperationCount = 4;
const OpcodeHandler* pSubOperationTable() noexcept;
// Replaces entries 32 and 109 of the version-7 and version-8 tables by the
// traced call forms; never undone while the process runs.
void InstallTracedCalls(OpcodeFn pfnTracedCall, OpcodeFn pfnTracedCallEx) noexcept;
// Replaces entries 15 and 16 of the base table the same way.
void InstallTracedBaseCalls(OpcodeFn pfnTracedResult, OpcodeFn pfnTracedNoResult) noexcept;
bool bTracedCallsInstalled() noexcept;
// Installs the class-view selection: entry 243 of the base and version-7
// tables, 69 of the version-7 and version-8 tables (the long form), 108 of
// the base and version-7 tables (the name on the stack) and 61 of the base
// table (the own object seen as its first base class).
void InstallClassViewSelection(OpcodeFn pfnSelect, OpcodeFn pfnSelect64, OpcodeFn pfnSelectDynamic,
                               OpcodeFn pfnParentToCurrent) noexcept;
// Installs the managed-object instruction: entry 250 of the three tables.
void InstallManagedInstructionHandler(OpcodeFn pfnManaged) noexcept;
