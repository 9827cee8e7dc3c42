#pragma once
// The rows and handlers of the text functions that take parts of a text,
// search, compare and count in it, and cut it into delimited parts.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily TextSearchFamily() noexcept;

// The handler of element 28 (the field of a number or of a walk's request).
void TextField(SBuiltinCall* call, CComponentBase* library, void** arguments);
