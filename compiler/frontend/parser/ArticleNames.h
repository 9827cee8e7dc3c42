#pragma once
// The word "a" is the keyword A/TO (a range's "1 A 10", the end of a loop
// "A FAIRE TANTQUE") and the English article ("x is a string"); it is also
// a common name of a variable. The reader of tokens takes it as a name
// where neither keyword could stand.
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

// Whether the current token, read as the keyword A/TO after the token
// previous, is the name "a": a one-letter word that follows no operand
// (the range keyword follows one) and is followed by what follows a name,
// not by an operand or a type (as the article and the prefix forms are).
bool bArticleStandsForName(CScanner& s, int32_t previous) noexcept;

// The current token made the identifier "a": its leaf goes to the value
// cell; answers the identifier token (or the keyword when memory is short).
int32_t nRetakeAsName(CScanner& s, CNod** value) noexcept;
