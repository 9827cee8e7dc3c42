#pragma once
// The language functions on the code libraries of the running project: a
// further library loaded and unloaded by its index, and the translated
// texts of the project, of the running code and of a library.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily CodeLibraryFamily() noexcept;
