#pragma once
// The records the parser keeps for every stack entry: the 520-byte value of a
// token or a reduced rule, and the location of its text (character columns
// into the SQL text, the last one inclusive; lines stay 0).
#include <cstdint>

union SqlValue {
  void* pointer;            // a node, list, name or definition
  int32_t number;           // a flag, code, kind, index or token code
  uint64_t rights;          // a rights mask, low word first
  const char16_t* text;     // a token's text, or a keyword used as a name
  char16_t digits[260];     // a number token's own text, terminated
};
static_assert(sizeof(SqlValue) == 520);

struct SqlLocation {
  int32_t timestamp;
  int32_t first_line;
  int32_t first_column;
  int32_t last_line;
  int32_t last_column;
  const char16_t* text;
};

// The size of the grammar's automaton.
struct SqlGrammarShape {
  int tokens;
  int nonterminals;
  int rules;
  int states;
  int defaultOnlyStates;  // states with one default action and no token-dependent one
};
