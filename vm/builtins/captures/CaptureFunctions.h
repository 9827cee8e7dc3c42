#pragma once
// The language functions that capture the running program for the
// analysis tools: the program dump (element 223), the diagnostic report
// (element 229) and the memory report (element 231), each to a file named by
// the program or after the machine's default template; the snapshots of the
// diagnostic stream (element 230).
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily CaptureFamily() noexcept;
