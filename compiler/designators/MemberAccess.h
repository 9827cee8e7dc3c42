#pragma once
// The instructions that reach a member of a class the compilation knows,
// from its member record: the access built by the member's category, and
// the reading forked for it in a pass.
#include <cstddef>
#include <cstdint>

class CCandidateSet;
class CInstrList;
struct CMemberRecord;
struct CSourceSpan;

// Flag of a data member's access: the member lies in a structure's data,
// read and written at its offset (a reference to it is found by its name).
inline constexpr int32_t kInstrStructureMember = 0x100;

// Appends the instruction of the member's category (a data member 48, a
// method 17), holding the record, its name and its type; base is added to
// the member's offset. Other categories append nothing; false then.
bool BuildMemberAccess(CInstrList& list, const CMemberRecord& member, int32_t base) noexcept;
// A copy of the pending reading, appended to the results; null when no
// memory is left.
CInstrList* ForkCandidate(CCandidateSet& set, size_t pending) noexcept;
// A fork of the pending reading that reaches the member: the separator
// that makes the value before it the current object, then the member's
// access with the base, at the span. False when nothing was added.
bool AdmitMember(CCandidateSet& set, size_t pending, const CMemberRecord& member, int32_t base,
                 const CSourceSpan& span) noexcept;
// Completes the pending reading of a structure or composed variable with
// its member: the separator that makes the composite the current object,
// then the member's access at its place in the composite, marked as a
// structure's member, at the span; the reading is admitted. False, and
// the reading left pending, for a member no access reaches.
bool AdmitSubElement(CCandidateSet& set, size_t pending, const CMemberRecord& member,
                     const CSourceSpan& span) noexcept;
