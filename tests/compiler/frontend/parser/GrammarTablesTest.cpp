#include <gtest/gtest.h>

#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/Parser.h"

namespace {

// The automaton's counts: a slip in a transcribed rule changes them. Rules
// and nonterminals leave out the start rule that bison adds ($accept: the
// grammar's start symbol, then the end of input).
TEST(GrammarTablesTest, TheAutomatonHasTheSizesOfTheGrammar) {
  GrammarShape shape = DescribeGrammar();
  EXPECT_EQ(shape.rules, 1227);        // mid-rule actions included
  EXPECT_EQ(shape.nonterminals, 419);
  EXPECT_EQ(shape.tokens, 3 + 335);    // end of input, error, the undefined symbol, tokens 258-592
  EXPECT_EQ(shape.tableLength, 14293);
  EXPECT_EQ(shape.statesWithoutActions, 1017);
}

// Where bison's automaton differs, and why. The reference tables have 2320
// states (0-2319), 755 of them without default reduction, and accept in
// state 2319: their generator appended two states after all others: the
// state after the start symbol shifts the end of input to a middle state
// (a shift row, no default), which shifts it again to the last state (no
// row, no default), and a shift into that state accepts. Bison shifts the
// end of input once, straight into its final state (no row, the start rule
// as its default), and accepts on entering it; it numbers that state in the
// order it builds states, so it is 18, not the last. Hence one state fewer
// (the middle one) and two states fewer without default (the middle one,
// and the accepting state, which has a default here); the other counts
// agree.
TEST(GrammarTablesTest, BisonAcceptsThroughOneStateFewer) {
  GrammarShape shape = DescribeGrammar();
  EXPECT_EQ(shape.states, 2320 - 1);
  EXPECT_EQ(shape.statesWithoutDefault, 755 - 2);
  EXPECT_EQ(shape.finalState, 18);
  EXPECT_EQ(shape.endOfInputTarget, shape.finalState);  // no middle state
  EXPECT_FALSE(shape.finalStateHasActions);
  EXPECT_NE(shape.startSymbolState, shape.finalState);
}

TEST(GrammarTablesTest, TokensMapDenselyAndOtherNumbersMatchNothing) {
  struct Row {
    int32_t token;
    int32_t symbol;
  };
  const Row rows[] = {
      {END_OF_INPUT, 0}, {YYerror, 1},
      {1, 2}, {255, 2}, {YYUNDEF, 2},           // numbers that are no token
      {KW_START_DYNAMIC, 3}, {TK_IDENTIFIER, 264 - 255}, {TK_NAMED_ARG_END, 592 - 255},
      {593, 2}, {600, 2},                       // beyond the last token
  };
  for (const Row& row : rows) EXPECT_EQ(nGrammarSymbol(row.token), row.symbol) << row.token;
}

}  // namespace
