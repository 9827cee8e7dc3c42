#pragma once
// The language functions that hand a named procedure on instead of calling
// it where they stand: as a procedure value the code can call later, and as
// a call run on the user-interface thread while the caller waits.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily ProcedureHandOffFamily() noexcept;
