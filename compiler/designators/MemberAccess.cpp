/*
 * Turns a member record into access instructions at the end of a candidate reading. AdmitMember
 * works on a fork, so the pending reading stays as it was, while AdmitSubElement extends the
 * pending reading itself and then admits it. Both append the separator first and let
 * BuildMemberAccess choose the access.
 */
#include "compiler/designators/MemberAccess.h"

#include "compiler/classes/MemberRecords.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/InstrList.h"

bool BuildMemberAccess(CInstrList& list, const CMemberRecord& member, int32_t base) noexcept {
  int32_t kind = IK_NONE;
  switch (member.category) {
    case kMemberVariable: kind = IK_MEMBER_VARIABLE; break;
    case kMemberMethod: kind = IK_METHOD; break;
    default: return false;
  }
  CInstrRecord& access = AppendInstruction(list, kind, member.name.c_str(), &member);
  access.nBase = base;
  // A method's access gets no result type here, so its type must not be read as the record's.
  if (kind == IK_MEMBER_VARIABLE) access.ResultType = {member.typeCode, member.typeParameter};
  return true;
}

CInstrList* ForkCandidate(CCandidateSet& set, size_t pending) noexcept {
  return set.NewCandidateFrom(*set.Pending()[pending]);
}

bool AdmitMember(CCandidateSet& set, size_t pending, const CMemberRecord& member, int32_t base,
                 const CSourceSpan& span) noexcept {
  CInstrList* fork = ForkCandidate(set, pending);
  if (!fork) return false;
  AppendInstruction(*fork, IK_INSTANCE, u"", nullptr).Span = span;
  if (!BuildMemberAccess(*fork, member, base)) return false;
  fork->pCurrentEntry()->Span = span;
  return true;
}

bool AdmitSubElement(CCandidateSet& set, size_t pending, const CMemberRecord& member,
                     const CSourceSpan& span) noexcept {
  CInstrList& list = *set.Pending()[pending];
  AppendInstruction(list, IK_INSTANCE, u"", nullptr).Span = span;
  // Base 0 is enough for a direct member; stepping on into an inner structure,
  // AdmitCompositeMember adds the outer member's position to nBase.
  if (!BuildMemberAccess(list, member, 0)) return false;
  list.pCurrentEntry()->Span = span;
  list.pCurrentEntry()->nFlags |= kInstrStructureMember;
  set.Admit(pending);
  return true;
}
