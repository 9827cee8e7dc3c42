#pragma once
// The language functions that hand a named procedure on instead of calling
// it where they stand: as a procedure value the code can call later, as the
// process-wide callback, and as a call run on the user-interface thread
// while the caller waits.
#include "vm/builtins/tables/BuiltinTables.h"

class CProcedureList;

SBuiltinFamily ProcedureHandOffFamily() noexcept;
// The process-wide callback with one reference for the caller; null when
// none is set.
CProcedureList* pProcessCallback() noexcept;
