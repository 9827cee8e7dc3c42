#pragma once
// The steps of a full stop over the readings pending in a pass: members of
// values whose type only the run time knows, and the dotted names that an
// implicitly declared name keeps.
#include <cstdint>

class CCandidateSet;
class CNameResolver;
struct CLeaf;

// Members of object values: a value of a type the run time resolves takes
// the member by name. second is set on the call that closes the pass.
void ResolveObjectMembers(const CNameResolver& resolver, CCandidateSet& set, const CLeaf& name, bool second) noexcept;
// A name kept as it is written: the reading is renamed to "name.member".
// A call keeps its name: its result's member is the next step's.
void ResolveDottedNameFallback(const CNameResolver& resolver, CCandidateSet& set, const CLeaf& name) noexcept;
// A member of a call's result: the call is made for its value, whose
// member is found by name.
void ResolveCallResultMember(CCandidateSet& set, const CLeaf& name) noexcept;
