#pragma once
// The designators of expressions as this compiler resolves them: the first
// name resolves through the generator's name-resolution face into a
// candidate set of instruction lists, and the chosen list is written by its
// final form. Paths (members, subscripts, calls) are reported as not
// supported here.
#include <cstdint>

class CCodeGenerator;
struct CLeaf;
struct CNod;

class CInstrList;

// Resolves the designator operand (a node of kind 400 over its reference)
// through a candidate set and answers the chosen reading, with one
// reference for the caller, or null. A designator that cannot be resolved
// is reported, at its position, when report is set (typing resolves
// quietly; the code writer reports).
// A reading the node's code cache holds is answered without resolving
// again.
CInstrList* pResolveDesignator(CCodeGenerator& generator, const CNod* operand, bool report) noexcept;
// The same for the reference node itself; a refusal is reported at the
// reference's position, or else at position's. weakReading, when given, is
// set when the reading found holds only a weak interpretation (message 307).
// With report, the diagnostic of a reading chosen despite it is reported.
CInstrList* pCompileExpressionList(CCodeGenerator& generator, const CNod* reference, const CNod* position,
                                   bool report, bool* weakReading = nullptr) noexcept;

// The reading of a reference node (the designator under kind 400, the
// operand of "&", the right side of a type test), compiled once: it is
// kept in the node's code cache (the node holds one reference), where an
// empty list stands for a reference that did not resolve, and the code
// writer takes it from there. Answers the cached reading (borrowed) or
// null; resolves quietly.
CInstrList* pCompileDesignatorList(CCodeGenerator& generator, const CNod* reference) noexcept;
// The reading of a name node alone (its kind, then its name, without a
// path), resolved quietly; the caller holds one reference. Null when the
// name has no reading.
CInstrList* pCompileNameList(CCodeGenerator& generator, const CNod* nameNode) noexcept;
// The reading in the node's code cache, or null (none, or the empty list).
CInstrList* pCachedList(const CNod* node) noexcept;
// The list cached on the reference of a designator written as a primary
// operand; null when it has none or an empty one.
CInstrList* pCachedDesignatorList(const CNod* construct) noexcept;
// The same for the expression of an argument cell of a call.
CInstrList* pCachedArgumentList(const CNod* argument) noexcept;

// The first leaf under the node (itself first) that carries a source
// position: where a message about the node is reported.
inline constexpr int kPositionSearchDepth = 32;
const CLeaf* pPositionLeaf(const CNod* node) noexcept;

// Writes the address of the designator operand (the operand of "&").
void EmitDesignatorAddress(CCodeGenerator& generator, const CNod* operand) noexcept;

// Writes the value form of the designator (a reference with kExprReference).
void EmitDesignatorValue(CCodeGenerator& generator, const CNod* operand, uint32_t flags) noexcept;
