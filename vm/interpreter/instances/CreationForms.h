#pragma once
// The objects the creation instructions make from their operands in the
// code and on the stack, each pushed as one new slot. A failure is promoted
// and raised.
class CExecContext;

// Reads the dimension count (8 bits) from the code, pops that many integer
// sizes (the last popped is the first dimension), reads the element type
// written in the code and pushes a new dynamic array of them. A count of 0,
// above the array's most dimensions or above the stack depth is error 1001.
void PushNewArray(CExecContext* pContext) noexcept;

// Pops the top slot as the name of a class (8-bit text in code page 1252)
// and pushes a new object of the class of that name (see
// CreateInstanceByName).
void PushObjectOfNamedClass(CExecContext* pContext) noexcept;
