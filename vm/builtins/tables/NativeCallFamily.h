#pragma once
// The rows of the language functions that call native code: functions of
// native libraries by name, ordinal or address, interface methods, loading
// and freeing libraries, checked memory copies, the native-call options and
// "COMObjet" values; and the call entry of "API" objects.
#include "vm/builtins/tables/BuiltinTables.h"

struct SOverloadEntry;

SBuiltinFamily NativeCallFamily() noexcept;

// The call entry of "API" objects: an object of the type called like a
// function calls the native function its description designates with all
// the call's arguments, and the converted result is the call's.
const SOverloadEntry* pApiCallEntry() noexcept;
