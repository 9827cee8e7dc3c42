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
CInstrList* pResolveDesignator(CCodeGenerator& generator, const CNod* operand, bool report) noexcept;

// The first leaf under the node (itself first) that carries a source
// position: where a message about the node is reported.
inline constexpr int kPositionSearchDepth = 32;
const CLeaf* pPositionLeaf(const CNod* node) noexcept;

// Writes the address of the designator operand (the operand of "&").
void EmitDesignatorAddress(CCodeGenerator& generator, const CNod* operand) noexcept;

// Writes the value form of the designator (a reference with kExprReference).
void EmitDesignatorValue(CCodeGenerator& generator, const CNod* operand, uint32_t flags) noexcept;
