#pragma once
// The code of a call of a language function: the argument block (the
// result slot, the arguments, their count), the call with its component,
// element and overload, and the call word after it.
#include <cstdint>

#include "compiler/codegen/ExpressionCode.h"

class CCodeGenerator;
class CInstrList;
struct CInstrRecord;
struct CNod;
struct SElementRecord;

// Call flag: the call word is final (no later code marks it).
inline constexpr uint32_t kCallWordFinal = 0x20000;

// The call of the element's overload (255: none chosen) and its call word.
void EmitProcCall(CCodeGenerator& generator, const SElementRecord& record, uint32_t overload, bool value,
                  uint32_t callFlags) noexcept;
// The call word; unless it is final it stays pending.
void EmitCallFlags(CCodeGenerator& generator, uint32_t word, uint32_t callFlags) noexcept;
// The arguments of the chain with the compile flags of their parameter
// codes, then their count when it is wanted; answers the count.
uint16_t EmitArgumentList(CCodeGenerator& generator, const CNod* arguments, const uint32_t* codes,
                          uint32_t codeCount, bool useKindFlags, bool countWanted) noexcept;
// The guard some functions of the machine need before their arguments: a
// service and a 32-bit placeholder that joins the list, to be patched with
// the distance from its end to the end of the call's code; nothing for the
// other functions.
void EmitChainGuard(CCodeGenerator& generator, const SElementRecord& record, JumpList& placeholders) noexcept;
// The result slot and the arguments of a resolved call, compiled for the
// parameters of its overload; a call of more than 40 arguments announces
// their count first.
void EmitOverloadArguments(CCodeGenerator& generator, const CInstrRecord& call) noexcept;
// A function named without arguments: the call of its overload without
// parameters; false, with nothing written, when it has none.
bool EmitDefaultCall(CCodeGenerator& generator, const CInstrRecord& call, bool value) noexcept;
// The result slot, the arguments of the chain each compiled by reference
// where it can be, and their count.
void EmitPlainArguments(CCodeGenerator& generator, const CNod* arguments) noexcept;
// A call of a name through the call-reference table (kinds 79 and 81; the
// sub-element form for kind 147), its result read when value is set;
// false, with nothing written, when the table takes no more entries.
bool EmitExternalCall(CCodeGenerator& generator, const CInstrRecord& call, bool value) noexcept;
// The call of an internal procedure of the routine by its number, its
// arguments written before; false, with nothing written, for a number the
// instruction cannot carry.
bool EmitInternalProcedureCall(CCodeGenerator& generator, const CInstrRecord& call, bool value) noexcept;
// The call of the current object's method named by the text, its
// arguments written before: flags bit 0 is the word written after the
// name, bit 1 reads the result.
void EmitCallByName(CCodeGenerator& generator, const char16_t* name, uint32_t flags) noexcept;
// The call of a method of the current object from its record (kind 18),
// its arguments written before: flags as for EmitCallByName.
void EmitMethodCall(CCodeGenerator& generator, const CInstrRecord& call, uint32_t flags) noexcept;
// The method of an outside object named by the call's text, called with
// the arguments written before; its result is read unless the list is
// written to and value is clear.
void EmitNamedAccess(CCodeGenerator& generator, const CInstrRecord& call, uint32_t listFlags, bool value) noexcept;
// The call of the procedure value on the stack (kind 160).
void EmitProcedureValueCall(CCodeGenerator& generator, bool value) noexcept;
// The block that gives parameter n its default value when the call passes
// none: a jump over it when the argument is passed, the value, its store.
// The code length after it, 0 without a default value.
uint32_t EmitDefaultValueBlock(CCodeGenerator& generator, uint32_t parameter, const CNod* value) noexcept;
// The compile flags of an argument for its parameter code.
uint32_t nParameterKindFlags(uint32_t code) noexcept;
