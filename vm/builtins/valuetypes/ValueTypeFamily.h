#pragma once
// The language function that answers the base type family of a value.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily ValueTypeFamily() noexcept;
