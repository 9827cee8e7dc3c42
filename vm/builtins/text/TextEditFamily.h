#pragma once
// The rows of the text functions that trim, complete, insert, replace and
// remove, that look at characters, case, words and character sets, and that
// read and increment numbers in texts.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily TextEditFamily() noexcept;
