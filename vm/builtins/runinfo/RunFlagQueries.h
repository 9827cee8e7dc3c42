#pragma once
// The language functions that answer one bit of the machine's start flags
// or of the product flags that components receive as the machine's flags
// service, and the machine's option word.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily RunFlagFamily() noexcept;
