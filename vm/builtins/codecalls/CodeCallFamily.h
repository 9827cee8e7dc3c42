#pragma once
// The rows of the language functions that run other code: calls by name,
// compiling and running code, and the calls handed on to other components.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily CodeCallFamily() noexcept;
