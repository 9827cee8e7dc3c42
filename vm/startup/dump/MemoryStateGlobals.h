#pragma once
// The variables of the report's context recorded into a memory report:
// the project's globals, linked from their owner, the globals of the other
// contexts of its thread, and the locals of the code that runs in the
// context, linked from that running code (nothing without a context).
class CMemoryReport;

void RecordProjectGlobals(CMemoryReport& report) noexcept;
// The globals of the other live contexts of the report context's thread
// (components' projects, windows), each owner once.
void RecordOtherContextsGlobals(CMemoryReport& report) noexcept;
void RecordRunningLocals(CMemoryReport& report) noexcept;
