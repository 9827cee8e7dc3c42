#pragma once
// The edits the resolution steps make to an instruction list (always at its
// current end) and what the instruction at a position yields.
#include <cstdint>

#include "compiler/designators/InstrList.h"

// Appends an instruction after the current one and makes it current;
// answers it.
CInstrRecord& AppendInstruction(CInstrList& list, int32_t kind, const char16_t* name, const void* element) noexcept;
// The same for an instruction that carries a number instead of a name.
CInstrRecord& AppendInstructionNumber(CInstrList& list, int32_t kind, int32_t number, const void* element) noexcept;
// Gives the current instruction a new kind, name and element; its type is
// reset.
void RewriteCurrentInstruction(CInstrList& list, int32_t kind, const char16_t* name, const void* element) noexcept;

// The type code the instruction at the position yields (texts 8-bit by
// default when ansi is set; only the elements of the language depend on
// it, and no step resolves them yet).
uint16_t nResultTypeCode(const CInstrList& list, int32_t position, bool ansi) noexcept;
// What the list's value is, for the choice among readings: 2 a data
// source (a lone data-source reading, or a lone one of type 35), 1 a value
// of a kind or type that stands for an object, a text or anything, 0 any
// other value.
int32_t nValueCategory(const CInstrList& list) noexcept;
