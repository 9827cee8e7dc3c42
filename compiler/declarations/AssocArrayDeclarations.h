#pragma once
// Associative array types of declarations: the element type by a nested
// request, the array's own attribute clauses, and up to four parameters
// written in brackets (options, default value, key type, key size).
#include <cstdint>

class CCodeGenerator;
class CTypedValue;
struct CAssocArrayTypeDesc;
class CAttributeList;
struct CLeaf;
struct CNod;
struct CTypeRequest;

// The "tableau associatif" head; 1 done, 2 refused.
int32_t CompileAssocArrayDeclaration(CCodeGenerator& generator, CTypeRequest& request) noexcept;
// The array over the element type the nested request compiled, with the
// parameters of the chain of cells (item, next): the output of the request
// becomes code 62 with its descriptor. False when the attribute list
// refused the element type (the type is still built), or when a parameter
// would wait for the run time (reported; the output is then the error
// type).
bool CompileAssocArrayType(CCodeGenerator& generator, CTypeRequest& request, CTypeRequest& element,
                           CAttributeList* attributes, const CNod* parameters) noexcept;
// The parameters from the chain of cells (item, next); a parameter known
// only at run time is kept as its expression, or refused with message 146
// when a constant is required.
void CompileAssocArrayParameters(CCodeGenerator& generator, CAssocArrayTypeDesc& array, const CNod* list,
                                 bool constantRequired) noexcept;
// The 32-bit integer a constant reads as (the low half of an 8-byte one);
// false, after the message at the position, for any other constant.
bool bConstantParameterValue(CCodeGenerator& generator, const CTypedValue& value, int32_t* out, int32_t message,
                             const CLeaf* position) noexcept;
