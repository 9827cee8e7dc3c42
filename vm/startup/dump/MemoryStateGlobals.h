#pragma once
// The variables of the report's context recorded into a memory report:
// the project's globals, linked from their owner, the globals of the other
// contexts of its thread, and the locals of the code that runs in the
// context, linked from that running code (nothing without a context).
#include <cstdint>

class CMemoryReport;
class CVariable;

void RecordProjectGlobals(CMemoryReport& report) noexcept;
// The globals of the other live contexts of the report context's thread
// (components' projects, windows), each owner once.
void RecordOtherContextsGlobals(CMemoryReport& report) noexcept;
void RecordRunningLocals(CMemoryReport& report) noexcept;
// One variable's value walked through its value type, linked from owner.
void RecordVariable(CMemoryReport& report, uintptr_t owner, CVariable* variable) noexcept;
