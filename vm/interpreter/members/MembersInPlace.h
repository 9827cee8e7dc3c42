#pragma once
// Members reached on an instance without making it the current object.
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/OpcodeLabels.h"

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

// When the instructions at the pointer are pushes of an empty slot, of
// 32-bit constants or of 32-bit locals followed by a method call by name,
// runs them on the usable instance, not of a native class, as they would
// run on it made current, the caller's local keeping it alive meanwhile
// (the call takes a count of its own only for a road that may run other
// code, LateBoundCalls.h); false, with nothing done, when they are not of
// that form, the stack lacks room for the pushes or the frame the call's
// operands, the run flag is down, or the name is no text of the code (the
// instructions then run one by one).
bool bMethodCallInPlace(CExecContext* p, CInstance* pInstance) noexcept;

// Whether the opcode is one of the pushes a method call in place runs
// before its call; no member form starts with one.
inline bool bArgumentPushOpcode(uint8_t nOpcode) noexcept {
  return nOpcode == inline_opcodes::kPushEmpty || nOpcode == inline_opcodes::kPushInt32 ||
         nOpcode == inline_opcodes::kPushLocalInt32;
}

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
