#pragma once
// The identifier classifier: every word the lexer reads becomes a keyword,
// a contextual keyword (an ordinary word that the parser's or the
// classifier's context flags make a keyword), or the identifier token with
// its leaf in the parser's value slot. Runs of ideographic characters first
// have their longest keyword split off.
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

// The token of a word (zero-terminated); sets the token record and the
// location slot.
int32_t nClassifyWord(CScanner& state, const char16_t* word) noexcept;
// The token of the word in the current token text; bytes beyond the word
// are given back to the input.
int32_t nClassifyIdeographicWord(CScanner& state) noexcept;
// The same for a token text of ASCII letters and digits only, folded for the
// keyword lookup as it is widened.
int32_t nClassifyAsciiWord(CScanner& state) noexcept;
// Classifies the current token text's first word (up to a blank or tab),
// giving the rest back.
int32_t nClassifyWordBeforeBlank(CScanner& state) noexcept;
