#pragma once
// The operations of the service instruction (opcode 7) that live in files
// of their own: named values of the running code, named arguments,
// arguments by position, queued and timer calls, handling records, type
// objects and associative arrays made in variables; the class, property
// and attached-instance operations have headers of their own. Here too:
// the text operands every instruction reads as names, checked to be texts
// of the running code.
#include <cstdint>

#include "vm/interpreter/loop/InstructionSupport.h"

class CExecContext;
class CVariable;

// The UTF-16 text at nAddress when it is a text of the running code;
// null when it is not (damaged code names an address its loading never
// wrote, or 0).
inline const char16_t* pCodeText(CExecContext* p, uint32_t nAddress) noexcept {
  const SCodeBlock& block = *p->m_pCodeInstance->m_pBlock;
  if (nCodeTextBytes(block, nAddress, true) == kNotACodeText) return nullptr;
  return reinterpret_cast<const char16_t*>(uintptr_t(nAddress));
}
// The same text with a refusal raised (1001 without promotion) when it is
// null: the instruction that reads it stops there.
inline const char16_t* pCodeTextOrRaise(CExecContext* p, uint32_t nAddress) noexcept {
  const char16_t* pszText = pCodeText(p, nAddress);
  if (!pszText) [[unlikely]]
    RaiseInvalidInstruction(p);
  return pszText;
}
// Whether nAddress is 0 (no text: *ppszText null) or a text of the running
// code (*ppszText); false with the refusal raised otherwise.
inline bool bCodeTextOrNone(CExecContext* p, uint32_t nAddress, const char16_t** ppszText) noexcept {
  *ppszText = nAddress ? pCodeTextOrRaise(p, nAddress) : nullptr;
  return !nAddress || *ppszText;
}

// The 8-byte text operand when it names a UTF-16 text of the running
// code; null when it does not.
inline const char16_t* ReadCodeTextOperand(CExecContext* p) noexcept {
  const uint32_t nAddress = ReadU32(p);
  SkipOperand(p, 4);
  return pCodeText(p, nAddress);
}
// The text operands of 4 bytes (the base and version-7 short forms) and
// of 8, checked: null with the refusal raised when they name no text of
// the running code.
inline const char16_t* ReadShortTextOperandOrRaise(CExecContext* p) noexcept {
  return pCodeTextOrRaise(p, ReadU32(p));
}
inline const char16_t* ReadTextOperandOrRaise(CExecContext* p) noexcept {
  const uint32_t nAddress = ReadU32(p);
  SkipOperand(p, 4);
  return pCodeTextOrRaise(p, nAddress);
}
// An 8-byte text operand that may be 0 (a qualifier not given: *ppszText
// null); false with the refusal raised when it names no text of the code.
inline bool bReadOptionalTextOperand(CExecContext* p, const char16_t** ppszText) noexcept {
  const uint32_t nAddress = ReadU32(p);
  SkipOperand(p, 4);
  return bCodeTextOrNone(p, nAddress, ppszText);
}

// 86 (operand byte: 0 is Null, 1 is not Null): the Null test of the top,
// pushed as a boolean.
void PushNullTest(CExecContext* p) noexcept;
// 87: an argument record from the n top slots with room for m named ones.
void MakeArgumentRecord(CExecContext* p) noexcept;
// 88: a named entry of the record below the top takes the top.
void NameArgument(CExecContext* p) noexcept;
// 89: an argument record from the positional arguments and a named-value list.
void ArgumentRecordFromList(CExecContext* p) noexcept;
// 40, 41, 49: the value of, a reference to and an assignment of an
// argument by position; 42: the argument count; 43 and 48: references to
// all arguments or to those beyond the declared ones; 44 to 47: references
// to a range of them. Each range ends with the number pushed plus the
// operand, the argument count of a following call.
void PushParameterValue(CExecContext* p) noexcept;
void PushParameterObject(CExecContext* p) noexcept;
void SetParameterValue(CExecContext* p) noexcept;
void PushParameterCount(CExecContext* p) noexcept;
void PushAllArguments(CExecContext* p, bool bBeyondDeclared) noexcept;
void PushParametersFrom(CExecContext* p) noexcept;
void PushFirstParameters(CExecContext* p) noexcept;
void PushParametersCounted(CExecContext* p) noexcept;
void PushParametersBetween(CExecContext* p) noexcept;

// 90, 91, 92: store, read and reference a named value.
void StoreNamedValue(CExecContext* p) noexcept;
void ReadNamedValue(CExecContext* p) noexcept;
void PushNamedValueRef(CExecContext* p) noexcept;

// 11 and 12: the procedure of the three numbers is queued, on the running
// code's own object for 12; error 1052 when there is none.
void QueueCallByNumbers(CExecContext* p, bool bOnOwnObject) noexcept;

// 9: while the code's directives run, a timer of the operand's period
// (hundredths of a second) calls the running procedure again on its own
// object with the countdown and the frame on the stack (result slot,
// arguments, their count on top), which the timer's call takes over.
void StartTimerOfRunningProcedure(CExecContext* p) noexcept;

// 13, 15, 18, 19: a handling record read from the operands (short or long
// form) becomes the one in force for the code's errors or exceptions.
void PushHandlingRecord(CExecContext* p, bool bExceptions, bool bLongForm) noexcept;

// Makes the variable a new associative array of its declared type (with
// the creation parameters on the stack: options on top, then default
// value, capacity hint and key type, empty slots keeping the declared
// ones); false with the error set (not raised).
bool bNewContainerInto(CExecContext* p, CVariable* pVariable, bool bWithParameters) noexcept;
// 36 to 39: that for the global (36, 38) or local (37, 39) variable of the
// u16 index, without (36, 37) or with (38, 39) parameters.
void NewContainerInVariable(CExecContext* p, bool bGlobal, bool bWithParameters) noexcept;

// 65: a type object of the value type that follows in the code.
void PushInlineTypeObject(CExecContext* p) noexcept;

// 66: calls the procedure value on top with the arguments below it and
// pops the frame (the result slot stays with bit 1 of the flags and must
// then hold a result: 1005). False with the error in m_clError.
bool bCallProcedureValue(CExecContext* p, uint8_t nFlags) noexcept;
void CallProcedureValue(CExecContext* p) noexcept;

// 93: a new empty dynamic object, pushed as an object reference.
void PushNewDynamicObject(CExecContext* p) noexcept;

// 200: a variable of a component (u8 component number, u16 variable
// identifier), read, assigned or stepped as the next byte asks, or pushed
// as a value object.
void UseComponentVariable(CExecContext* p) noexcept;
