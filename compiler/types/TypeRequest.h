#pragma once
// The compilation of the type clause of a declaration into a value type:
// the keyword types (with their sizes), arrays, and the named types looked
// up by name. Results: 1 done, 2 refused after a message (the type is then
// the error type 50), 0 handed to another operation or refused without a
// type.
#include <cstdint>
#include <memory>

#include "compiler/attributes/AttributeList.h"
#include "compiler/types/CompiledType.h"

class CCodeGenerator;
struct CLeaf;
struct CNod;

enum : uint32_t {
  kTypeAcceptNameFamily = 0x01,
  kTypeDimensionsDefaultMinusOne = 0x02,
  kTypeSkipAttributeCheck = 0x08,
  kTypeVariableDeclaration = 0x40,
  kTypeFixedArrayElement = 0x200,
};

enum : int32_t {
  kTypeHandedOver = 0,
  kTypeDone = 1,
  kTypeRefused = 2,
};

// One compilation of a type expression.
struct CTypeRequest {
  const CNod* typeNode = nullptr;       // its child 0 carries the head leaf
  const CNod* attributeNode = nullptr;  // the attribute clauses written with it
  const CLeaf* declaredName = nullptr;
  const CLeaf* position = nullptr;
  uint32_t flags = 0;
  CCompiledType* output = nullptr;
  const CNod* bracketList = nullptr;  // written after a named type
  // What the attribute clauses compiled into; the declaration takes its
  // values.
  std::unique_ptr<CAttributeList> attributes;
  uint32_t attributeFlags = 0;
  int32_t firstAttributeColumn = -1;
  const CNod* countNode = nullptr;  // written with a byte head
  const CLeaf* dynamicWord = nullptr;
  int32_t defaultArrayKind = 0;
};

int32_t CompileTypeRequest(CCodeGenerator& generator, CTypeRequest& request) noexcept;
// A type node compiled with a request of its own; the bracket list
// written after a named type goes to brackets when given.
int32_t CompileTypeExpression(CCodeGenerator& generator, const CNod* typeNode, CCompiledType* output,
                              const CLeaf* declaredName, uint32_t flags, const CNod** brackets = nullptr) noexcept;

// The value type of a marker (@x, $x, ?x, X...) written where a value
// goes, by the marker's kind: @ and $ a text (8-bit when texts are) with
// the detail 6, ? the type 92, X the error type, each with parameter 0.
// False, with nothing set, for another kind.
bool GetConstructType(CCodeGenerator& generator, int32_t kind, uint16_t* code, uint32_t* detail) noexcept;

// The integer written after a keyword type: the constant, else the node
// compiled as a constant; message 108 at the node when it gives no
// integer. 0 without either.
int32_t nCompileSizeValue(CCodeGenerator& generator, const CNod* size) noexcept;
// The integer types by their size in bytes (0 the default 4).
int32_t CompileIntegerSize(CCodeGenerator& generator, const CNod* node, CCompiledType* type, bool isSigned) noexcept;
int32_t CompileRealSize(CCodeGenerator& generator, const CNod* node, CCompiledType* type) noexcept;
// The numeric type (13): its parameter holds the decimals in its first
// byte and the total of digits in its second (6 and 38 when none is
// written); message 147 for a precision beyond 38 digits.
int32_t CompileNumericPrecision(CCodeGenerator& generator, const CNod* node, CCompiledType* type) noexcept;
// The text and buffer types of code c, with their sizes. defaultText: the
// type is the one the plain text word gives by the 8-bit default, which
// the targets of 8-bit texts take; an 8-bit text written as such is
// refused for them.
int32_t CompileStringType(CCodeGenerator& generator, CTypeRequest& request, const CNod* size, uint16_t c,
                          bool defaultText = false) noexcept;

// Whether the expression may name an Automation class: a text, or a value
// whose type only the run time knows.
bool bClassNameText(CCodeGenerator& generator, const CNod* node) noexcept;

// The integer constant a node folds into; false when it folds into none.
// integer: whether its type may give an integer; folded: whether it folds
// into a constant of any type.
bool bConstantInteger(CCodeGenerator& generator, const CNod* node, int32_t* value, bool* integer = nullptr,
                      bool* folded = nullptr) noexcept;
