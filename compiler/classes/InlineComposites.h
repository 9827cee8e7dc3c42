#pragma once
// Composite types declared in place: a structure ("Point est une
// Structure ... FIN"), whose name then types variables (36 with its
// description), and a composed variable ("v est un composé de ... FIN"),
// a variable whose type is the description of its own members (35). Only
// data members are declared; constants, bases and access sections are
// refused.
#include <cstdint>

class CCodeGenerator;
struct CCompiledType;
struct CLeaf;
struct CNod;

// Declares the structure of that name from the type node (its members in
// child 1, its own attribute clauses in child 0 of child 3) and enters it
// in the local name table; a class or structure of the same name is
// refused (126). Answers 1.
int32_t CompileInlineStructure(CCodeGenerator& generator, const CLeaf* name, const CNod* typeNode) noexcept;
// Declares the composed variable's members from the type node; the output
// becomes type 35 with their description. Answers 1.
int32_t CompileComposedVariable(CCodeGenerator& generator, const CLeaf* name, const CNod* typeNode,
                                CCompiledType* output) noexcept;
