#pragma once
// Subscripts of an integer: a bit, a range of bits, or the n-th byte, word
// or double word of its value (n[2], n[1 TO 4], n[2 ON 3], n[1, 7]).
#include <cstdint>

class CCodeGenerator;
class CInstrList;
struct CInstrRecord;
struct CNod;
struct CSourceSpan;

// The kind of the bits of an integer: the index form in nNumber, the
// bounds (or the index chain) in pElement and pExtra.
inline constexpr int32_t IK_INTEGER_BITS = 141;

// Index forms of a subscript: a single position, from a position to the
// end, the first positions, a start and a length, from one position to
// another; no index; two indexes.
enum : int32_t {
  kIndexSingle = 1,
  kIndexToEnd = 2,
  kIndexFirst = 3,
  kIndexStartLength = 4,
  kIndexBetween = 5,
  kIndexNone = 6,
  kIndexPair = 7,
};

// Compiles the chain (a list of indexes, or a range) into the list's
// current instruction: its form in nNumber, its bounds or chain in pElement
// and pExtra; a refused bound's diagnostic is attached to the list.
// Answers the form, 0 when the chain has none.
int32_t nCompileIndexForm(CCodeGenerator& generator, CInstrList& list, const CNod* chain) noexcept;
// Appends the bits of the integer the list reads; a second index that is
// no unit (6, 7 or 8) is attached as diagnostic 554.
void AppendIntegerBits(CCodeGenerator& generator, CInstrList& list, const CNod* indexes,
                       const CSourceSpan& span) noexcept;
// The bounds of the bits, in the order the machine takes them.
void EmitBitOperands(CCodeGenerator& generator, const CInstrRecord& record) noexcept;
