#pragma once
// Dynamic arrays the code creates: their dimensions from the stack, their
// dimension count and element type from the code.
class CExecContext;

// Reads the dimension count (8 bits) from the code, pops that many integer
// sizes (the last popped is the first dimension), reads the element's type
// code (16 bits) and pushes a new array of those dimensions (type 4130, one
// reference). False with the error in the context's error object: 2303 for
// a count of 0 or above 10 (or above the stack depth), a conversion failure for a size that is no
// integer (the sizes are popped all the same), the array's own errors for
// sizes it refuses.
bool PushNewArray(CExecContext* pContext) noexcept;
