#pragma once
// FOR EACH: the machine keeps the loop's state. The header (129 and its
// form) pushes what is walked and describes the loop variables; a variable
// that exists is stored at the top of each iteration from what the machine
// pushes there. The walk over the separated parts of a text is compiled
// here; the other forms are reported as not generated.
class CCodeGenerator;
struct CNod;

void CompileForEach(CCodeGenerator& generator, const CNod* statement) noexcept;
void CompileForEachSubstring(CCodeGenerator& generator, const CNod* header, const CNod* body) noexcept;
