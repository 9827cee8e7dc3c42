#pragma once
// FOR EACH: the machine keeps the loop's state; the header (129 and its
// form) describes what is iterated and the loop variables, and the
// variables that exist are stored at the top of each iteration. The forms
// over the substrings of a text and over the positions of a text in
// another are compiled here; the others are reported as not generated.
#include <cstdint>

class CCodeGenerator;
class CInstrList;
struct CNod;

void CompileForEach(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileForEachSubstring(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
void CompileForEachPosition(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
// The loop variable's list, stored by the loop at each iteration; null
// (with message 63) when the designator cannot be a loop variable.
CInstrList* pResolveEachVariable(CCodeGenerator& generator, const CNod* designator) noexcept;
