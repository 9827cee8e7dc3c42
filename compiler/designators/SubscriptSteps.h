#pragma once
// The step of a subscript in square brackets after a designator: an
// element of a fixed or dynamic array, at one to ten indexes.
#include <cstdint>
#include <optional>

class CCandidateSet;
class CCodeGenerator;
struct CInstrRecord;
struct CNod;
struct CSourceSpan;

// The kind of an array element: its index count in nNumber, its index
// chain in pElement, the chains of its further subscripts in pIndexPairs,
// its element type as its result.
inline constexpr int32_t IK_ARRAY_ELEMENT = 54;

// The count of an array element's indexes, those of its further
// subscripts included.
int32_t nIndexTotal(const CInstrRecord& element) noexcept;

// Types every expression of the chain (child 0 of each link, child 1 the
// next; an empty child 0 ends it); the count of expressions.
int32_t nCompileArgumentChain(CCodeGenerator& generator, const CNod* chain) noexcept;
// The count of a subscript's indexes, empty until the first candidate that
// takes them types their chain; the pass types it once.
using IndexCount = std::optional<int32_t>;
// Whether the subscript is a range (its head ON or TO) in single brackets.
bool bRangeIndexes(const CNod* indexes) noexcept;
// Every pending array (a local declared as one, or an element of a local
// fixed or dynamic array taken before: t[1][2] reads as t[1, 2]) takes
// the indexes.
void ResolveArrayIndexes(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                         const CSourceSpan& span, IndexCount& count) noexcept;
// Every pending generic property takes the indexes: the element of its
// value the machine finds from them.
void ResolveIndexedElements(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                            const CSourceSpan& span, IndexCount& count) noexcept;
// Every pending member of an outside object (after ">>") takes the indexes
// as the arguments of its property.
void ResolveIndexedObjects(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                           const CSourceSpan& span, IndexCount& count) noexcept;
// Every pending element found by name, or value the run time types, takes
// the indexes as arguments of its element (the last step of the pass).
void ResolveIndexedValues(CCodeGenerator& generator, CCandidateSet& set, const CNod* indexes,
                          const CSourceSpan& span, IndexCount& count) noexcept;
// The whole pass of a subscript path element; false with the set's
// diagnostic when no reading takes it.
bool ResolveSubscript(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept;
