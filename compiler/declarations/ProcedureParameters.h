#pragma once
// The header of the procedure a module holds: its parameters, each a local
// variable bound from the call's argument of its number, with its mode,
// declared type and default value (a block at the start of the body gives
// the value when the call passes no argument), and its return types.
#include <cstdint>

class CCodeGenerator;
struct CLeaf;
struct CNod;

// The header (child 0 the name part, child 1 the parameter cells, child 2
// the return clause); nothing without one.
void CompileParameterList(CCodeGenerator& generator, const CNod* header) noexcept;
// The parameter of the cell (child 0 the parameter, child 1 the next cell)
// and the ones after it; defaultSeen: an earlier one has a default value.
void CompileParameterChain(CCodeGenerator& generator, int32_t index, const CNod* cell, bool defaultSeen) noexcept;
// One parameter; true when it has a default value.
bool bCompileParameter(CCodeGenerator& generator, int32_t index, const CLeaf* name, const CNod* typeNode,
                       const CNod* modeNode, const CNod* defaultValue, const CNod* attributes) noexcept;
