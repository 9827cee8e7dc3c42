#pragma once
// The rows of the serialization functions.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily SerializationFamily() noexcept;
