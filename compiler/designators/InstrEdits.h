#pragma once
// The edits the resolution steps make to an instruction list (always at its
// current end) and what the instruction at a position yields.
#include <cstdint>

#include "compiler/designators/InstrList.h"

class CCodeGenerator;
struct CCompiledType;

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

// The declared type of a local variable's instruction, with its
// descriptor when it has one; null for an instruction of no declared local.
const CCompiledType* pDeclaredLocalType(CCodeGenerator& generator, const CInstrRecord& local) noexcept;
// The types of what a FOR EACH walks, from the value the list's current
// instruction yields: the elements' type and the type of their positions
// (8 for the arrays), each left as it is when the value does not tell it.
// False for a value that cannot be walked, or whose elements this compiler
// does not know (a class instance).
bool bGetIterationTypes(CCodeGenerator& generator, const CInstrList& list, CInstrType* element,
                        CInstrType* key) noexcept;
// The declared element type of the local array the list's current
// instruction reads, with its descriptor; null for any other value.
const CCompiledType* pIterationElement(CCodeGenerator& generator, const CInstrList& list) noexcept;
