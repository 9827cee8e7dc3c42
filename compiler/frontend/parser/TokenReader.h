#pragma once
// The parser's reader of tokens: runs the lexer with the lookahead slots
// pointed at the parser's cells, and turns every literal token into a leaf
// that holds its converted value (and, for strings, its text) while the
// token is still the current one.
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

// The next token for the parser; its node (or null) goes to the value cell
// and its positions to the location cell. A number that is no token answers
// one that matches no grammar entry.
int32_t nReadToken(CScanner& s, CNod** value, CTokenLocation* location) noexcept;
