#pragma once
// The rows of the language functions that call native code: functions of
// native libraries by name, ordinal or address, interface methods, loading
// and freeing libraries, checked memory copies, the native-call options and
// "COMObjet" values.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily NativeCallFamily() noexcept;
