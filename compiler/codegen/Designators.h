#pragma once
// The designators of expressions as this compiler resolves them: a plain
// identifier is a built-in name (the Null constant) or an implicit name
// that the run time finds through the external reference table. Paths
// (members, subscripts, calls) are reported as not supported here.
#include <cstdint>

class CCodeGenerator;
struct CLeaf;
struct CNod;

// Instruction kinds of resolved designators.
enum : int32_t {
  kInstrNullConstant = 70,
  kInstrImplicitName = 77,
};

struct DesignatorResolution {
  int32_t kind = 0;  // 0: not resolved (reported)
  const char16_t* name = nullptr;
  const CLeaf* position = nullptr;
};

// Resolves the designator operand (a node of kind 400 over its reference).
// A designator that cannot be resolved is reported, at its name, when
// report is set (typing resolves quietly; the code writer reports).
DesignatorResolution ResolveDesignator(CCodeGenerator& generator, const CNod* operand, bool report) noexcept;

// The first leaf under the node (itself first) that carries a source
// position: where a message about the node is reported.
inline constexpr int kPositionSearchDepth = 32;
const CLeaf* pPositionLeaf(const CNod* node) noexcept;

// Writes the value form of the designator (a reference with kExprReference).
void EmitDesignatorValue(CCodeGenerator& generator, const CNod* operand, uint32_t flags) noexcept;
