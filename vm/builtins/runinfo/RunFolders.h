#pragma once
// The language functions that answer the folders of the run: the
// project's, the executable's and the program's.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily RunFolderFamily() noexcept;
