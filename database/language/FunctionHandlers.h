#pragma once
// The handlers of the database functions built so far: each reads its
// arguments by the codes of its overload's signature, runs one operation of
// the running code's database context through the context's operation
// table, takes the context's error over into the component when the
// operation fails and hands its result to the machine.
#include <cstdint>

#include "vm/interpreter/elements/ElementCallRecords.h"

// The handler of an overload of the element; null when it is not built.
ElementHandlerFn pDatabaseHandler(uint32_t element, uint32_t overload) noexcept;
