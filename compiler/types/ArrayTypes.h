#pragma once
// Array types of declarations: the dynamic arrays (dimensions that may be
// computed when the code runs) and the fixed arrays (constant dimensions
// of at least 1), at most ten dimensions, each over an element type
// compiled by a nested request.
#include <cstdint>

class CCodeGenerator;
struct CArrayTypeDesc;
struct CLeaf;
struct CNod;
struct CTypeRequest;
struct CCompiledType;

// Array kinds of a dynamic array head: 0 the default, 1 dynamic, 2 marked.
int32_t CompileDynamicArrayType(CCodeGenerator& generator, CTypeRequest& request, int32_t arrayKind) noexcept;
int32_t CompileFixedArrayType(CCodeGenerator& generator, CTypeRequest& request) noexcept;
// The dimensions of a dynamic array from the chain of cells (item, next).
void CompileArrayDimensions(CCodeGenerator& generator, const CNod* list, CArrayTypeDesc& array,
                            bool defaultMinusOne) noexcept;
// The constant dimensions of a fixed array; message 155 at position when
// there is none.
void CompileFixedDimensions(CCodeGenerator& generator, const CNod* list, CArrayTypeDesc& array,
                            const CLeaf* position) noexcept;
// The constant value of a dimension: 0 when it was read (messages 115 and
// 116 otherwise, the value then 0).
int32_t nCompileConstantDimension(CCodeGenerator& generator, const CNod* item, int32_t* value) noexcept;
