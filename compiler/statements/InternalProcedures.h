#pragma once
// PROCEDURE INTERNE / INTERNAL PROCEDURE: a procedure declared inside the
// code of a routine and called from it. Each one is compiled by a generator
// of its own into a module of its own, which the routine's module carries;
// the procedure sees the routine's names that need no storage of the
// routine (its globals, constants, external names).
#include <cstdint>

class CCodeGenerator;
class CNameTable;
struct CInternalProcedureScope;
struct CNameKey;
struct CNod;

void CompileInternalProcedure(CCodeGenerator& generator, const CNod* statement) noexcept;

// The internal procedure of the table named by the key (folded names
// compared), with its number in index; null and -1 when there is none.
CInternalProcedureScope* pFindInternalProcedure(CNameTable& table, CNameKey& key, int32_t* index) noexcept;

// Enters the internal procedures of the statement list (not those nested
// in blocks) before the code is compiled, so that a call written before a
// declaration finds it.
void DeclareInternalProcedures(CCodeGenerator& generator, const CNod* statements) noexcept;
