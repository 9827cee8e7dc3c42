#pragma once
// The resolution of a whole designator: its head gives the first readings,
// then each path element after it (a member, a redirection ...) runs one
// pass of its steps over the candidate set, and the final choice ends it.
#include <cstdint>

class CCandidateSet;
class CCodeGenerator;
struct CLeaf;
struct CNod;

// Fills the set for the designator (a reference node: its head, its name,
// its chain of path elements) and ends with the final choice. Answers the
// path element whose kind no step of this compiler resolves, where the walk
// stopped (the caller refuses it), or null. Messages of the head are
// reported when report is set.
const CNod* ResolveDesignator(CCodeGenerator& generator, CCandidateSet& set, const CNod* designator,
                              bool report) noexcept;
// The head in braces: an element whose name a text expression computes
// (with an optional second part).
void ResolveComputedElement(CCodeGenerator& generator, const CNod* designator, CCandidateSet& set,
                            bool report) noexcept;
// The first step for a name head (an identifier of either form).
void ResolveNameNode(CCodeGenerator& generator, const CNod* nameNode, CCandidateSet& set, uint32_t mode) noexcept;
// The passes of the element and, while they have an outcome, of the
// elements after it; answers the element no step resolves, or null.
const CNod* ResolvePathElements(CCodeGenerator& generator, const CNod* element, CCandidateSet& set,
                                uint32_t flags) noexcept;
// A name after ":" or "::" where the code has no expression context: a
// member of the innermost WITH subject.
void ResolveWithSubjectName(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, int32_t use,
                            const CLeaf& span) noexcept;
// A full stop and its name.
bool ResolveMemberStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set, uint32_t flags) noexcept;
// ".." and the property's name.
bool ResolvePropertyStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept;
// ">>" and its name.
bool ResolveRedirectStep(CCodeGenerator& generator, const CNod* element, CCandidateSet& set) noexcept;
// ":" and a name after a designator: the member of that name of what the
// designator gives (message 508 one column before the name's span when
// there is none).
bool ResolveColonMemberStep(CCodeGenerator& generator, const CLeaf& name, const CLeaf& span,
                            CCandidateSet& set) noexcept;
// "::" and a name after a designator: a member of the family of what the
// designator gives (message 509 at the span when there is none).
bool ResolveFamilyStep(CCodeGenerator& generator, const CLeaf& name, const CLeaf& span, CCandidateSet& set) noexcept;
