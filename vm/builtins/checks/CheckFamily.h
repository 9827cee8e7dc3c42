#pragma once
// The check functions as the language calls them: the values to check,
// then an optional integer passed to the report, then an optional message
// completed with the further values (%1 to %9). The assertion of a
// condition shows its message through the same road's assertion display.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily CheckFamily() noexcept;
