#pragma once
// FOR EACH over the records of a data file: the file's name, the key item
// walked along (none: the file's record order) and the condition the
// records must meet are pushed, then the machine's browse start (a
// loop-next kind that jumps to the loop's exit when no record comes);
// each pass ends with the browse's next step back to the body. The
// browse lives in the loop's state, so BREAK and RETURN drop it as any
// loop state.
#include <cstdint>

class CCodeGenerator;
struct CNod;

// Along a key, or in the file's record order without one.
void CompileKeyedRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* body,
                            bool forward) noexcept;
// The records that meet a condition text, along a key or without one; or,
// for a condition comparing an item with values ("=", "[=", "<=", ">=", a
// range), the records along that item at, from, up to or between them.
void CompileFilteredRecordLoop(CCodeGenerator& generator, const CNod* file, const CNod* key, const CNod* condition,
                               const CNod* body, bool forward) noexcept;
