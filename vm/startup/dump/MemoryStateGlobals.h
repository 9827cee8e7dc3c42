#pragma once
// The project's global variables of the report's context, recorded into a
// memory report (nothing without a context).
class CMemoryReport;

void RecordProjectGlobals(CMemoryReport& report) noexcept;
