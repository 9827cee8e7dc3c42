#pragma once
// Arguments given by name ("<nom>: valeur") after the positional ones: the
// call passes one argument record, which the machine lays out on the
// called procedure's parameters by their names.
#include <cstdint>

class CCodeGenerator;
struct CNod;

// Whether an argument of the chain is given by name.
bool bHasNamedArguments(const CNod* arguments) noexcept;
// The result slot and the arguments: without a named one, each argument
// and their count; with one, the positional arguments, the record made of
// them, each named argument entered in it, and the count 1. An unnamed
// argument after a named one is refused with a message.
void EmitNamedArguments(CCodeGenerator& generator, const CNod* arguments) noexcept;
