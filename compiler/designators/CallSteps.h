#pragma once
// The step of an argument list in parentheses after a designator: the
// calls of language functions. Calls of names, members and values are not
// resolved by this compiler.
#include <cstdint>

class CCandidateSet;
class CCodeGenerator;
struct CNod;

// Whether a reading of the set is a language function, which the step
// resolves.
bool bCallsLanguageFunction(const CCandidateSet& set) noexcept;
// The whole pass of the argument list (the path element: its child 1 the
// argument chain); false, with the set's diagnostic, when no reading takes
// it.
bool ResolveArgumentStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept;
