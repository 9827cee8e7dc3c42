#pragma once
// The variables of the report's context recorded into a memory report:
// the project's globals, linked from their owner, and the locals of the
// code that runs in the context, linked from that running code (nothing
// without a context).
#include <cstdint>

class CMemoryReport;
class CVariable;

void RecordProjectGlobals(CMemoryReport& report) noexcept;
void RecordRunningLocals(CMemoryReport& report) noexcept;
// One variable's value walked through its value type, linked from owner.
void RecordVariable(CMemoryReport& report, uintptr_t owner, CVariable* variable) noexcept;
