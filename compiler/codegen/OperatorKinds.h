#pragma once
// The construct kinds of expressions as the expression compiler and the
// typing see them: the front end's tokens of operators and constructs, and
// the typed forms (0x1000 plus a code) that typing writes into an
// operator's leaf once it has seen the operand types.
#include <cstdint>

#include "compiler/frontend/lexer/Tokens.h"

inline constexpr int32_t kTypedKindBase = 0x1000;

// Typed forms.
enum TypedKind : int32_t {
  kTypedInList = 4097,          // DANS with a Null among the values
  kTypedShortInList = 4098,
  kTypedLeftNullEqual = 4099,   // Null = x
  kTypedRightNullEqual = 4100,  // x = Null
  kTypedLeftNullDiffer = 4101,
  kTypedRightNullDiffer = 4102,
  kTypedAndBool = 4103,
  kTypedShortAndBool = 4104,
  kTypedOrBool = 4105,
  kTypedShortOrBool = 4106,
  kTypedNotBool = 4107,
  kTypedAddInt = 4108,
  kTypedModuloInt = 4112,
  kTypedEqualInt = 4113,
  kTypedAddReal = 4119,
  kTypedEqualReal = 4123,
  kTypedAddText = 4129,
  kTypedEqualText = 4130,
  kTypedListConcatenation = 4141,
  kTypedConditional = 4156,
};

// Construct kinds without a token name of their own.
enum ConstructKind : int32_t {
  kKindBracketConcatenation = TK_LBRACKET,   // a + [b] + c
  kKindBracketAppend = TK_RBRACKET,          // a + [b]
  kKindUnaryMinus = TK_SPECIAL,
  kKindDoubleComparison = TK_SCAN_THREE,
  kKindSeparatedComparison = TK_SCAN_SEPARATED,
  kKindParenthesisedList = TK_RPAREN,
};
