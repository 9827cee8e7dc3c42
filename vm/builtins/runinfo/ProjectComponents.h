#pragma once
// The language functions that load, check and list the code libraries the
// running project declares: a component loaded by name, a component's
// version checked without loading it, every declared component loaded
// (recursively on request) and the list of their names and paths.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily ProjectComponentFamily() noexcept;
