#pragma once
// Members reached on an instance without making it the current object.
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/Instructions.h"

class CInstance;

// When the instruction at the pointer reads or writes a member by offset of
// a plain number type (a write: from a value of that type on top), does it
// on the usable instance as it would on the instance made current, which the
// caller keeps alive meanwhile; false, with nothing done, otherwise.
// pfnNext is the handler of the instruction at the pointer.
bool bMemberByOffsetInPlace(CExecContext* p, CInstance* pInstance, OpcodeFn pfnNext) noexcept;

// The same for the instruction that reads a member by name of a plain
// number type, or assigns one (by its access-mode byte) from a value of
// that type.
bool bMemberByNameInPlace(CExecContext* p, CInstance* pInstance, OpcodeFn pfnNext) noexcept;

// Whether the handler is one of the forms the two above reach in place: read
// inline first, so that an instruction of any other kind (a method call
// after its object made current) costs a few compares.
inline bool bMayReachMemberInPlace(OpcodeFn pfnNext) noexcept {
  for (const OpcodeFn pfnForm : {OpGetMember, OpSetMember, OpGetMember2, OpSetMember2, OpGetMemberV7, OpSetMemberV7,
                                 OpGetMemberAlt, OpSetMemberAlt, OpPushMemberByName, OpPushMemberByName64,
                                 OpPushMemberByName2, OpMemberByName, OpMemberByName64, OpMemberByName2})
    if (pfnForm == pfnNext) return true;
  return false;
}
