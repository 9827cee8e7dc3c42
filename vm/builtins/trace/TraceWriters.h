#pragma once
// The two trace writers of the run: each has a destination option word and
// a flags word. Bit 23 of the flags of both writers together is the trace
// switch, which turns assertions on as the assertion switch does.
#include <cstdint>

#include "vm/builtins/tables/BuiltinTables.h"

// Options that keep a writer: bit 0 or bit 1.
constexpr uint32_t kTraceWriterKeptOptions = 0x3;
// The bits of the flags word a program may set.
constexpr uint32_t kTraceWriterSettableFlags = 0xFFFF0010;
constexpr uint32_t kTraceSwitchFlag = 0x800000;

bool bTraceSwitchOn() noexcept;
// Stops both writers (a new run; tests).
void ResetTraceWriters() noexcept;

SBuiltinFamily TraceWriterFamily() noexcept;
