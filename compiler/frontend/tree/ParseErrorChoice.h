#pragma once
// Chooses the compile error that a parse error becomes, from the token the
// parser met, what it expected there and the blocks still open, so that the
// message names what is wrong: a block without its end, an end without its
// block, a missing parenthesis or bracket, a missing operand, a misplaced
// keyword, a bad declaration.
#include <cstdint>
#include <string>

#include "compiler/frontend/lexer/Scanner.h"

struct ParseErrorChoice {
  int32_t number;
  CSourceSpan position;
  std::u16string insert;
};

// The error for the current token; text is the token's text as an error
// shows it.
ParseErrorChoice ChooseParseError(const CScanner& state, const std::u16string& text);
