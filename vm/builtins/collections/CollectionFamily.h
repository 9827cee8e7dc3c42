#pragma once
// The language functions of the machine's function table that work on an
// array variable passed by reference.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily CollectionFamily() noexcept;
