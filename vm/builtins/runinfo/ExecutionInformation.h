#pragma once
// The language function that answers an execution information item of the
// calling code: its names, lines and call stack, fixed answers, and the
// machine's diagnostic values.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily ExecutionInformationFamily() noexcept;
