#pragma once
// The database functions the engine declares to the machine through
// InfoComposante (queries 33 and 34): one record per function, its
// overloads with their signatures, and the handlers built so far. Compiled
// code names a function by its number and an overload by its position, so
// the table keeps the element order exactly.
#include <cstdint>

#include "database/language/FunctionRows.h"
#include "vm/types/dictionary/ElementRecords.h"

// The table, built on first use; null when memory ran out.
const SElementRecord* DatabaseFunctionTable() noexcept;

// InfoComposante's answers beyond the glue's own (0 for any other query).
uintptr_t nDatabaseInfo(uint32_t query, uint32_t index) noexcept;
