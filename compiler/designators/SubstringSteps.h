#pragma once
// The step of a range in double square brackets after a designator: a
// character, a part from a position, the first characters, the characters
// from a position or between two positions of a text.
#include <cstdint>

struct CAny;
class CCandidateSet;
class CCodeGenerator;
struct CInstrRecord;
struct CLeaf;
struct CNod;
class CTypedValue;
class ICompileMessage;

// The kind of a substring reading: its form (1-5) in nNumber, its bound
// expressions in pElement and pExtra.
inline constexpr int32_t IK_SUBSTRING = 80;

// Whether values of the type have parts for reading (or for writing).
bool bIsSubstringType(uint16_t type, bool forWrite) noexcept;
// Whether the constant, taken as a 32-bit integer, is below 1; false when
// it cannot be taken so.
bool bIsConstantBelowOne(const CTypedValue& constant) noexcept;
// The constant a bound or an index stands for: the one the typing folded
// it to, else its own literal; null when it is none.
const CAny* pConstantOf(const CCodeGenerator& generator, const CNod* node) noexcept;
// Types the bounds of the range node and gives its form (0: none) and
// bound nodes (the second bound alone for form 3); answers the diagnostic
// of a refused bound, or null.
ICompileMessage* CompileRangeBounds(CCodeGenerator& generator, const CNod* range, int32_t* form, const CNod** first,
                                    const CNod** second) noexcept;
// Every pending reading whose value has parts takes the range.
void ResolveSubstring(CCodeGenerator& generator, CCandidateSet& set, const CNod* range, const CLeaf* at) noexcept;
// The whole pass of the range path element; false, with the set's
// diagnostic, when no reading takes it.
bool ResolveRangeStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept;
// The bound expressions of a substring reading, the start last.
void EmitSubstringOperands(CCodeGenerator& generator, const CInstrRecord& record) noexcept;
