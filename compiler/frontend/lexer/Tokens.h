#pragma once
// Token numbers shared by the lexer, the identifier classifier, the keyword
// tables, the parser and the tree. The grammar (frontend/parser/Grammar.y)
// declares every token with its number; bison writes them into Grammar.hpp.
// Keyword tokens are named by their English word, ideographic keywords by
// their meaning; tokens that no scanner rule returns name the node kinds the
// grammar's actions give.
#include <cstdint>

#include "compiler/frontend/parser/Grammar.hpp"

inline constexpr int32_t END_OF_INPUT = YYEOF;

// Node kinds beyond the token numbers, given only by the grammar's actions.
enum NodeKind : int32_t {
  KIND_LET_ASSIGN = 4142,        // soit/let name "=" value
  KIND_LET_SHARE = 4143,         // soit/let name "<-" value
  KIND_MULTIPLE_ASSIGN = 4144,   // "(" list ")" "=" value
  KIND_MULTIPLE_COPY = 4145,     // "(" list ")" "<=" value
  KIND_MULTIPLE_SHARE = 4146,    // "(" list ")" "<-" value
  KIND_VALUE_LIST = 4147,        // values in parentheses
  KIND_LET_LIST_ASSIGN = 4154,   // soit/let "(" names ")" "=" value
  KIND_LET_LIST_SHARE = 4155,    // soit/let "(" names ")" "<-" value
};
