#pragma once
// The language functions that ask the component manager about the
// components of the run: the list of their library files, the file of
// translated component texts, and one message text of a component's own
// table.
#include "vm/builtins/tables/BuiltinTables.h"

SBuiltinFamily ComponentQueryFamily() noexcept;
