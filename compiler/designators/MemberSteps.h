#pragma once
// The steps of a full stop over the readings pending in a pass: members of
// values whose type only the run time knows, and the dotted names that an
// implicitly declared name keeps.
#include <cstdint>
#include <string>

class CCandidateSet;
class CCodeGenerator;
class CNameResolver;
struct CLeaf;
struct SDeclaredGlobal;
struct CVariableRecord;

// Members of object values: a value of a type the run time resolves takes
// the member by name; an Automation object's member is refused (549, at
// the full stop). second is set on the call that closes the pass.
void ResolveObjectMembers(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, bool second) noexcept;
// Flags of ResolveElementMembers: an argument list follows the name; the
// name follows ":" after the designator.
inline constexpr uint32_t kMembersCalled = 0x1;
inline constexpr uint32_t kMembersAfterColon = 0x2;
// Members of an instance of a class the compilation knows (its local or
// parameter names the class): after a full stop, a method of the class or
// of its bases, and a plain data member of the instance a declared local
// holds, are reached through the member's record (the instance made the
// current object, the member's access after it); the other members, and
// every member after ":", are taken by name; another name is refused
// (1003) unless it is called, a method that a later element may declare,
// or follows ":". An instance of a class the compilation does not know
// takes the member by name. After ":", a call's result, a member read by
// name, an array element and a value whose class only the run time knows
// are made the current object and the member read from it by name.
void ResolveElementMembers(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept;
// Flag of ResolveFamilyMembers: the member follows "::" after a designator.
inline constexpr uint32_t kFamilyAfterDesignator = 0x2;
// Members of a family named after "::": a value that has none (an
// Automation object 549, a structure 539, a control or an object 540) is
// refused on the two columns before the name.
void ResolveFamilyMembers(CCodeGenerator& generator, CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept;
// A name kept as it is written: the reading is renamed to "name.member".
// A call keeps its name: its result's member is the next step's.
void ResolveDottedNameFallback(const CNameResolver& resolver, CCandidateSet& set, const CLeaf& name) noexcept;
// A member of a call's result: the call is made for its value, whose
// member is found by name.
void ResolveCallResultMember(CCandidateSet& set, const CLeaf& name) noexcept;
// The global variable of that name the element's code declares (the
// routine's, or the routine's that declares the internal procedure); null
// for any other name.
const CVariableRecord* pCodeGlobal(CCodeGenerator& generator, const std::u16string& name) noexcept;
// The global of another element's code of that name this compilation
// sees (the project's code's, or what the element's earlier compilations
// declared), or null.
const SDeclaredGlobal* pSeenGlobal(CCodeGenerator& generator, const std::u16string& name) noexcept;
