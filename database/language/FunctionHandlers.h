#pragma once
// The handlers of the database functions built so far: each reads its
// arguments by the codes of its overload's signature, runs one operation of
// the running code's database context through the context's operation
// table, takes the context's error over into the component (the library
// object, CDatabaseComponent) when the operation fails and hands its
// result to the machine.
#include <cstdint>

#include "vm/interpreter/elements/ElementCallRecords.h"

// The machine's record of one call: its execution context and argument
// count are what the handlers read.
using CElementCall = CElementCallRecord;

// The handler of an overload of the element; null when it is not built.
ElementHandlerFn pDatabaseHandler(uint32_t element, uint32_t overload) noexcept;
