#pragma once
// The parser of the run-time compiler: an LALR(1) parser that bison makes
// from Grammar.y at build time. It pulls tokens from the scanner state's
// lexer, builds the syntax tree through the grammar's actions and leaves its
// root in the scanner state; syntax errors go to the scanner's error report
// and are recovered at the end of the statement's line.
#include <cstdint>

#include "compiler/frontend/lexer/Scanner.h"

// Results of a parse.
enum ParseResult : int32_t {
  kParseAccepted = 0,
  kParseAbandoned = 1,       // an error was not overcome
  kParseStackOverflow = 2,   // the stacks were at their limit
};

// Entries the parser's stacks hold at most, and at first.
inline constexpr int32_t kParserStackLimit = 100000;
inline constexpr int32_t kParserInitialStack = 200;

// Parses the scanner state's input. Syntax errors that the parse got past
// do not change the result; the scanner's error flag records them. A parse
// whose tree could not get its records from the pools is abandoned and
// flagged.
int32_t ParseSource(CScanner& s) noexcept;

// The sizes of the parser's automaton.
struct GrammarShape {
  int32_t rules;          // without the start rule the generator adds
  int32_t nonterminals;   // likewise
  int32_t tokens;         // end of input, error and the undefined symbol included
  int32_t states;
  int32_t tableLength;
  int32_t finalState;
  int32_t statesWithoutActions;     // states that always reduce by default
  int32_t statesWithoutDefault;     // states with no default reduction
  // How the parse is accepted: the state after the start symbol, the state
  // it shifts the end of input to, and whether the final state has actions.
  int32_t startSymbolState;
  int32_t endOfInputTarget;
  bool finalStateHasActions;
};
GrammarShape DescribeGrammar() noexcept;
// The parser's internal symbol of a token number (2 for a number that is no
// token).
int32_t nGrammarSymbol(int32_t token) noexcept;
