#pragma once
// Variables declared by their initial value ("soit x = value"): the value
// is compiled onto the stack, the variable takes the type inferred from
// it, and the declaration's byte code stores the value into it.
#include <cstdint>

class CCodeGenerator;
struct CCompiledType;
struct CLeaf;
struct CNod;

// The type a variable declared by a value of type *type gets (mode 0 "=",
// 1 "<-"); 0, or the number of the message that refuses it.
int32_t nInferDeclaredType(int32_t mode, CCompiledType* type, int32_t detail, bool ansi) noexcept;
void DeclareInferredVariable(CCodeGenerator& generator, int32_t mode, const CNod* name, const CCompiledType& type,
                             int32_t detail, const CLeaf* position) noexcept;
void CompileInferredDeclaration(CCodeGenerator& generator, int32_t mode, const CNod* name, const CNod* value,
                                const CLeaf* position) noexcept;
// "soit (a, b) = ...": one value whose results the names take by rank, or
// one value per name.
void CompileMultipleInferredDeclaration(CCodeGenerator& generator, int32_t mode, const CNod* names, const CNod* values,
                                        const CLeaf* position) noexcept;
