#pragma once
// The rule tables of the overload choice: the strict and loose tables of
// simple language-function parameters, and the compatibility rules of
// simple procedure parameters.
#include <cstdint>

// Codes 1-30 and the text and date codes that count as simple values.
bool bIsSimpleArgumentCode(uint16_t nCode) noexcept;
// Text codes: 16-23, 81, 110 and 134.
bool bIsTextArgumentCode(uint16_t nCode) noexcept;
// The cell of the built-in table for a declared code and an argument code;
// -1 when the declared code has no column.
int nBuiltinTableCell(uint16_t nDeclared, uint16_t nArgument, bool bLoose) noexcept;
// The result of a simple declared procedure code (bit 15 of the word
// accepting conversions) for an argument code.
int nProcedureCompatibility(uint32_t nDeclaredWord, uint16_t nArgumentCode) noexcept;
