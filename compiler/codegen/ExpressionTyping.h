#pragma once
// Typing of expressions before their code is written: every sub-expression
// gets a result type code, operand types an operator cannot take are
// reported, operators whose operands share a simple type are rewritten to
// their typed forms, and constant sub-expressions are folded through the
// machine's own value operations (compiled into this library), so that a
// folded expression and the same expression run give one result.
#include <cstdint>

class CCodeGenerator;
struct CAny;
struct CNod;

// Type codes typing answers besides the value types.
enum : int16_t {
  kTypeNotTyped = 0,
  kTypeUnknown = 50,  // a failed typing, or what only the run time knows
  kTypeValueList = 83,
  kTypeExpressionList = 146,
};

// The integer types, whose values have bits and may bound a range.
inline bool bIntegerType(int32_t code) noexcept { return (code >= 2 && code <= 9) || code == 14; }

struct ExpressionType {
  int16_t type = kTypeNotTyped;
  int32_t detail = 0;  // for a designator, its instruction kind (70: Null)
};

// Types the node (and records the constant it folds into with the
// generator); answers the folded constant or null.
const CAny* TypeExpression(CCodeGenerator& generator, const CNod* node, ExpressionType* result) noexcept;

// Types the node, then writes its code; answers the expression compiler's
// result.
int32_t TypeAndCompileExpression(CCodeGenerator& generator, const CNod* node, uint32_t flags) noexcept;

// The value type of a literal operand (a node of kind 401 over its
// constant): the low byte of its constant's type, the wide text types
// turned into their 8-bit twins when texts are 8-bit; answers the constant.
const CAny* LiteralValueType(const CCodeGenerator& generator, const CNod* literal, int16_t* type) noexcept;

// Whether values of the two types can be compared (ordering: by < or >).
bool bTypesComparable(uint32_t first, uint32_t second, bool ordering) noexcept;
