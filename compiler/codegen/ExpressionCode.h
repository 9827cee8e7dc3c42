#pragma once
// The expression compiler: turns the syntax tree of one expression into
// byte code in post-order (operands first, then the operator's opcode), in
// the value form or, where the expression is a condition, in the test form
// that ends with a fused compare-and-jump opcode whose 32-bit offset the
// caller appends.
#include <cstdint>
#include <vector>

class CCodeGenerator;
struct CNod;

// Flags of CompileExpression.
enum : uint32_t {
  kExprReference = 0x1,          // the designator forms give a reference
  kExprWatchValue = 0x8,         // passed on to the designator forms
  kExprNameAsText = 0x10 | 0x40 | 0x80,  // a last name the code does not know is its text
  kExprTestForm = 0x100,
  kExprTestNegation = 0x10000,
  kExprNotOperand = 0x20000,
  kExprFirstOfList = 0x100000,
  kExprCallArgument = 0x800000,
  kExprValueListWanted = 0x4000000,
  kExprValueListElement = 0x8000000,
};

// Writes the code of the node; 1 when it ends with a fused jump opcode
// (the caller appends the offset), else 0. A null node writes nothing.
int32_t CompileExpression(CCodeGenerator& generator, const CNod* node, uint32_t flags) noexcept;

// The type test (value IS type): the value, then, when the type side's
// reading (typing cached it) is a project element, the test against the
// type it names.
void CompileTypeTest(CCodeGenerator& generator, const CNod* node) noexcept;

// Jump placeholders: a 32-bit zero whose offset joins the list, later
// patched with the distance from its end to the current end of the code.
using JumpList = std::vector<uint32_t>;
void EmitPlaceholder(CCodeGenerator& generator, JumpList& list) noexcept;
void PatchPlaceholders(CCodeGenerator& generator, const JumpList& list) noexcept;
